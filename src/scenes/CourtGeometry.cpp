#include "scenes/CourtGeometry.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"

#include <array>
#include <cmath>
#include <string>

namespace scenes {

namespace {

using engine::ColliderShape;
using engine::GameObject;
using engine::Vec3;

// The shooting distances of the four ball types, measured from the hoop.
constexpr std::array<float, 4> kLineDistances{6.0f, 8.775f, 12.0f, 14.0f};
constexpr float kLineWidth = 0.08f;
// The lines sweep a little wider than the widest side offset (about 35 degrees).
constexpr float kLineSweep = 0.9f;  // radians either side of straight
constexpr int kRingSegments = 24;

float FloorY() { return CourtGeometry::kHoopPosition.y - CourtGeometry::kFloorDepth; }
Vec3 RingCentre() { return CourtGeometry::kHoopPosition + Vec3{0, CourtGeometry::kRingHeight, 0}; }

GameObject& Solid(engine::Scene& scene, std::string name, GameObject* parent, Vec3 position,
                  ColliderShape shape, float bounce) {
    auto& o = scene.CreateObject(std::move(name), parent);
    o.SetLayer(CourtGeometry::kCourtLayer);
    o.transform().SetPosition(position);
    auto& c = o.AddComponent<engine::Collider>(std::move(shape));
    c.bounciness = bounce;
    c.friction = CourtGeometry::kSurfaceFriction;
    return o;
}

void Draw(GameObject& o, std::shared_ptr<const engine::Mesh> mesh, std::shared_ptr<engine::Material> m) {
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(m));
}

// A flat strip along an arc of the floor around the hoop, facing up.
std::shared_ptr<const engine::Mesh> ArcStrip(float radius, float sweep, float width) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CourtLine";
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const float a = -sweep + 2.0f * sweep * static_cast<float>(i) / steps;
        const Vec3 out{std::sin(a), 0, -std::cos(a)};
        for (float r : {radius - width * 0.5f, radius + width * 0.5f}) {
            mesh->positions.push_back(out * r);
            mesh->normals.push_back({0, 1, 0});
            mesh->uvs.push_back({static_cast<float>(i) / steps, r > radius ? 1.0f : 0.0f});
        }
        if (i == steps) break;
        const auto k = static_cast<std::uint32_t>(2 * i);
        for (std::uint32_t idx : {k, k + 2, k + 1, k + 1, k + 2, k + 3}) mesh->indices.push_back(idx);
    }
    return mesh;
}

void BuildFloor(engine::Scene& scene, GameObject& root) {
    using C = CourtGeometry;
    const float length = C::kCourtFront - C::kCourtBack;
    const Vec3 half{C::kCourtHalfWidth, 0.5f, length * 0.5f};
    auto& floor = Solid(scene, "MAIN_GROUND_01", &root,
                        {C::kHoopPosition.x, FloorY() - half.y, C::kCourtBack + half.z},
                        ColliderShape::Box(half), C::kFloorBounce);
    floor.SetTag("Basketcourt");
    Draw(floor, engine::meshes::Box(half), C::Paint(0.78f, 0.55f, 0.33f));

    auto white = C::Paint(0.95f, 0.95f, 0.95f);
    for (std::size_t i = 0; i < kLineDistances.size(); ++i) {
        auto& line = scene.CreateObject("CourtLine" + std::to_string(i), &root);
        line.transform().SetPosition({C::kHoopPosition.x, FloorY() + 0.005f, C::kHoopPosition.z});
        Draw(line, ArcStrip(kLineDistances[i], kLineSweep, kLineWidth), white);
    }
    auto& logo = scene.CreateObject("CourtLogo", &root);
    logo.transform().SetPosition({C::kHoopPosition.x, FloorY() + 0.004f, C::kHoopPosition.z - kLineDistances[3]});
    Draw(logo, engine::meshes::Cylinder(1.1f, 0.004f, 48), C::Paint(0.85f, 0.2f, 0.15f));
}

