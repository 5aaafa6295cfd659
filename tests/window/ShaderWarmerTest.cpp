// The first frame's shaders compiled ahead: what the renderer lists for its
// first frame, that the list is drawn once over between the workers and the
// thread that publishes it, that a warmer stops at any moment, and that the
// frames after the warm draws are the frames drawn without them.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/GlBackends.h"
#include "app/SwishProcess.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/ShaderWarmer.h"
#include "engine/null/ScriptedGui.h"
#include "presentation/PlanarReflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::gl::ShaderWarmer;
using engine::gl::SurfacePattern;
using engine::gl::WarmDraw;
using engine::gl::WarmState;

constexpr int kWidth = 180;
constexpr int kHeight = 320;

// The court on an offscreen context, its floor mirroring it when asked.
struct Court {
    std::unique_ptr<engine::gl::EglOffscreenContext> context;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<engine::ScriptedGui> gui;
    std::unique_ptr<app::GlBackends> backends;

    bool Open(const std::filesystem::path& prefs, bool reflection, std::string& why) {
        context = engine::gl::EglOffscreenContext::Open(engine::GlApi::Auto, why);
        if (!context) return false;
        app::AppOptions options;
        options.screen = {kWidth, kHeight};
        options.seed = 9;
        options.prefsPath = prefs.string();
        session = app::GameSession::Start(options, engine::MakeVirtualClock(1.7e9), why);
        if (!session) return false;
        gui = std::make_unique<engine::ScriptedGui>(engine());
        engine().SetGui(gui.get());
        backends = app::GlBackends::Install(engine(), nullptr, 0, why);
        if (!backends) return false;
        renderer().SetPresent(false);
        engine().StartUp();
        if (reflection) {
            renderer().SetReflectionTest([](const engine::GameObject& o) {
                const auto* mirror = o.GetComponent<PlanarReflection>();
                return mirror && mirror->isActiveAndEnabled();
            });
            engine::GameObject* floor = engine().scene().Find("MAIN_GROUND_01");
            if (!floor) {
                why = "the court has no floor";
                return false;
            }
            floor->AddComponent<PlanarReflection>();
        }
        return true;
    }
    engine::Engine& engine() { return session->engine(); }
    engine::gl::GlRenderer& renderer() { return backends->renderer(); }
    ~Court() {
        backends.reset();  // the renderer goes while its context is current
        if (session) engine().SetGui(nullptr);
    }
};

bool Lists(const std::vector<WarmDraw>& draws, WarmState state, SurfacePattern pattern) {
    return std::find(draws.begin(), draws.end(), WarmDraw{state, pattern}) != draws.end();
}

