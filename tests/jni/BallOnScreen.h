#pragma once
// Where the court's camera shows the ball at the start of a game on a
// `width` x `height` screen, in pixels with the origin top-left (a host's
// view): the same scene (seed 7), built in the test's own process.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/Camera.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/null/NullRenderBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace jvmtest {

inline engine::Vec2 BallOnScreen(int width, int height, const std::filesystem::path& scratch) {
    app::AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.screen = {width, height};
    options.prefsPath = (scratch / "projection-prefs.json").string();
    std::string error;
    auto session = app::GameSession::Start(options, engine::MakeVirtualClock(0), error);
    EXPECT_NE(session, nullptr) << error;
    if (!session) return {0, 0};
    engine::Engine& engine = session->engine();
    engine.log().SetEcho(false);
    engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    for (int i = 0; i < 3; ++i) engine.Frame(engine.FixedFrameTime());
    const engine::GameObject* ball = engine.scene().FindWithTag("Ball");
    const engine::Camera* camera = engine::Camera::main(engine.scene());
    EXPECT_TRUE(ball && camera);
    if (!ball || !camera) return {0, 0};
    const engine::Vec3 at = camera->WorldToScreenPoint(ball->transform().position());
    return {at.x, static_cast<float>(height) - at.y};
}

}  // namespace jvmtest