// Walls on every side, the stands behind the throwers and the speaker high
// on the wall behind the hoop: a ball that leaves the floor still ends on a floor-kind
// collider. One compound collider holds them all, since every static
// collider costs a pose and bounds update each physics step.
void BuildEnclosure(engine::Scene& scene, GameObject& root) {
    using C = CourtGeometry;
    const float length = C::kCourtFront - C::kCourtBack;
    const float midZ = C::kCourtBack + length * 0.5f;
    const float t = 0.5f;  // half thickness
    // Clear of the floor, so the two never make a pair for the physics.
    const float gap = 0.1f;
    const float wallY = FloorY() + gap + C::kWallHeight * 0.5f;
    const Vec3 endHalf{C::kCourtHalfWidth + 2 * t + gap, C::kWallHeight * 0.5f, t};
    const Vec3 sideHalf{t, C::kWallHeight * 0.5f, length * 0.5f - gap};
    struct Part { const char* name; Vec3 centre; Vec3 half; engine::Color colour; };
    const engine::Color wall{0.25f, 0.3f, 0.4f, 1};
    const std::array<Part, 5> parts{{
        {"Stands", {0, wallY, C::kCourtBack - t - gap}, endHalf, wall},
        {"WallFront", {0, wallY, C::kCourtFront + t + gap}, endHalf, wall},
        {"WallLeft", {-C::kCourtHalfWidth - t, wallY, midZ}, sideHalf, wall},
        {"WallRight", {C::kCourtHalfWidth + t, wallY, midZ}, sideHalf, wall},
        // On the wall behind the hoop, high and to the side: out of any
        // throw's reach and of the view over the scoreboard; floor-kind all the same.
        {"MainSpeaker", {-8.5f, 8.3f, C::kCourtFront + gap - 0.4f}, {0.5f, 0.7f, 0.4f}, {0.1f, 0.1f, 0.1f, 1}},
    }};
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Compound;
    for (const auto& p : parts) shape.children.push_back(ColliderShape::Box(p.half, p.centre));
    auto& enclosure = Solid(scene, "Stairs_01", &root, C::kHoopPosition, std::move(shape), C::kFloorBounce);
    enclosure.SetTag("Basketcourt");
    for (const auto& p : parts) {
        auto& o = scene.CreateObject(p.name, &enclosure);
        o.transform().SetPosition(C::kHoopPosition + p.centre);
        Draw(o, engine::meshes::Box(p.half), C::Paint(p.colour.r, p.colour.g, p.colour.b));
    }
    // The speaker's cone, facing the court.
    auto& cone = scene.CreateObject("SpeakerCone", scene.Find("MainSpeaker"));
    cone.transform().SetPosition(C::kHoopPosition + parts[4].centre + Vec3{0, -0.15f, -parts[4].half.z - 0.01f});
    cone.transform().SetLocalEulerAngles({90, 0, 0});
    Draw(cone, engine::meshes::Cylinder(0.35f, 0.02f, 24), C::Paint(0.35f, 0.35f, 0.38f));
}

// The ring's collider: short capsules around the circle, overlapping at
// their ends so the tube has no gaps for the ball to catch on.
ColliderShape RingShape() {
    using C = CourtGeometry;
    ColliderShape ring;
    ring.kind = ColliderShape::Kind::Compound;
    const float step = 2.0f * engine::kPi / kRingSegments;
    const float chord = 2.0f * C::kRingRadius * std::sin(step * 0.5f);
    for (int i = 0; i < kRingSegments; ++i) {
        const float a = step * (static_cast<float>(i) + 0.5f);
        const Vec3 at{C::kRingRadius * std::cos(a), 0, C::kRingRadius * std::sin(a)};
        const Vec3 tangent{-std::sin(a), 0, std::cos(a)};
        auto piece = ColliderShape::Capsule(C::kRingTube, chord + 2.0f * C::kRingTube, 2, at);
        piece.rotation = engine::LookRotation(tangent);
        ring.children.push_back(std::move(piece));
    }
    return ring;
}

