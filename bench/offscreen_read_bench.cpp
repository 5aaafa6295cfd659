// The embedded game drawing offscreen for a host that reads its pixels, at
// 540x960: one frame of the court (throws going on) and the read of it into
// the host's 0xAARRGGBB array, as readPixels does, beside its floor in the
// same run: a minimal EGL context of the same kind clearing a framebuffer of
// the same size and sample count, resolving it and reading it back.
// Goal: the game's frame + read within 1.5x the floor, in process CPU time
// (every thread: llvmpipe draws on one per core), which a shared machine
// disturbs less than the wall clock (printed too).
//
// Rounds alternate floor and game so both see the same load; each figure is
// the median of its rounds. Cases: the renderer's own sample count, and four
// samples (--msaa 4), each against a floor with that count. With no EGL it
// says so and exits 0.
//
//   offscreen_read_bench [--gl desktop|es] [--msaa N]   (N: one case only, 0 the renderer's choice)
#include <cstdio>

#if SWISH_HAVE_WINDOW
#include "app/AppOptions.h"
#include "embed/EmbeddedGame.h"
#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kRounds = 5;
// Four seconds at 30 fps: one swipe's throw, its goal or miss, the camera's
// move to the next ball and the wait, as in play (a swipe every four seconds).
constexpr int kFramesPerRound = 120;
constexpr int kWarmFrames = 45;

struct Clocks {
    double cpu = 0, wall = 0;
};

