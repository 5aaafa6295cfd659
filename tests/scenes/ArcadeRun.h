#pragma once
// The arcade scene in a headless engine of its own, as the executable
// builds it, with its robot player: the stderr echo off and a virtual
// device clock.
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "scenes/ArcadeAutoplay.h"
#include "scenes/ArcadeScene.h"

#include <cstdint>
#include <memory>

class ArcadeRun {
public:
    // `framesPerSecond` 0 keeps the rate the scene asks for.
    explicit ArcadeRun(std::uint64_t seed, std::string* trace = nullptr,
                       const scenes::ArcadeScene::Layout& layout = scenes::ArcadeScene::kLayout, int framesPerSecond = 0,
                       engine::Vec2 screen = {1080, 1920}) {
        engine::EngineConfig config;
        config.seed = seed;
        config.screenWidth = static_cast<int>(screen.x);
        config.screenHeight = static_cast<int>(screen.y);
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->log().SetEcho(false);
        if (trace) engine_->trace().CaptureToString(trace);
        engine_->SetClock(engine::MakeVirtualClock(0.0));
        scenes::ArcadeScene::BuildWith(*engine_, {}, layout);
        if (framesPerSecond > 0) engine_->time().targetFrameRate = framesPerSecond;
        player_ = std::make_unique<scenes::ArcadeAutoplay>(*engine_);
    }
    ~ArcadeRun() { player_.reset(); }

    engine::Engine& engine() { return *engine_; }
    scenes::ArcadeAutoplay& player() { return *player_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::ArcadeAutoplay> player_;
};
