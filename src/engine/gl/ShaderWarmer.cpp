#include "engine/gl/ShaderWarmer.h"

#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlyphSource.h"

#include <epoxy/gl.h>
#include <pthread.h>
#include <sched.h>
#include <strings.h>
#include <time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine::gl {

namespace {

// The workers draw no text.
class NoGlyphs : public GlyphSource {
public:
    bool Rasterize(char32_t, int, bool, GlyphBitmap&) override { return false; }
    FontMetrics Metrics(int, bool) override { return {}; }
};

// Mesa's reading of a boolean variable: unset is false, and so are "0",
// "n", "no", "f" and "false" in any case; anything else is true.
bool MesaTrue(const char* value) {
    if (!value) return false;
    for (const char* no : {"0", "n", "no", "f", "false"})
        if (strcasecmp(value, no) == 0) return false;
    return true;
}

// A CPU clock's reading in ms; false when the clock cannot be read (its thread gone).
bool CpuMs(clockid_t clock, double& ms) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return false;
    ms = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    return true;
}

double ThreadCpuMs() {
    double ms = 0;
    CpuMs(CLOCK_THREAD_CPUTIME_ID, ms);
    return ms;
}

// What is compiled does not depend on the framebuffer's size.
constexpr int kWarmSize = 16;

// A worker's context with its renderer, for the worker's thread alone.
struct WorkerGl {
    std::unique_ptr<EglOffscreenContext> context;
    NoGlyphs glyphs;
    std::unique_ptr<GlRenderer> renderer;

    bool Open(GlApi api, int wantedSamples) {
        std::string why;
        context = EglOffscreenContext::Open(api, why);
        if (!context) return false;  // the frame compiles its shaders itself
        if (!GlRenderer::IsSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) return false;
        renderer = std::make_unique<GlRenderer>(glyphs);
        renderer->SetPresent(false);
        return renderer->Init(wantedSamples, why);
    }
    bool desktop() const { return context->api() == GlApi::Desktop; }
    void Draw(const WarmDraw& draw) {
        renderer->DrawWarm(draw, kWarmSize, kWarmSize);
        glFinish();
    }

    ~WorkerGl() {
        renderer.reset();  // its GL objects go while the context is current
        context.reset();
#ifdef __GLIBC__
        // What the driver and LLVM allocated on this thread goes back to the
        // system, not kept in the thread's arena for the rest of the run.
        malloc_trim(0);
#endif
    }
};

}  // namespace

bool ShaderWarmer::SharedCacheOn() {
    return SharedCacheOn(std::getenv("MESA_SHADER_CACHE_DISABLE"), std::getenv("MESA_GLSL_CACHE_DISABLE"));
}

bool ShaderWarmer::SharedCacheOn(const char* disable, const char* glslDisable) {
    return !MesaTrue(disable) && !MesaTrue(glslDisable);
}

int ShaderWarmer::UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int ShaderWarmer::WorkersFor(int cores) { return std::clamp(cores - 1, 0, kMaxWorkers); }

ShaderWarmer::ShaderWarmer(GlApi api, int wantedSamples, int workers) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this, i, api, wantedSamples] { Work(i, api, wantedSamples); });
}

ShaderWarmer::~ShaderWarmer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void ShaderWarmer::Publish(std::vector<WarmDraw> draws, bool desktop, int samples) {
    {
        std::lock_guard lock(mutex_);
        const bool firstCounts = firstStarted_ && firstDesktop_ == desktop && firstSamples_ == samples;
        const WarmDraw first{WarmState::Opaque, SurfacePattern::Plain};
        draws_.clear();
        for (const WarmDraw& d : draws)
            if (!(firstCounts && d == first)) draws_.push_back(d);
        front_ = 0;
        back_ = draws_.size();
        desktop_ = desktop;
        samples_ = samples;
        published_ = true;
    }
    changed_.notify_all();
}