CourtParts BuildHoop(engine::Scene& scene, GameObject& root) {
    using C = CourtGeometry;
    CourtParts parts;
    auto& hoop = scene.CreateObject("Hoop", &root);
    hoop.transform().SetPosition(C::kHoopPosition);
    parts.hoop = &hoop;

    const Vec3 ring = RingCentre();
    auto orange = C::Paint(0.95f, 0.4f, 0.05f);

    auto& rim = Solid(scene, "BasketRing", &hoop, ring, RingShape(), C::kRingBounce);
    rim.SetTag("BasketRing");
    Draw(rim, engine::meshes::Torus(C::kRingRadius, C::kRingTube), orange);
    parts.ring = &rim;

    // The bracket below the back of the ring, under the board's edge: outside
    // the ring's opening, so a ball falling through can never land on it.
    const float boardFace = C::kBoardDistance;
    const Vec3 hookHalf{0.04f, 0.015f, 0.015f};
    auto& hook = Solid(scene, "BasketHook", &hoop, ring + Vec3{0, -0.3f, boardFace - hookHalf.z - 0.005f},
                       ColliderShape::Box(hookHalf), C::kRingBounce);
    Draw(hook, engine::meshes::Box(hookHalf), orange);

    // The board's lower edge sits 0.15 below the ring, as on a real hoop.
    const Vec3 boardHalf = C::kBoardHalfExtents;
    const Vec3 boardCentre = ring + Vec3{0, boardHalf.y - 0.15f, boardFace + boardHalf.z};
    // Its top edge is rounded, so a ball that lands on it rolls off rather
    // than balancing there unjudged.
    ColliderShape boardShape;
    boardShape.kind = ColliderShape::Kind::Compound;
    boardShape.children.push_back(ColliderShape::Box(boardHalf));
    boardShape.children.push_back(
        ColliderShape::Capsule(boardHalf.z, 2.0f * boardHalf.x, 0, {0, boardHalf.y, 0}));
    auto& board = Solid(scene, "Backboard", &hoop, boardCentre, std::move(boardShape), C::kBoardBounce);
    board.SetTag("BackBoard");
    Draw(board, engine::meshes::Box(boardHalf), C::Paint(0.9f, 0.95f, 1.0f, 0.55f));
    parts.backboard = &board;

    // The steel arm behind the board and the pole: one collider.
    const float clear = 0.1f;
    const Vec3 armHalf{0.12f, 0.12f, 0.6f};
    const Vec3 armCentre = boardCentre + Vec3{0, 0, boardHalf.z + clear + armHalf.z};
    const float poleRadius = 0.12f;
    const float poleBottom = FloorY() + clear;
    // The pole rises into the arm's far end: no gap or ledge where a ball could lodge.
    const float poleHeight = armCentre.y + poleRadius - poleBottom;
    const Vec3 poleCentre{ring.x, poleBottom + poleHeight * 0.5f, armCentre.z + armHalf.z - poleRadius};
    ColliderShape frameShape;
    frameShape.kind = ColliderShape::Kind::Compound;
    // Round, so that nothing can come to rest on it.
    frameShape.children.push_back(ColliderShape::Capsule(armHalf.y, 2.0f * armHalf.z, 2));
    frameShape.children.push_back(ColliderShape::Capsule(poleRadius, poleHeight, 1, poleCentre - armCentre));
    auto& frame = Solid(scene, "MAIN_BASKET_HOOP_FRAM", &hoop, armCentre, std::move(frameShape), C::kBoardBounce);
    auto steel = C::Paint(0.3f, 0.3f, 0.32f);
    auto& arm = scene.CreateObject("Arm", &frame);
    arm.transform().SetPosition(armCentre);
    arm.transform().SetLocalEulerAngles({90, 0, 0});  // the cylinder mesh stands along y
    Draw(arm, engine::meshes::Cylinder(armHalf.y, 2.0f * armHalf.z), steel);
    auto& pole = scene.CreateObject("Pole", &frame);
    pole.transform().SetPosition(poleCentre);
    Draw(pole, engine::meshes::Cylinder(poleRadius, poleHeight), steel);

    // The net is drawn only: a ball through the ring falls freely.
    auto& net = scene.CreateObject("Net", &hoop);
    net.transform().SetPosition(ring + Vec3{0, -0.2f, 0});
    Draw(net, engine::meshes::Cylinder(C::kRingRadius * 0.8f, 0.4f, 16), C::Paint(1, 1, 1, 0.35f));

    // A thin plate on the axis just under the ring, far narrower than its
    // opening. A ball touches it only with its centre below the ring's
    // height and within 0.22 of the axis (0.26 at the plate's corners),
    // while a ball beside the rim keeps its centre 0.44 or more from it; to
    // come in under the rim a ball must drop 0.14 below the ring, and falling
    // it cannot cover the remaining way inward before it has passed the plate.
    // So only a ball whose centre came down through the opening reaches it,
    // and every such ball does, also one that grazes the rim on its way in.
    auto& trigger = scene.CreateObject("ScoreTrigger", &hoop);
    trigger.SetLayer(C::kCourtLayer);
    trigger.SetTag("ScoreObject");
    trigger.transform().SetPosition(ring + Vec3{0, -C::kScoreTriggerDepth, 0});
    trigger.AddComponent<engine::Collider>(ColliderShape::Box(C::kScoreTriggerHalfExtents)).isTrigger = true;
    parts.scoreTrigger = &trigger;
    return parts;
}

}  // namespace

std::shared_ptr<engine::Material> CourtGeometry::Paint(float r, float g, float b, float a) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", {r, g, b, a});
    return m;
}

CourtParts CourtGeometry::Build(engine::Scene& scene) {
    auto& physics = scene.engine().physics();
    physics.DefineLayer("Court", kCourtLayer);
    physics.SetLayersCollide(kCourtLayer, kCourtLayer, false);
    auto& root = scene.CreateObject("Court");
    BuildFloor(scene, root);
    BuildEnclosure(scene, root);
    return BuildHoop(scene, root);
}

}  // namespace scenes
