#pragma once
// A whole shooting court in a headless engine of its own, for tests that
// play many throws: fresh process-wide flags, the stderr echo off, a virtual
// device clock, and the court scene built as the executable builds it.
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "hostflags/SystemState.h"
#include "scenes/CourtAutoplay.h"
#include "scenes/CourtScene.h"
#include "scenes/GameSettings.h"

#include <cstdint>
#include <memory>

class CourtRun {
public:
    explicit CourtRun(std::uint64_t seed, scenes::GameSettings settings = {}) {
        engine::EngineConfig config;
        config.seed = seed;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->log().SetEcho(false);
        double epoch = 0;
        engine::ParseIso8601("2026-12-23T10:00:00", epoch);
        engine_->SetClock(engine::MakeVirtualClock(epoch));
        scenes::CourtScene::Build(*engine_, settings);
        player_ = std::make_unique<scenes::CourtAutoplay>(*engine_);
    }

    engine::Engine& engine() { return *engine_; }
    scenes::CourtAutoplay& player() { return *player_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::CourtAutoplay> player_;
};
