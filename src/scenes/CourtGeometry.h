#pragma once
// The static shooting court, built in code: the floor with the lines of the
// four shooting distances, the stands and walls that close it, and the hoop
// assembly (ring, hook, backboard, frame with its pole, net and the score trigger
// just under the ring, which only a ball through the ring's opening reaches), every part carrying the tag or name the ball's flight
// handler matches.
//
// The measurements are calibrated against the launch table of the flight
// handler: a straight throw of each ball type, released at the hoop
// object's height, reaches the hoop's vertical axis 3.18 (long three) to
// 3.37 (two-pointer) units higher, descending at 29 to 44 degrees. The ring
// sits at 3.22, so the short long-three drops in clean, and the backboard,
// almost touching the back of the ring, turns the long ones down into the
// net; the gap is too narrow for a ball to wedge in. No part offers a flat
// ledge a ball could rest on, and everything around the court that a ball
// can reach is floor-kind, so every throw is judged. scripts/calibrate.sh
// measures the result.
//
// Called once by the scene builder before the first frame; the objects live
// as long as the scene.
#include "engine/Math.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Scene;
}  // namespace engine

namespace scenes {

struct CourtParts {
    engine::GameObject* hoop = nullptr;          // the hoop position, at ball height
    engine::GameObject* scoreTrigger = nullptr;  // tagged "ScoreObject"
    engine::GameObject* ring = nullptr;          // tagged "BasketRing"
    engine::GameObject* backboard = nullptr;     // tagged "BackBoard"
};

class CourtGeometry {
public:
    // The hoop object's world position; balls rest at its height.
    static constexpr engine::Vec3 kHoopPosition{0.0f, 0.0f, 0.0f};
    // Ring centre above the hoop object, ring radius (to the tube's centre)
    // and tube radius.
    static constexpr float kRingHeight = 3.22f;
    static constexpr float kRingRadius = 0.30f;
    static constexpr float kRingTube = 0.02f;
    // From the ring centre to the backboard's front face, along +z. The gap
    // behind the ring is far narrower than the ball, so a ball against the
    // board has its centre inside the ring and drops in rather than wedging.
    static constexpr float kBoardDistance = 0.35f;
    static constexpr engine::Vec3 kBoardHalfExtents{0.9f, 0.55f, 0.03f};
    // The score trigger: a thin plate centred this far under the ring's
    // centre, on its axis.
    static constexpr float kScoreTriggerDepth = 0.14f;
    static constexpr engine::Vec3 kScoreTriggerHalfExtents{0.10f, 0.01f, 0.10f};
    // Height of the floor's top below the hoop object.
    static constexpr float kFloorDepth = 1.4f;
    // Floor and walls: x from -kCourtHalfWidth to +kCourtHalfWidth, z from
    // kCourtBack (behind the throwers) to kCourtFront (behind the hoop).
    static constexpr float kCourtHalfWidth = 14.0f;
    static constexpr float kCourtBack = -22.0f;
    static constexpr float kCourtFront = 9.0f;
    static constexpr float kWallHeight = 12.0f;
    // Bounciness and friction of the court's surfaces.
    static constexpr float kFloorBounce = 0.6f;
    static constexpr float kRingBounce = 0.25f;
    static constexpr float kBoardBounce = 0.35f;
    static constexpr float kSurfaceFriction = 0.5f;
    // The physics layer of every static part of the court. Court parts never
    // collide with one another, so the physics spends nothing on pairs of
    // them; the ball, on the default layer, meets them all.
    static constexpr int kCourtLayer = 8;

    static CourtParts Build(engine::Scene& scene);

    // A plain lit material of one colour.
    static std::shared_ptr<engine::Material> Paint(float r, float g, float b, float a = 1.0f);
};

}  // namespace scenes
