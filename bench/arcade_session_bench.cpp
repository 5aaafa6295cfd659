// The arcade scene headless, without a trace, against the shooting court:
// the cost of a steady frame while a ball hangs (goal: no more than a court
// frame with its ball waiting) and its heap allocations (goal: 0), and how
// many seconds of arcade play the engine simulates per second of wall time.
//
// Allocations are counted by replacing the global operator new; only the
// frames under measurement are counted.
#include "arcade/MainGameManager.h"
#include "arcade/TimeManaging.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "hostflags/SystemState.h"
#include "scenes/ArcadeAutoplay.h"
#include "scenes/ArcadeScene.h"
#include "scenes/CourtAutoplay.h"
#include "scenes/CourtScene.h"

#include "AllocationCount.h"

#include <memory>

namespace {

std::unique_ptr<engine::Engine> NewEngine(std::uint64_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    auto e = std::make_unique<engine::Engine>(config);
    e->log().SetEcho(false);
    e->SetClock(engine::MakeVirtualClock(0.0));
    return e;
}

struct Arcade {
    explicit Arcade(std::uint64_t seed) : engine(NewEngine(seed)) {
        scenes::ArcadeScene::Build(*engine, {});
        player = std::make_unique<scenes::ArcadeAutoplay>(*engine);
        player->StartGame();
        // The countdown would end the game under a long measurement.
        if (TimeManaging* countdown = TimeManaging::instance()) countdown->_Count = 1e9f;
    }
    ~Arcade() { player.reset(); }
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<scenes::ArcadeAutoplay> player;
};

struct Court {
    explicit Court(std::uint64_t seed) : engine(NewEngine(seed)) {
        scenes::CourtScene::Build(*engine, {});
        player = std::make_unique<scenes::CourtAutoplay>(*engine);
        player->WaitForBall();
    }
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<scenes::CourtAutoplay> player;
};

void BM_ArcadeFrameWithABallHanging(benchmark::State& state) {
    Arcade arcade(7);
    bench::MeasureFrameAllocations(state, [&] { arcade.player->Frame(); });
}
BENCHMARK(BM_ArcadeFrameWithABallHanging);

void BM_CourtFrameWithABallWaiting(benchmark::State& state) {
    Court court(7);
    for (int i = 0; i < 30; ++i) court.player->Frame();
    for (auto _ : state) court.player->Frame();
}
BENCHMARK(BM_CourtFrameWithABallWaiting);

void BM_ArcadeSession(benchmark::State& state) {
    Arcade arcade(7);
    double played = 0;
    long throws = 0;
    for (auto _ : state) {
        const double before = arcade.engine->time().time;
        for (int i = 0; i < 10; ++i) {
            if (!arcade.player->WaitForBall()) {
                state.SkipWithError("no ball came");
                return;
            }
            arcade.player->Flick({0, arcade.player->PixelsFor(throws % 3 == 0 ? 10.0f : 20.0f)});
            arcade.player->Follow();
            ++throws;
        }
        played += arcade.engine->time().time - before;
    }
    state.counters["play_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArcadeSession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
