/*
 * Each handler latches its own flag on first use, so bounces and later triggers add no lines.
 */
#include "scenes/DropTestBall.h"

#include "engine/Collider.h"
#include "engine/Engine.h"

namespace scenes {

void DropTestBall::OnTriggerEnter(engine::Collider& other) {
    if (passedTrigger_) return;
    passedTrigger_ = true;
    ctx().log().Write("Through " + other.gameObject().name());
}

void DropTestBall::OnCollisionEnter(const engine::Collision& collision) {
    // Touching anything untagged leaves the flag clear, so a later floor hit still logs.
    if (landed_ || !collision.gameObject || !collision.gameObject->CompareTag("Floor")) return;
    landed_ = true;
    ctx().log().Write("Landed");
}

}  // namespace scenes