TEST(ShaderWarmer, TheFirstDrawsAreEachShaderOfTheFirstFrameOnceInEveryStateItIsDrawnIn) {
    const auto scratch = ScratchFolder();
    struct Case {
        bool reflection;
        std::vector<WarmDraw> present;  // among others
        std::vector<WarmDraw> absent;
    };
    const Case cases[] = {
        {false,
         {{WarmState::Opaque, SurfacePattern::Ball}, {WarmState::Opaque, SurfacePattern::Wood},
          {WarmState::Opaque, SurfacePattern::GymWall}, {WarmState::Opaque, SurfacePattern::Plain},
          {WarmState::Blended, SurfacePattern::Net}, {WarmState::Blended, SurfacePattern::Backboard},
          {WarmState::Quads, SurfacePattern::Plain}},
         {{WarmState::Mirrored, SurfacePattern::Ball}, {WarmState::MirrorOverlay, SurfacePattern::Wood},
          {WarmState::Opaque, SurfacePattern::Net}, {WarmState::ScissoredClear, SurfacePattern::Plain}}},
        {true,
         {{WarmState::Mirrored, SurfacePattern::Ball}, {WarmState::Mirrored, SurfacePattern::GymWall},
          {WarmState::MirrorOverlay, SurfacePattern::Wood}, {WarmState::Opaque, SurfacePattern::Ball},
          {WarmState::Blended, SurfacePattern::Net}, {WarmState::Quads, SurfacePattern::Plain},
          {WarmState::ScissoredClear, SurfacePattern::Plain}},
         // The floor is drawn over its mirror image, not as an opaque mesh.
         {{WarmState::Opaque, SurfacePattern::Wood}, {WarmState::Mirrored, SurfacePattern::Wood}}},
    };
    for (const Case& c : cases) {
        Court court;
        std::string why;
        if (!court.Open(scratch / "prefs.json", c.reflection, why)) GTEST_SKIP() << "no offscreen court: " << why;
        const std::vector<WarmDraw> draws = court.renderer().FirstDraws(court.engine());
        for (std::size_t i = 0; i < draws.size(); ++i)
            for (std::size_t j = i + 1; j < draws.size(); ++j)
                EXPECT_FALSE(draws[i] == draws[j]) << "listed twice: " << i << " and " << j;
        for (const WarmDraw& d : c.present)
            EXPECT_TRUE(Lists(draws, d.state, d.pattern))
                << "missing state " << int(d.state) << " pattern " << int(d.pattern) << (c.reflection ? ", reflecting" : "");
        for (const WarmDraw& d : c.absent)
            EXPECT_FALSE(Lists(draws, d.state, d.pattern))
                << "not drawn so: state " << int(d.state) << " pattern " << int(d.pattern);
        // In the frame's order: the mirror image first, the quads after the opaque world.
        const auto quads = std::find(draws.begin(), draws.end(), WarmDraw{WarmState::Quads, SurfacePattern::Plain});
        const auto ball = std::find(draws.begin(), draws.end(), WarmDraw{WarmState::Opaque, SurfacePattern::Ball});
        EXPECT_LT(ball, quads);
        if (c.reflection) {
            EXPECT_EQ(draws.front().state, WarmState::Mirrored);
        }
    }
    std::filesystem::remove_all(scratch);
}

// Runs `f` on a thread of its own, failing when it has not returned within `bound`.
template <typename F>
void WithinBound(std::chrono::seconds bound, const char* what, F f) {
    auto done = std::async(std::launch::async, f);
    ASSERT_EQ(done.wait_for(bound), std::future_status::ready) << what << " did not return within " << bound.count() << " s";
    done.get();
}

TEST(ShaderWarmer, TheListIsDrawnOnceOverBetweenTheWorkersAndThePublisher) {
    const auto scratch = ScratchFolder();
    for (const int workers : {0, 1, 3}) {
        for (const bool reflection : {false, true}) {
            Court court;
            std::string why;
            if (!court.Open(scratch / "prefs.json", reflection, why)) GTEST_SKIP() << "no offscreen court: " << why;
            const std::vector<WarmDraw> draws = court.renderer().FirstDraws(court.engine());
            auto owned = std::make_unique<ShaderWarmer>(engine::GlApi::Auto, 0, workers);
            ShaderWarmer& warmer = *owned;
            // Time for the first worker to draw the plain surface before the
            // list is out (or not: the count below holds either way).
            std::this_thread::sleep_for(std::chrono::milliseconds(workers > 0 ? 200 : 0));
            warmer.Publish(draws, court.context->api() == engine::GlApi::Desktop, court.renderer().samples());
            std::vector<WarmDraw> here;
            while (const auto d = warmer.Claim()) {
                here.push_back(*d);
                court.renderer().DrawWarm(*d, kWidth, kHeight);
            }
            warmer.AwaitWorkers(std::chrono::seconds(60));
            for (std::size_t i = 0; i < here.size(); ++i)
                for (std::size_t j = i + 1; j < here.size(); ++j) EXPECT_FALSE(here[i] == here[j]);
            if (workers == 0) {
                EXPECT_EQ(here, draws);
            }
            // Every draw was drawn here or by a worker, none twice (the first
            // worker's plain surface counts once, whether or not it found it cached).
            EXPECT_EQ(static_cast<int>(here.size()) + warmer.drawnByWorkers(), static_cast<int>(draws.size()))
                << workers << " workers" << (reflection ? ", reflecting" : "");
            WithinBound(std::chrono::seconds(60), "the warmer's destruction", [&owned] { owned.reset(); });
        }
    }
    std::filesystem::remove_all(scratch);
}

