/*
 * Steers a thrown ball towards the ring's axis and reports its contacts to the director, if there
 * still is one. FixedUpdate predicts afresh on each physics tick where the ball will cross the
 * ring's height and pushes it sideways, until it is judged. Freeze and Thaw pause the motion;
 * homing rests meanwhile because the body is kinematic.
 */
#include "scenes/ArcadeBall.h"

#include "court/FlickItemHandler.h"
#include "engine/CloneMap.h"
#include "engine/Collider.h"
#include "engine/RigidBody.h"
#include "scenes/ArcadeDirector.h"

#include <cmath>

namespace scenes {

void ArcadeBall::RemapReferences(const engine::CloneMap& map) { fire = map.Map(fire); }

void ArcadeBall::Freeze() {
    auto* body = GetComponent<engine::RigidBody>();
    // A body that is already kinematic is left alone and frozen_ stays false, so a later Thaw does
    // not set loose a ball that Freeze did not stop.
    if (frozen_ || !body || body->isKinematic()) return;
    frozenVelocity_ = body->velocity();
    frozenSpin_ = body->angularVelocity();
    body->SetKinematic(true);
    frozen_ = true;
}

void ArcadeBall::Thaw() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!frozen_ || !body) return;
    frozen_ = false;
    body->SetKinematic(false);
    body->SetVelocity(frozenVelocity_);
    body->SetAngularVelocity(frozenSpin_);
}

void ArcadeBall::FixedUpdate() {
    if (!homing || judged) return;
    auto* body = GetComponent<engine::RigidBody>();
    if (!body || body->isKinematic()) return;
    const engine::Vec3 v = body->velocity();
    const engine::Vec3 p = transform().position();
    // When, falling freely, the ball comes down through the ring's height.
    const float g = kGravity;
    // Solves p.y + v.y * t - g * t * t / 2 = ringCentre.y; the larger root is the way down. Taking
    // g as 10, a ball 1 above the ring and rising at 4 gives disc = 36 and t = (4 + 6) / 10 = 1.
    const float disc = v.y * v.y + 2.0f * g * (p.y - ringCentre.y);
    if (disc < 0 || p.y < ringCentre.y) return;
    const float t = (v.y + std::sqrt(disc)) / g;
    // The correction divides by t squared, so it would grow without bound just before the
    // crossing.
    if (t < kHomingMinTime) return;
    // Where it would cross that height, and the steady acceleration that moves the crossing onto the axis.
    const engine::Vec2 crossing{p.x + v.x * t, p.z + v.z * t};
    const engine::Vec2 miss{ringCentre.x - crossing.x, ringCentre.z - crossing.y};
    // A steady push shifts the ball by a * t * t / 2, so a miss of 0.5 with t = 1 needs a = 1. The
    // cap shortens the vector but keeps its direction.
    engine::Vec2 a = 2.0f * miss / (t * t);
    if (const float size = glm::length(a); size > kHomingMaxAcceleration) a *= kHomingMaxAcceleration / size;
    // No vertical part, so the fall time computed above still holds.
    body->AddForce(engine::Vec3{a.x, 0, a.y} * body->mass);
}

void ArcadeBall::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    ArcadeDirector* d = director.get();
    switch (FlickItemHandler::Classify(*collision.gameObject, true)) {
        case FlickItemHandler::ContactKind::Floor:
            if (d) d->OnFloor(*this);
            break;
        case FlickItemHandler::ContactKind::Ring:
        case FlickItemHandler::ContactKind::Board:
            if (d) d->OnRim(*this, collision.point, collision.gameObject->CompareTag("BackBoard"));
            break;
        default:
            break;
    }
}

void ArcadeBall::OnTriggerEnter(engine::Collider& other) {
    if (!FlickItemHandler::IsScoreTrigger(other.gameObject())) return;
    if (ArcadeDirector* d = director.get()) d->OnGoal(*this);
}

}  // namespace scenes
