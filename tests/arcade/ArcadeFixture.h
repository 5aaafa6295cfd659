#pragma once
// An engine for the arcade components' tests with the game events reset
// and bound to this engine's trace, a main camera at the origin looking
// along +z, and helpers to build the pieces a test needs.
#include "arcade/EventManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/MeshRenderer.h"
#include "engine/RigidBody.h"
#include "support/EngineFixture.h"

// Counts its handler calls; `onCall` runs inside the handler.
class EventProbe : public engine::Behaviour<EventProbe> {
public:
    int calls = 0;
    std::function<void()> onCall;
    void Handle() {
        ++calls;
        if (onCall) onCall();
    }
    EventManager::GameEvent handler() { return EventManager::GameEvent::Of<&EventProbe::Handle>(this); }
};

class ArcadeFixture : public EngineFixture {
protected:
    ArcadeFixture() { EventManager::Reset(&engine().trace()); }

    engine::Camera& addCamera(engine::Vec3 at = {0, 0, 0}) {
        auto& o = scene().CreateObject("Main Camera2");
        o.SetTag("MainCamera");
        o.transform().SetPosition(at);
        return o.AddComponent<engine::Camera>();
    }
    engine::GameObject& ballTemplate() {
        auto& ball = scene().CreateTemplate("Ball");
        ball.AddComponent<engine::Collider>(engine::ColliderShape::Sphere(0.2f));
        auto& body = ball.AddComponent<engine::RigidBody>();
        body.mass = 2.0f;
        body.SetKinematic(true);
        body.SetUseGravity(false);
        return ball;
    }
};
