#include "scenes/DropTestController.h"

#include "engine/DecimalNumber.h"
#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "engine/ImmediateGui.h"
#include "engine/Scene.h"


namespace scenes {

namespace {

// A lenient number: text that does not parse counts as 0, as host arguments do.
float ParseOffset(const std::string& text) { return engine::DecimalNumber::ParseFloat(text).value_or(0.0f); }

}  // namespace

void DropTestController::Awake() { ctx().host().Register(gameObject().name(), this); }

void DropTestController::OnDestroy() { ctx().host().Unregister(this); }

void DropTestController::Start() { Drop(); }

engine::GameObject* DropTestController::Drop(float xOffset) {
    engine::GameObject* original = ballTemplate.get();
    // Returning here comes before the log line and the count, so a failed drop changes neither.
    if (!original) {
        ctx().log().Error("drop-test: no ball template");
        return nullptr;
    }
    engine::Vec3 at = dropPoint + engine::Vec3{xOffset, 0, 0};
    engine::GameObject& ball = scene().Instantiate(*original, at, engine::Quat{1, 0, 0, 0});
    ctx().log().Write("Drop");
    // Counted across runs, so a scripted session shows its preference file at work.
    ctx().prefs().SetInt(kDropCountKey, ctx().prefs().GetInt(kDropCountKey) + 1);
    return &ball;
}

bool DropTestController::ReceiveHostMessage(std::string_view method, const std::string& arg) {
    if (method != "dropBall") return false;
    Drop(ParseOffset(arg));
    return true;
}

void DropTestController::OnGUI(engine::ImmediateGui& gui) {
    if (gui.Button(engine::Rect{20, 20, 240, 100}, "Drop")) Drop();
}

}  // namespace scenes
