#include "scenes/ArcadeBall.h"

#include "court/FlickItemHandler.h"
#include "engine/CloneMap.h"
#include "engine/Collider.h"
#include "engine/RigidBody.h"
#include "scenes/ArcadeDirector.h"

namespace scenes {

void ArcadeBall::RemapReferences(const engine::CloneMap& map) { fire = map.Map(fire); }

void ArcadeBall::FixedUpdate() {
    if (!homing || judged) return;
    auto* body = GetComponent<engine::RigidBody>();
    if (!body || body->isKinematic()) return;
    const engine::Vec3 v = body->velocity();
    const engine::Vec3 p = transform().position();
    const engine::Vec2 offset{ringCentre.x - p.x, ringCentre.z - p.z};
    if (v.y >= 0 || p.y < ringCentre.y - 0.2f || glm::length(offset) > kHomingRadius) return;
    const engine::Vec2 a = kHomingPull * offset - kHomingDamping * engine::Vec2{v.x, v.z};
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
