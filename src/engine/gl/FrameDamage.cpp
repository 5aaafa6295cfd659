/*
 * Finds the screen boxes to redraw by keeping two descriptions of a frame, this one's and the last
 * one's. Begin() swaps them and empties the new one; AddMesh() and AddQuad() append a thing with
 * its key, its box and the raw numbers that decide its look. Compare() sorts the new things by key
 * and walks both lists side by side, which relies on the last list having been sorted by its own
 * Compare(). So each frame needs Begin(), then the additions, then one Compare().
 */
#include "engine/gl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace engine::gl {

namespace {

// Things drawn by mesh renderers, paired by renderer.
constexpr std::uint64_t kMeshes = ~std::uint64_t{0};

// Appends raw bytes, rounded up to whole floats with the rest zero, so equal values always compare
// equal: 8 bytes take two floats, 5 bytes would take two as well.
void Put(std::vector<float>& out, const void* bytes, std::size_t size) {
    const std::size_t at = out.size();
    out.resize(at + (size + sizeof(float) - 1) / sizeof(float), 0.0f);
    std::memcpy(out.data() + at, bytes, size);
}

// Widened before multiplying, so a large box does not overflow int.
std::size_t Area(const FrameDamage::Box& b) { return static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height); }

FrameDamage::Box Union(const FrameDamage::Box& a, const FrameDamage::Box& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void FrameDamage::Begin(int width, int height) {
    // Swapping keeps both frames' allocated memory in use; what is cleared next is the frame
    // before last, along with its hold on its meshes.
    std::swap(now_, last_);
    now_.things.clear();
    now_.numbers.clear();
    now_.meshes.clear();
    now_.width = width;
    now_.height = height;
    extra_.clear();
}

FrameDamage::Box FrameDamage::Project(const Vec3* points, std::size_t count, const Mat4& toClip) const {
    const Box whole{0, 0, now_.width, now_.height};
    // Starts inside out, the minimum at the far corner and the maximum at 0, so that the points
    // pull the edges to where they belong.
    float x0 = static_cast<float>(now_.width), y0 = static_cast<float>(now_.height), x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec4 c = toClip * Vec4(points[i], 1);
        // Behind the eye (or at it) the drawing may reach anywhere on screen.
        if (!(c.w > 1e-4f)) return whole;
        const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(now_.width);
        const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(now_.height);
        if (!std::isfinite(x) || !std::isfinite(y)) return whole;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // Two pixels' margin for rounding and for the 2x2 blocks a fragment's
    // derivatives come from; clamped to the frame.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 2);
    const int bottom = std::max(0, static_cast<int>(std::floor(y0)) - 2);
    // Points from x = 10.4 to 20.2 give left 10 - 2 = 8 and right 21 + 2 = 23, a width of 15 if
    // the frame is wide enough.
    const int right = std::min(now_.width, static_cast<int>(std::ceil(x1)) + 2);
    const int top = std::min(now_.height, static_cast<int>(std::ceil(y1)) + 2);
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

FrameDamage::Box FrameDamage::Project(Vec3 boundsMin, Vec3 boundsMax, const Mat4& toClip) const {
    Vec3 corners[8];
    // Bits 0, 1 and 2 of c pick the maximum in x, y and z: c = 5 is max x, min y, max z. With all
    // corners in front of the eye, their screen box holds the whole projected box.
    for (int c = 0; c < 8; ++c)
        corners[c] = {(c & 1) ? boundsMax.x : boundsMin.x, (c & 2) ? boundsMax.y : boundsMin.y,
                      (c & 4) ? boundsMax.z : boundsMin.z};
    return Project(corners, 8, toClip);
}

FrameDamage::Box FrameDamage::AddMesh(const void* id, const std::shared_ptr<const Mesh>& mesh, const Mat4& model,
                          const SurfaceParams& surface, Vec3 boundsMin, Vec3 boundsMax, const Mat4& viewProj) {
    Thing t;
    t.group = kMeshes;
    t.key = reinterpret_cast<std::uintptr_t>(id);
    t.first = now_.numbers.size();
    const Mesh* meshAddress = mesh.get();
    // The mesh counts by address, not by content. Surface fields go in one by one, so a new field
    // that changes pixels needs its own Put here or its change goes unnoticed.
    Put(now_.numbers, &meshAddress, sizeof meshAddress);
    Put(now_.numbers, &model, sizeof model);
    Put(now_.numbers, &surface.color, sizeof surface.color);
    Put(now_.numbers, &surface.emission, sizeof surface.emission);
    Put(now_.numbers, &surface.gloss, sizeof surface.gloss);
    Put(now_.numbers, &surface.offset, sizeof surface.offset);
    Put(now_.numbers, &surface.pattern, sizeof surface.pattern);
    t.count = now_.numbers.size() - t.first;
    // The view is not among the numbers and shows only through this box, so a caller may redraw in
    // part only while the view stays the same, as GlRenderer::PlanDamage demands.
    t.box = Project(boundsMin, boundsMax, viewProj * model);
    now_.things.push_back(t);
    now_.meshes.push_back(mesh);
    return t.box;
}

void FrameDamage::AddQuad(int group, std::size_t index, const float* vertices, std::size_t floats, const Mat4& matrix) {
    Thing t;
    t.group = static_cast<std::uint64_t>(group);
    // Quads pair by position in their group: if quad 2 of 0..4 goes, the old 3 and 4 are compared
    // as 2 and 3, and key 4 counts as gone.
    t.key = index;
    t.first = now_.numbers.size();
    now_.numbers.insert(now_.numbers.end(), vertices, vertices + 4 * floats);
    t.count = 4 * floats;
    Vec3 corners[4];
    for (int c = 0; c < 4; ++c) corners[c] = {vertices[c * floats], vertices[c * floats + 1], vertices[c * floats + 2]};
    t.box = Project(corners, 4, matrix);
    now_.things.push_back(t);
}

void FrameDamage::Damage(const Box& box) {
    // An empty box sits at the origin and would stretch a union to that corner.
    if (box.width > 0 && box.height > 0) boxes_.push_back(box);
}

const std::vector<FrameDamage::Box>& FrameDamage::Compare() {
    boxes_.clear();
    auto byKey = [](const Thing& a, const Thing& b) { return std::tie(a.group, a.key) < std::tie(b.group, b.key); };
    // Stable: two things under one key (a renderer drawn twice) pair in order.
    std::stable_sort(now_.things.begin(), now_.things.end(), byKey);
    // The first frame lands here too, as the last size is still 0x0. The sort above has to come
    // before this return, since the next Compare() walks this list as its old one.
    if (now_.width != last_.width || now_.height != last_.height) {
        boxes_.push_back({0, 0, now_.width, now_.height});
        return boxes_;
    }
    // With old keys 1, 2, 4 and new keys 2, 3, 4: 1 is gone, 2 and 4 are compared, 3 is new.
    auto old = last_.things.begin();
    for (const Thing& t : now_.things) {
        while (old != last_.things.end() && byKey(*old, t)) Damage((old++)->box);  // gone
        if (old != last_.things.end() && !byKey(t, *old)) {
            // The count is checked first, so memcmp stays within both ranges. It compares bits: 0
            // and -0 differ, which only costs a redraw.
            const bool same = old->count == t.count && old->box == t.box &&
                              std::memcmp(last_.numbers.data() + old->first, now_.numbers.data() + t.first,
                                          t.count * sizeof(float)) == 0;
            if (!same) {
                Damage(old->box);
                Damage(t.box);
            }
            ++old;
        } else {
            Damage(t.box);  // new
        }
    }
    for (; old != last_.things.end(); ++old) Damage(old->box);
    for (const Box& b : extra_) Damage(b);
    MergeBoxes(boxes_);
    return boxes_;
}

void FrameDamage::MergeBoxes(std::vector<Box>& boxes) {
    if (boxes.empty()) return;
    // The pixels a union draws beyond the two boxes' own.
    auto cost = [](const Box& a, const Box& b) {
        // Signed, because overlapping boxes give a negative cost: two 10x10 boxes shifted by 5 in
        // x have a union of 150 pixels, so 150 - 100 - 100 = -50.
        return static_cast<long long>(Area(Union(a, b))) - static_cast<long long>(Area(a)) -
               static_cast<long long>(Area(b));
    };
    // First boxes that overlap or lie close (a 64-pixel tile's worth of
    // pixels between them) are merged: a text that changed, glyph by glyph,
    // becomes one box.
    constexpr long long kCloseEnough = 64 * 64;
    // A box that has grown may now lie close to one it was already compared with, so passes repeat
    // until one merges nothing.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size();) {
                if (cost(boxes[a], boxes[b]) <= kCloseEnough) {
                    boxes[a] = Union(boxes[a], boxes[b]);
                    // b stays put, as the next box has moved into its place.
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                } else {
                    ++b;
                }
            }
    }
    // Above 64 boxes the pair search below, which goes over all pairs again for each merge, is
    // skipped for one box around everything.
    if (boxes.size() > 16 * kMaxBoxes) {
        Box all = boxes.front();
        for (const Box& b : boxes) all = Union(all, b);
        boxes.assign(1, all);
        return;
    }
    // Then, while there are too many, the pair whose union adds the fewest pixels.
    while (boxes.size() > kMaxBoxes) {
        std::size_t bestA = 0, bestB = 1;
        long long best = cost(boxes[0], boxes[1]);
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                if (const long long c = cost(boxes[a], boxes[b]); c < best) {
                    best = c;
                    bestA = a;
                    bestB = b;
                }
        boxes[bestA] = Union(boxes[bestA], boxes[bestB]);
        // bestB is always greater than bestA, so erasing it does not shift the merged box.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

std::size_t FrameDamage::damagedPixels() const {
    // A sum of areas: a pixel inside two boxes counts twice, just as it is drawn twice.
    std::size_t n = 0;
    for (const Box& b : boxes_) n += Area(b);
    return n;
}

}  // namespace engine::gl