// The warm draws leave no trace in the frames: the state they set, the
// frame's framebuffer they draw into, the quads they queue.
TEST(ShaderWarmer, FramesAfterTheWarmDrawsAreTheFramesDrawnWithout) {
    const auto scratch = ScratchFolder();
    for (const bool reflection : {false, true}) {
        std::vector<unsigned char> pictures[2];
        for (const bool warmDraws : {false, true}) {
            Court court;
            std::string why;
            if (!court.Open(scratch / "prefs.json", reflection, why)) GTEST_SKIP() << "no offscreen court: " << why;
            ShaderWarmer warmer(engine::GlApi::Auto, 0, 0);  // every draw is the frame's own
            court.renderer().Warm(court.engine(), warmDraws ? &warmer : nullptr);
            for (int frame = 0; frame < 40; ++frame) court.engine().Frame(1.0f / 30.0f);
            int width = 0, height = 0;
            ASSERT_TRUE(court.renderer().ReadFrame(pictures[warmDraws], width, height));
            ASSERT_EQ(width, kWidth);
        }
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        std::size_t different = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i)
            if (pictures[0][i] != pictures[1][i]) ++different;
        EXPECT_EQ(different, 0u) << (reflection ? "the floor reflecting" : "no reflection");
    }
    std::filesystem::remove_all(scratch);
}