Clocks Now() {
    timespec cpu{}, wall{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    clock_gettime(CLOCK_MONOTONIC, &wall);
    return {cpu.tv_sec + cpu.tv_nsec * 1e-9, wall.tv_sec + wall.tv_nsec * 1e-9};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The floor: clear, resolve (when multisampled), read. Its own context,
// current only while it runs.
class ClearAndRead {
public:
    // `msaa` as the game is given it (0: the renderer's choice), so the count is the game's.
    bool Open(engine::GlApi api, int msaa, std::string& why) {
        context_ = engine::gl::EglOffscreenContext::Open(api, why);
        if (!context_) return false;
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = engine::gl::GlRenderer::ChooseSamples(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                                         msaa, static_cast<int>(most));
        glGenFramebuffers(2, fbo_);
        glGenRenderbuffers(2, color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_[0]);
        if (samples_ > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, kWidth, kHeight);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, color_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_[1]);
        pixels_.resize(static_cast<std::size_t>(kWidth) * kHeight);
        return true;
    }
    ~ClearAndRead() {
        if (!context_) return;
        glDeleteFramebuffers(2, fbo_);
        glDeleteRenderbuffers(2, color_);
    }
    void Frame(int n) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(static_cast<float>(n % 7) / 7.0f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (samples_ > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_[0]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[1]);
            glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 1 ? fbo_[1] : fbo_[0]);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    int samples() const { return samples_; }

private:
    std::unique_ptr<engine::gl::EglOffscreenContext> context_;
    unsigned fbo_[2] = {0, 0}, color_[2] = {0, 0};
    int samples_ = 1;
    std::vector<std::uint32_t> pixels_;
};

// A swipe up from the ball's spot every few seconds, so the frames show throws.
void Touch(embed::EmbeddedGame& game, long frame) {
    const long phase = frame % 120;
    if (phase < 45 || phase > 52) return;
    engine::InputInbox& inbox = game.inbox();
    const float x = kWidth * 0.5f, y0 = kHeight * 0.78f;
    const float y = y0 - static_cast<float>(phase - 45) * 60.0f;
    if (phase == 45) inbox.PostTouch(0, engine::TouchPhase::Began, x, y);
    else if (phase == 52) inbox.PostTouch(0, engine::TouchPhase::Ended, x, y);
    else inbox.PostTouch(0, engine::TouchPhase::Moved, x, y);
}

struct Figures {
    double gameCpu = 0, gameWall = 0, floorCpu = 0, floorWall = 0;
    double frameCpu = 0;  // the read alone, after the frame's drawing ended
    int floorSamples = 0;
};

bool Measure(engine::GlApi api, int msaa, const std::filesystem::path& dir, Figures& out) {
    std::vector<double> gameCpu, gameWall, floorCpu, floorWall, frameCpu;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(kWidth) * kHeight);
    for (int round = 0; round < kRounds; ++round) {
        std::string why;
        {
            ClearAndRead floor;
            if (!floor.Open(api, msaa, why)) {
                std::printf("offscreen_read_bench: no EGL context for the floor (%s)\n", why.c_str());
                return false;
            }
            out.floorSamples = floor.samples();
            for (int i = 0; i < kWarmFrames; ++i) floor.Frame(i);
            const Clocks a = Now();
            for (int i = 0; i < kFramesPerRound; ++i) floor.Frame(i);
            const Clocks b = Now();
            floorCpu.push_back((b.cpu - a.cpu) / kFramesPerRound);
            floorWall.push_back((b.wall - a.wall) / kFramesPerRound);
        }
        app::AppOptions options;
        options.seed = 5;
        options.prefsPath = (dir / "prefs.json").string();
        options.render.api = api;
        options.render.samples = msaa;
        auto game = embed::EmbeddedGame::Create(options, embed::Picture::Offscreen, kWidth, kHeight, nullptr, why);
        if (!game) {
            std::printf("offscreen_read_bench: no offscreen game (%s)\n", why.c_str());
            return false;
        }
        game->engine().log().SetEcho(false);
        // What a host app sends at launch (the bench has no JVM): lives to
        // play with, or every frame would show the out-of-lives dialog.
        for (const auto& [method, arg] : {std::pair<const char*, const char*>{"setMaxHp", "5"},
                                          {"setRefillPeriod", "600"}, {"hpNumSync", "5"}, {"hpTimeSync", "-1"},
                                          {"setGems", "100"}})
            game->engine().host().queue().Post({options.game.hostReceiverName, method, arg});
        int width = 0, height = 0;
        double readCpu = 0;
        // Counted from each game's start, so every round's timed frames hold
        // the same throw (a swipe starts as the timing does) and a wait.
        long frame = 0;
        auto step = [&](bool timed) {
            Touch(*game, frame++);
            game->Frame(1.0f / 30.0f);
            // The read alone: after the frame's drawing has ended, as it must before any read.
            glFinish();
            const Clocks r0 = Now();
            if (!game->ReadPixelsInto(argb.data(), argb.size(), width, height, why)) {
                std::printf("offscreen_read_bench: readPixels failed (%s)\n", why.c_str());
                std::exit(1);
            }
            if (timed) readCpu += Now().cpu - r0.cpu;
        };
        for (int i = 0; i < kWarmFrames; ++i) step(false);
        const Clocks a = Now();
        for (int i = 0; i < kFramesPerRound; ++i) step(true);
        const Clocks b = Now();
        gameCpu.push_back((b.cpu - a.cpu) / kFramesPerRound);
        gameWall.push_back((b.wall - a.wall) / kFramesPerRound);
        frameCpu.push_back(readCpu / kFramesPerRound);
        game->Finish();
    }
    out.gameCpu = Median(gameCpu);
    out.gameWall = Median(gameWall);
    out.floorCpu = Median(floorCpu);
    out.floorWall = Median(floorWall);
    out.frameCpu = Median(frameCpu);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::GlApi api = engine::GlApi::Auto;
    std::vector<int> cases{0, 4};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--gl") == 0)
            api = std::strcmp(argv[i + 1], "es") == 0 ? engine::GlApi::Es : engine::GlApi::Desktop;
        else if (std::strcmp(argv[i], "--msaa") == 0)
            cases = {std::atoi(argv[i + 1])};
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the frames' cost, not a sound card's
    const auto dir = std::filesystem::temp_directory_path() / "swish-offscreen-read-bench";
    std::filesystem::create_directories(dir);
    std::printf("offscreen_read_bench: %dx%d, %d rounds of %d frames, CPU (and wall) ms per frame, medians\n",
                kWidth, kHeight, kRounds, kFramesPerRound);
    for (const int msaa : cases) {
        Figures f;
        if (!Measure(api, msaa, dir, f)) break;
        std::printf("  %s, %d sample(s): game frame + read %6.2f (%6.2f)   floor clear + read %6.2f (%6.2f)"
                    "   ratio %.2f   (goal <= 1.5)\n",
                    msaa == 0 ? "renderer's choice" : "--msaa 4", f.floorSamples, f.gameCpu * 1e3, f.gameWall * 1e3,
                    f.floorCpu * 1e3, f.floorWall * 1e3, f.floorCpu > 0 ? f.gameCpu / f.floorCpu : 0);
        std::printf("      of which the read (glReadPixels, row swaps, any conversion) %6.2f\n", f.frameCpu * 1e3);
    }
    std::filesystem::remove_all(dir);
    return 0;
}

#else

int main() {
    std::printf("offscreen_read_bench: this build has no window backend to draw with\n");
    return 0;
}

#endif
