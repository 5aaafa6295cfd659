#pragma once
// Compiles a first frame's shaders on worker threads while the window and
// the scene are made. Mesa's software rasteriser compiles each program,
// state by state, on its first draw (20 to 90 ms of LLVM work each, most of
// a first start with an empty shader cache), keeps what it compiled to the
// context that compiled it, and writes it to its shader cache on disk,
// where any other context finds it. So each worker opens an offscreen
// context of its own with a renderer on it, takes the frame's draws one by
// one and draws each as the frame will (GlRenderer::DrawWarm); the frame's
// own draws then read the compiled shaders from the cache. The thread that
// publishes the draws takes its share too, drawing in its own context, so
// it never waits for a draw that no worker has begun.
//
// The first worker starts at once and draws the plain surface, which every
// frame draws, before the list is out. When that takes a few milliseconds
// the cache already holds the shaders (every start after the first) and it
// stops there; the others open their contexts (a few megabytes each) only
// once it is seen to compile. Nothing to gain without a shared cache
// (MESA_SHADER_CACHE_DISABLE, see SharedCacheOn) or on a GPU, whose driver
// compiles in milliseconds: a worker on any renderer other than a software
// rasteriser, or on a context of another kind or sample count than the
// frame's, takes no draws.
//
// Each warmer is its own; two games in one process share nothing.
// Destroying it stops its workers (a draw under way is finished) and joins
// them. Publish, Claim and AwaitWorkers are for one thread, the frame's.
#include "engine/RenderOptions.h"
#include "engine/gl/WarmDraw.h"

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine::gl {

class GlRenderer;

class ShaderWarmer {
public:
    // Whether Mesa's shader cache is on, as Mesa reads its environment: off
    // when MESA_SHADER_CACHE_DISABLE or MESA_GLSL_CACHE_DISABLE is true.
    static bool SharedCacheOn();
    // The same from those two variables' values (null: unset).
    static bool SharedCacheOn(const char* disable, const char* glslDisable);
    // The processors this process may run on (its affinity mask).
    static int UsableCores();
    // Workers for `cores` processors: none on one, else one fewer than the
    // cores, at most kMaxWorkers (each compiling context holds several
    // megabytes while it works).
    static int WorkersFor(int cores);
    static constexpr int kMaxWorkers = 3;
    // The first draw's thread CPU time under which the cache is taken to
    // have held it: reading it takes 2 to 6 ms on llvmpipe, compiling it
    // 25 ms and more. The other workers wait until that draw has used as
    // much processor time.
    static constexpr double kCachedDrawMs = 12.0;

    // Starts `workers` threads (none for 0), each to open an offscreen
    // context of `api` and a renderer asking for `wantedSamples`.
    ShaderWarmer(GlApi api, int wantedSamples, int workers);
    ~ShaderWarmer();
    ShaderWarmer(const ShaderWarmer&) = delete;
    ShaderWarmer& operator=(const ShaderWarmer&) = delete;

    // The frame's draws, in the order the frame makes them, for a context of
    // that kind and sample count. Those drawn ahead for such a context are
    // left out; the others are taken by workers from the back, by Claim from
    // the front.
    void Publish(std::vector<WarmDraw> draws, bool desktop, int samples);
    // The next draw no worker has taken, from the front; none when all are taken.
    std::optional<WarmDraw> Claim();
    // Waits until the workers' draws are done (the cache then holds them), at
    // most `bound`: a stalled worker is not waited for longer.
    void AwaitWorkers(std::chrono::milliseconds bound = std::chrono::milliseconds(3000));
    // Draws the workers finished so far, the first one's included.
    int drawnByWorkers() const;
    // Whether the first worker found its draw in the cache (and the workers stopped).
    bool foundCached() const;

private:
    using Clock = std::chrono::steady_clock;
    void Work(int index, GlApi api, int wantedSamples);
    // The first worker's draw of the plain surface, unless the list is out
    // or the warmer stops; tells the others whether the cache held it.
    void DrawFirst(GlRenderer& renderer, bool desktop);
    // For the workers after the first: true once the cache is seen not to
    // hold the first draw (or the list is out), false when they are not needed.
    bool AwaitColdCache();
    // The next draw for a worker with a context of this kind and sample
    // count, once the list is out; none when there is none for it.
    std::optional<WarmDraw> ClaimForWorker(bool desktop, int samples);
    void WorkerDone();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    // The first worker's draw: started when, its answer, and for what context.
    bool firstFailed_ = false;  // no context, or not a software rasteriser
    bool firstStarted_ = false;
    Clock::time_point firstStart_;
    bool firstCpuKnown_ = false;
    clockid_t firstCpuClock_{};   // the first worker's thread CPU clock
    double firstCpuBefore_ = 0;   // its reading as the draw began, ms
    bool foundCached_ = false;
    bool coldCache_ = false;
    bool firstDesktop_ = true;
    int firstSamples_ = 0;
    // The list.
    bool published_ = false;
    bool desktop_ = true;
    int samples_ = 1;
    std::vector<WarmDraw> draws_;
    std::size_t front_ = 0, back_ = 0;  // draws_[front_, back_) are untaken
    int inProgress_ = 0;                // draws workers have taken and not finished
    int drawnByWorkers_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace engine::gl