// Files in Mesa's cache folder (every program linked and every variant
// compiled is written there, by a thread of the driver's), once their count
// has stood still for half a second; -1 when it never does within 20 s.
long CacheFilesWhenStill(const std::filesystem::path& cache) {
    long last = -1;
    int still = 0;
    for (int poll = 0; poll < 200; ++poll) {
        long count = 0;
        if (std::filesystem::exists(cache))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
                if (entry.is_regular_file()) ++count;
        still = count == last ? still + 1 : 0;
        last = count;
        if (still >= 5) return count;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

// Run by the test below in a process of its own, whose Mesa cache is a new
// folder (the driver reads where it is once per process).
TEST(ShaderWarmer, DISABLED_ChildDrawsTheWarmDrawsThenTheFirstFrame) {
    const char* cache = std::getenv("MESA_SHADER_CACHE_DIR");
    ASSERT_NE(cache, nullptr);
    const auto scratch = ScratchFolder();
    for (const bool reflection : {false, true}) {
        Court court;
        std::string why;
        ASSERT_TRUE(court.Open(scratch / "prefs.json", reflection, why)) << why;
        for (const WarmDraw& d : court.renderer().FirstDraws(court.engine())) court.renderer().DrawWarm(d, kWidth, kHeight);
        const long afterWarmDraws = CacheFilesWhenStill(cache);
        ASSERT_GT(afterWarmDraws, 0) << "nothing reached the cache";
        court.renderer().Warm(court.engine());  // the first frame, drawn and not shown
        // The frames found every shader they drew compiled, in its state, by
        // the warm draws, in this context: they compiled nothing, so they
        // wrote nothing. (A state of its own would have its own variant.)
        EXPECT_EQ(CacheFilesWhenStill(cache), afterWarmDraws) << (reflection ? "the floor reflecting" : "no reflection");
        // The next ones draw from the static layer, the movers' mirror images redrawn in a cleared box.
        for (int frame = 0; frame < 4; ++frame) court.engine().Frame(1.0f / 30.0f);
        EXPECT_GT(court.renderer().framesFromLayer(), 0);
        EXPECT_EQ(CacheFilesWhenStill(cache), afterWarmDraws)
            << "frames from the layer" << (reflection ? ", the floor reflecting" : "");
    }
    std::filesystem::remove_all(scratch);
}

TEST(ShaderWarmer, TheWarmDrawsCompileWhatTheFrameDraws) {
    std::string why;
    if (!engine::gl::EglOffscreenContext::Open(engine::GlApi::Auto, why)) GTEST_SKIP() << "no offscreen context: " << why;
    const auto scratch = ScratchFolder();
    const auto cache = scratch / "mesa-cache";
    std::filesystem::create_directories(cache);
    const std::string command = "env -u MESA_SHADER_CACHE_DISABLE -u MESA_GLSL_CACHE_DISABLE MESA_SHADER_CACHE_DIR=" +
                                ShellQuote(cache.string()) + " " + ShellQuote(std::filesystem::read_symlink("/proc/self/exe").string()) +
                                " --gtest_also_run_disabled_tests --gtest_filter=ShaderWarmer.DISABLED_ChildDrawsTheWarmDrawsThenTheFirstFrame"
                                " > " + ShellQuote((scratch / "child.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadFile(scratch / "child.txt");
    std::filesystem::remove_all(scratch);
}

// A game may finish at any moment of its start: before the workers have
// their contexts, while the first one draws, with the list out and nobody
// but the workers drawing from it, or before any list comes.
TEST(ShaderWarmer, AWarmerDestroyedAtAnyMomentStopsItsWorkersAndJoinsThem) {
    const auto scratch = ScratchFolder();
    Court court;
    std::string why;
    if (!court.Open(scratch / "prefs.json", false, why)) GTEST_SKIP() << "no offscreen court: " << why;
    const std::vector<WarmDraw> draws = court.renderer().FirstDraws(court.engine());
    const bool desktop = court.context->api() == engine::GlApi::Desktop;
    struct Case {
        int afterMs;
        bool publish;
    };
    for (const Case c : {Case{0, false}, Case{40, false}, Case{0, true}, Case{150, true}, Case{400, false}}) {
        auto warmer = std::make_unique<ShaderWarmer>(engine::GlApi::Auto, 0, 3);
        if (c.publish) warmer->Publish(draws, desktop, court.renderer().samples());
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
        WithinBound(std::chrono::seconds(60), "destroying the warmer", [&warmer] { warmer.reset(); });
    }
    // Two games' warmers side by side, each drawing its own list.
    auto first = std::make_unique<ShaderWarmer>(engine::GlApi::Auto, 0, 2);
    auto second = std::make_unique<ShaderWarmer>(engine::GlApi::Auto, 0, 2);
    first->Publish(draws, desktop, court.renderer().samples());
    second->Publish({draws.front()}, desktop, court.renderer().samples());
    first->AwaitWorkers(std::chrono::seconds(60));
    second->AwaitWorkers(std::chrono::seconds(60));
    EXPECT_LE(second->drawnByWorkers(), 2);  // its one draw, and perhaps the first worker's plain surface
    WithinBound(std::chrono::seconds(60), "destroying two warmers", [&] {
        first.reset();
        second.reset();
    });
    std::filesystem::remove_all(scratch);
}

TEST(ShaderWarmer, MesaTurnsItsCacheOffAsItReadsItsVariables) {
    struct Case {
        const char* disable;
        const char* glslDisable;
        bool on;
    };
    const Case cases[] = {
        {nullptr, nullptr, true}, {"true", nullptr, false}, {"1", nullptr, false},   {"yes", nullptr, false},
        {"0", nullptr, true},     {"false", nullptr, true}, {"FALSE", nullptr, true}, {"n", nullptr, true},
        {"no", nullptr, true},    {"f", nullptr, true},     {nullptr, "1", false},   {"0", "true", false},
        {"", nullptr, false},  // set, and not one of the words for false
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderWarmer::SharedCacheOn(c.disable, c.glslDisable), c.on)
            << (c.disable ? c.disable : "(unset)") << ", " << (c.glslDisable ? c.glslDisable : "(unset)");
}

TEST(ShaderWarmer, OneCoreGetsNoWorkersAndMoreGetOneFewerThanTheirCoresUpToTheMost) {
    const int cases[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, ShaderWarmer::kMaxWorkers}, {64, ShaderWarmer::kMaxWorkers}};
    for (const auto& c : cases) EXPECT_EQ(ShaderWarmer::WorkersFor(c[0]), c[1]) << c[0] << " cores";
    EXPECT_GE(ShaderWarmer::UsableCores(), 1);
}

}  // namespace
