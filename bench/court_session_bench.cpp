// A scripted headless session of the shooting court, without a trace:
// how many seconds of play the engine simulates per second of wall time
// (the goal is an hour of play in under a second), and how many heap
// allocations a steady frame and the swipe path make (both should be 0).
//
// Allocations are counted by replacing the global operator new; only the
// frames under measurement are counted. The whole throw cycle also counts
// what reaches malloc without operator new (Bullet's own allocator), by
// replacing malloc, calloc and realloc over glibc's.
#include "court/GameSystem.h"
#include "engine/Camera.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "hostflags/SystemState.h"
#include "scenes/CourtAutoplay.h"
#include "scenes/CourtScene.h"

#include "AllocationCount.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" {
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
    bench::CountMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::CountMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    bench::CountMalloc();
    return __libc_realloc(p, size);
}
}

namespace {

struct Court {
    // With `prefsPath`, the store is a real file there, saved as the game saves it.
    explicit Court(std::uint64_t seed, const std::string& prefsPath = {}) {
        engine::EngineConfig config;
        config.seed = seed;
        engine = std::make_unique<engine::Engine>(config);
        engine->log().SetEcho(false);
        engine->SetClock(engine::MakeVirtualClock(0.0));
        if (!prefsPath.empty()) engine->prefs().Open(prefsPath);
        scenes::CourtScene::Build(*engine, {});
        player = std::make_unique<scenes::CourtAutoplay>(*engine);
    }
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<scenes::CourtAutoplay> player;
};

void BM_CourtSession(benchmark::State& state) {
    Court court(7);
    const int throwsPerIteration = static_cast<int>(state.range(0));
    double played = 0;
    long throws = 0;
    for (auto _ : state) {
        const double before = court.engine->time().time;
        for (int i = 0; i < throwsPerIteration; ++i) {
            court.player->TopUpHp();
            if (!court.player->WaitForBall()) {
                state.SkipWithError("no ball came");
                return;
            }
            // Mostly straight, now and then off the line, so runs end and restart.
            const float angle = (throws % 7 == 6) ? scenes::CourtAutoplay::kOffVertical : scenes::CourtAutoplay::kStraight;
            court.player->ThrowAt(angle);
            ++throws;
        }
        played += court.engine->time().time - before;
    }
    state.counters["play_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    state.counters["throws"] = static_cast<double>(throws);
}
BENCHMARK(BM_CourtSession)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameWithABallWaiting(benchmark::State& state) {
    Court court(7);
    court.player->WaitForBall();
    bench::MeasureFrameAllocations(state, [&] { court.player->Frame(); });
}
BENCHMARK(BM_SteadyFrameWithABallWaiting);

// A drag across the waiting ball that is too short to be a throw: the whole
// swipe-tracking path, frame by frame, without the recognised throw. Only
// the frames are counted, not the input source queueing the pointer events.
void BM_SwipePath(benchmark::State& state) {
    Court court(7);
    court.player->WaitForBall();
    for (int i = 0; i < 30; ++i) court.player->Frame();
    engine::GameObject* ball = GameSystem::Instance()->GetBall();
    const engine::Vec3 at = engine::Camera::main(court.engine->scene())->WorldToScreenPoint(ball->transform().position());
    const engine::Vec2 from{at.x, at.y};
    auto& input = court.engine->input();
    auto frame = [&] { return bench::Allocations([&] { court.player->Frame(); }); };
    auto drag = [&] {
        long n = 0;
        input.QueueMouseDown(from);
        n += frame();
        for (int i = 1; i <= scenes::CourtAutoplay::kSwipeFrames; ++i) {
            input.QueueMouseMove(from + engine::Vec2{0, 25.0f * static_cast<float>(i)});
            n += frame();
        }
        input.QueueMouseUp();
        return n + frame();
    };
    drag();  // the first press may size buffers that later presses reuse
    long allocations = 0, drags = 0;
    for (auto _ : state) {
        allocations += drag();
        ++drags;
    }
    state.counters["allocs_per_drag"] = static_cast<double>(allocations) / static_cast<double>(drags);
}
BENCHMARK(BM_SwipePath);

// For information: the frames of a recognised throw, which also call the
// host app and write the debug log.
void BM_RecognisedThrow(benchmark::State& state) {
    Court court(7);
    long allocations = 0, throws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        court.player->TopUpHp();
        court.player->WaitForBall();
        state.ResumeTiming();
        allocations += bench::Allocations([&] { court.player->Swipe(scenes::CourtAutoplay::kStraight); });
        ++throws;
        state.PauseTiming();
        court.player->Follow();
        state.ResumeTiming();
    }
    state.counters["allocs_per_throw"] = static_cast<double>(allocations) / static_cast<double>(throws);
}
BENCHMARK(BM_RecognisedThrow)->Iterations(20);

// A whole throw cycle as a player makes it: swipe, flight, judgement, the
// host emulator's answers, the saves to a real preference file, and the
// frames until the next ball waits. Goal: at most 50 allocations a cycle.
// For information, bullet_mallocs_per_cycle: what Bullet allocates itself
// when the new ball and its triggers enter the world (broadphase proxies,
// the ball's collision algorithms against compound shapes).
void BM_WholeThrowCycle(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::path(SWISH_BENCH_SCRATCH) / ("throw-cycle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Court court(7, (folder / "prefs.json").string());
        for (int i = 0; i < 3; ++i) {  // past the first throw's one-time work
            court.player->TopUpHp();
            court.player->WaitForBall();
            court.player->ThrowAt(scenes::CourtAutoplay::kStraight);
        }
        long allocations = 0, mallocs = 0, cycles = 0;
        for (auto _ : state) {
            const float angle = (cycles % 7 == 6) ? scenes::CourtAutoplay::kOffVertical : scenes::CourtAutoplay::kStraight;
            state.PauseTiming();
            court.player->TopUpHp();
            state.ResumeTiming();
            allocations += bench::Allocations([&] {
                court.player->ThrowAt(angle);
                court.player->WaitForBall();
            }, &mallocs);
            ++cycles;
        }
        state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
        state.counters["bullet_mallocs_per_cycle"] = static_cast<double>(mallocs) / static_cast<double>(cycles);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholeThrowCycle)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