std::optional<WarmDraw> ShaderWarmer::Claim() {
    std::lock_guard lock(mutex_);
    if (front_ >= back_) return std::nullopt;
    return draws_[front_++];
}

void ShaderWarmer::AwaitWorkers(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, bound, [this] { return inProgress_ == 0; });
}

int ShaderWarmer::drawnByWorkers() const {
    std::lock_guard lock(mutex_);
    return drawnByWorkers_;
}

bool ShaderWarmer::foundCached() const {
    std::lock_guard lock(mutex_);
    return foundCached_;
}

std::optional<WarmDraw> ShaderWarmer::ClaimForWorker(bool desktop, int samples) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || published_ || foundCached_; });
    if (stop_ || foundCached_ || desktop != desktop_ || samples != samples_ || front_ >= back_) return std::nullopt;
    ++inProgress_;
    return draws_[--back_];
}

void ShaderWarmer::WorkerDone() {
    {
        std::lock_guard lock(mutex_);
        --inProgress_;
        ++drawnByWorkers_;
    }
    changed_.notify_all();
}

bool ShaderWarmer::AwaitColdCache() {
    // The first draw's own processor time tells, not the wall clock: on a
    // loaded machine a draw read from the cache can take longer than a
    // compile would on an idle one, and opening contexts for nothing costs
    // megabytes at the start's peak. The wall-clock bound is for a first
    // worker that stalls.
    constexpr auto kPoll = std::chrono::milliseconds(2);
    constexpr auto kStalled = std::chrono::milliseconds(250);
    std::unique_lock lock(mutex_);
    while (true) {
        if (stop_ || foundCached_ || firstFailed_) return false;
        if (coldCache_) return true;
        if (firstStarted_) {
            double cpu = 0;
            if (firstCpuKnown_ && CpuMs(firstCpuClock_, cpu) && cpu - firstCpuBefore_ >= kCachedDrawMs)
                return true;  // compiling, not reading
            if (Clock::now() >= firstStart_ + kStalled) return true;
            changed_.wait_for(lock, kPoll);
        } else if (published_) {
            return true;  // the list came first: no answer is coming
        } else {
            changed_.wait(lock);
        }
    }
}

void ShaderWarmer::DrawFirst(GlRenderer& renderer, bool desktop) {
    const double before = ThreadCpuMs();
    {
        std::lock_guard lock(mutex_);
        if (stop_ || published_) return;  // the list has it
        firstStarted_ = true;
        firstStart_ = Clock::now();
        firstCpuKnown_ = pthread_getcpuclockid(pthread_self(), &firstCpuClock_) == 0;
        firstCpuBefore_ = before;
        firstDesktop_ = desktop;
        firstSamples_ = renderer.samples();
        ++inProgress_;
    }
    changed_.notify_all();
    renderer.DrawWarm({WarmState::Opaque, SurfacePattern::Plain}, kWarmSize, kWarmSize);
    glFinish();
    const bool cached = ThreadCpuMs() - before < kCachedDrawMs;
    {
        std::lock_guard lock(mutex_);
        --inProgress_;
        ++drawnByWorkers_;
        foundCached_ = cached;
        coldCache_ = !cached;
    }
    changed_.notify_all();
}

void ShaderWarmer::Work(int index, GlApi api, int wantedSamples) {
    if (index > 0 && !AwaitColdCache()) return;
    WorkerGl gl;
    const bool opened = gl.Open(api, wantedSamples);
    if (index == 0) {
        if (opened) {
            DrawFirst(*gl.renderer, gl.desktop());
        } else {
            std::lock_guard lock(mutex_);
            firstFailed_ = true;
        }
        changed_.notify_all();
    }
    if (!opened) return;
    while (const auto draw = ClaimForWorker(gl.desktop(), gl.renderer->samples())) {
        gl.Draw(*draw);
        WorkerDone();
    }
}

}  // namespace engine::gl
