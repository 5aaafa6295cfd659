/*
 * Samples keyframe tracks at a running time and writes the results into transforms, alpha values
 * and active flags. AddState stores a clip with sorted keys, Play points clip_ at a stored clip
 * and rewinds, and Update advances time_ and hands over to Apply, which samples the tracks one by
 * one. Sampling relies on that sorting.
 */
#include "engine/Animator.h"

#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

float Length(const AnimationClip& clip) {
    if (clip.length > 0.0f) return clip.length;
    float end = 0.0f;
    for (const auto& track : clip.tracks)
        if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
    return end;
}

// Keys are sorted by time; before the first key the first value holds, after
// the last the last. Active tracks step instead of blending.
float Sample(const AnimationTrack& track, float t) {
    // Needs at least one key, since front() and back() are undefined on an empty vector; Apply
    // skips empty tracks for this reason.
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two early returns guarantee that it exists and has a
    // predecessor. With keys (0, 10) and (2, 20), t = 0.5 gives 10 + 10 * 0.5 / 2 = 12.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (track.property == AnimationTrack::Property::Active || b.time <= a.time) return a.value;
    return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
}

void ApplyValue(GameObject& target, AnimationTrack::Property p, float v) {
    using P = AnimationTrack::Property;
    Transform& tr = target.transform();
    switch (p) {
    case P::PositionX: case P::PositionY: case P::PositionZ: {
        Vec3 pos = tr.localPosition();
        // The enum difference is the vector index (PositionY gives 1), so X, Y and Z must stay
        // adjacent and in this order in the enum; the scale case depends on the same.
        pos[static_cast<int>(p) - static_cast<int>(P::PositionX)] = v;
        tr.SetLocalPosition(pos);
        break;
    }
    case P::ScaleX: case P::ScaleY: case P::ScaleZ: {
        Vec3 s = tr.localScale();
        s[static_cast<int>(p) - static_cast<int>(P::ScaleX)] = v;
        tr.SetLocalScale(s);
        break;
    }
    case P::Alpha:
        if (auto* group = target.GetComponent<CanvasGroup>()) group->alpha = v;
        else if (auto* g = target.GetComponent<Graphic>()) g->color.a = v;
        break;
    case P::Active:
        target.SetActive(v >= 0.5f);
        break;
    }
}

}  // namespace

void Animator::AddState(std::string name, AnimationClip clip) {
    // A stable sort keeps keys of equal time in the order given, so two keys at one time make a
    // jump from the first value to the second.
    for (auto& track : clip.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Assigning to an existing name reuses its map node, so clip_ stays valid even if that state
    // is playing.
    states_.insert_or_assign(std::move(name), std::move(clip));
}

bool Animator::HasState(std::string_view state) const { return states_.find(state) != states_.end(); }

void Animator::Play(std::string_view state) {
    const auto it = states_.find(state);
    if (it == states_.end()) {
        ctx().log().Error(fmt::format("Animator on \"{}\": no state \"{}\"", gameObject().name(), state));
        return;
    }
    current_ = it->first;
    clip_ = &it->second;
    time_ = 0.0f;
    finished_ = false;
    Trace& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("anim", {{"object", gameObject().name()}, {"state", current_}});
    // Writes the values at time 0 now, so the object does not show its old pose until the next
    // Update.
    Apply();
}

void Animator::Update() {
    if (!clip_ || finished_) return;  // idle: nothing to do, nothing allocated
    const float length = Length(*clip_);
    time_ += ctx().time().deltaTime;
    if (clip_->loop && length > 0.0f) {
        // The remainder carries the overshoot into the next round: with length 2, time 2.3 becomes
        // 0.3. A looping clip of length 0 takes the other branch and finishes at once.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        time_ = length;
        finished_ = true;  // the last values hold; later writes by others are left alone
    }
    Apply();
}

void Animator::Apply() {
    for (const auto& track : clip_->tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
        if (!target) continue;
        ApplyValue(*target, track.property, Sample(track, time_));
    }
}

}  // namespace engine
