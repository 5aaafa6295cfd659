// The court drawn offscreen, as an embedded game draws it (EGL, no display
// needed), with a desktop OpenGL context and with an OpenGL ES one: the same
// pixels at one sample and at four. The host's read (rows from the top,
// 0xAARRGGBB, opaque) is the screenshot's read turned over, channel for
// channel; the renderer picks its sample count by what it runs on; and the
// surfaces drawn with one shared vertex stage look as they do linked whole.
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
#include "engine/gl/GlShader.h"
#include "engine/null/ScriptedGui.h"
#include "presentation/PlanarReflection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Drawn {
    std::string description;  // the renderer's, for the log
    bool separateStages = false;  // whether the context could draw with them
    std::vector<std::uint32_t> argb;
    std::vector<unsigned char> rgba;  // the screenshot's read: rows from the bottom
};

// Opens a context of `api`, plays the court for 1.6 s of game time (the
// ball waiting on its spot), the floor mirroring the court when `reflection`,
// and reads the last frame both ways. Empty description when that kind of
// context is not to be had.
Drawn DrawCourt(engine::GlApi api, int samples, const std::filesystem::path& scratch, std::string& why,
                bool reflection = false) {
    Drawn drawn;
    auto context = engine::gl::EglOffscreenContext::Open(api, why);
    if (!context) return drawn;
    EXPECT_EQ(context->api(), api);
    app::AppOptions options;
    options.screen = {kWidth, kHeight};
    options.seed = 9;
    options.prefsPath = (scratch / (std::string(engine::NameOf(api)) + std::to_string(samples) + ".json")).string();
    auto session = app::GameSession::Start(options, engine::MakeVirtualClock(1.7e9), why);
    if (!session) return drawn;
    engine::Engine& engine = session->engine();
    engine::ScriptedGui gui(engine);
    engine.SetGui(&gui);
    auto backends = app::GlBackends::Install(engine, nullptr, samples, why);
    if (!backends) return drawn;
    backends->renderer().SetPresent(false);
    drawn.separateStages = engine::gl::GlShader::HasSeparableStages();
    engine.StartUp();
    if (reflection) {
        backends->renderer().SetReflectionTest([](const engine::GameObject& o) {
            const auto* mirror = o.GetComponent<PlanarReflection>();
            return mirror && mirror->isActiveAndEnabled();
        });
        engine::GameObject* floor = engine.scene().Find("MAIN_GROUND_01");
        EXPECT_NE(floor, nullptr);
        if (floor) floor->AddComponent<PlanarReflection>();
    }
    for (int frame = 0; frame < 48; ++frame) engine.Frame(1.0f / 30.0f);
    int width = 0, height = 0;
    // Too small an array is refused, with the size said.
    std::uint32_t tooFew[4];
    EXPECT_FALSE(backends->renderer().ReadFrameArgb(tooFew, 4, width, height));
    EXPECT_EQ(width, kWidth);
    drawn.argb.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    EXPECT_TRUE(backends->renderer().ReadFrameArgb(drawn.argb.data(), drawn.argb.size(), width, height));
    EXPECT_EQ(height, kHeight);
    EXPECT_TRUE(backends->renderer().ReadFrame(drawn.rgba, width, height));
    drawn.description = backends->renderer().description();
    backends.reset();  // the renderer goes while its context is current
    engine.SetGui(nullptr);
    return drawn;
}

TEST(OffscreenPicture, DesktopGlAndGlEsDrawTheSamePixelsAndTheHostReadsThemTopDown) {
    const auto scratch = ScratchFolder();
    for (const int samples : {1, 4}) {
        std::string why;
        const Drawn desktop = DrawCourt(engine::GlApi::Desktop, samples, scratch, why);
        if (desktop.description.empty()) GTEST_SKIP() << "no desktop OpenGL offscreen: " << why;
        const Drawn es = DrawCourt(engine::GlApi::Es, samples, scratch, why);
        ASSERT_FALSE(es.description.empty()) << "desktop OpenGL but no OpenGL ES offscreen: " << why;
        EXPECT_EQ(es.description.find("OpenGL ES"), 0u) << es.description;
        EXPECT_NE(desktop.description.find(std::to_string(samples) + " sample"), std::string::npos)
            << desktop.description;

        ASSERT_EQ(desktop.argb.size(), es.argb.size());
        std::size_t different = 0, bright = 0;
        for (std::size_t i = 0; i < desktop.argb.size(); ++i) {
            if (desktop.argb[i] != es.argb[i]) ++different;
            const std::uint32_t p = desktop.argb[i];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 60) ++bright;
        }
        EXPECT_EQ(different, 0u) << samples << " samples per pixel";
        EXPECT_GT(bright, desktop.argb.size() / 4) << "the court's wall and floor are missing";

        // Row y from the top is GL's row height-1-y; R, G, B in bits 16, 8, 0; alpha 0xFF.
        std::size_t mismatched = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* c = &desktop.rgba[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4];
                const std::uint32_t want = 0xFF000000u | (std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2];
                if (desktop.argb[static_cast<std::size_t>(y) * kWidth + x] != want) ++mismatched;
            }
        EXPECT_EQ(mismatched, 0u) << samples << " samples per pixel";
    }
    std::filesystem::remove_all(scratch);
}

// Every surface, in the mirrored pass too, and the net's taper in the
// vertex stage, on both kinds of context.
TEST(OffscreenPicture, SeparateShaderStagesDrawWhatWholeProgramsDraw) {
    const auto scratch = ScratchFolder();
    for (const engine::GlApi api : {engine::GlApi::Desktop, engine::GlApi::Es}) {
        for (const bool reflection : {false, true}) {
            std::string why;
            const Drawn separate = DrawCourt(api, 1, scratch, why, reflection);
            if (separate.description.empty()) GTEST_SKIP() << "no offscreen context: " << why;
            if (!separate.separateStages) GTEST_SKIP() << separate.description << " has no separate shader stages";
            engine::gl::GlShader::AllowSeparableStages(false);
            const Drawn whole = DrawCourt(api, 1, scratch, why, reflection);
            engine::gl::GlShader::AllowSeparableStages(true);
            ASSERT_FALSE(whole.description.empty()) << why;
            EXPECT_FALSE(whole.separateStages);
            ASSERT_EQ(separate.argb.size(), whole.argb.size());
            std::size_t different = 0;
            for (std::size_t i = 0; i < separate.argb.size(); ++i)
                if (separate.argb[i] != whole.argb[i]) ++different;
            EXPECT_EQ(different, 0u) << separate.description << (reflection ? ", the floor reflecting" : "");
        }
    }
    std::filesystem::remove_all(scratch);
}

struct SampleCase {
    const char* renderer;
    int wanted;
    int maxSamples;
    int chosen;
};

TEST(OffscreenPicture, TheSampleCountFollowsTheRendererUnlessAsked) {
    const SampleCase cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0, 4, 1},
        {"softpipe", 0, 4, 1},
        {"Google SwiftShader", 0, 4, 1},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 0, 8, 4},
        {"Mali-G78", 0, 4, 4},
        {"Adreno (TM) 640", 0, 2, 2},           // a GPU offering fewer gets what it has
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 4, 4},  // asked for: --msaa
        {"Mali-G78", 1, 4, 1},
        {"Mali-G78", 16, 8, 8},
        {nullptr, 0, 1, 1},  // no multisampling at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::gl::GlRenderer::ChooseSamples(c.renderer, c.wanted, c.maxSamples), c.chosen)
            << (c.renderer ? c.renderer : "(none)") << " asked " << c.wanted;
}

// A shown pixel p shows the drawn point centre + (p - centre - shift) / zoom:
// the part of a 200x400 frame the picture shows, held inside the frame.
TEST(OffscreenPicture, AZoomedPictureShowsThePartOfTheFrameAboutItsCentre) {
    struct Case {
        const char* name;
        float zoom;
        engine::Vec2 shift;
        int source[4];
    };
    const Case cases[] = {
        {"none", 1.0f, {0, 0}, {0, 0, 200, 400}},
        {"twice", 2.0f, {0, 0}, {50, 100, 150, 300}},
        {"risen", 1.25f, {0, 10}, {20, 32, 180, 352}},
        {"risen past the bottom edge", 1.25f, {0, 100}, {20, 0, 180, 320}},
        {"moved left past the right edge", 1.25f, {-30, 0}, {40, 40, 200, 360}},
        {"shrunk: never less than the frame", 0.5f, {0, 0}, {0, 0, 200, 400}},
        {"moved unzoomed: nothing past the frame", 1.0f, {0, 10}, {0, 0, 200, 400}},
    };
    for (const Case& c : cases) {
        int source[4] = {-1, -1, -1, -1};
        engine::gl::GlRenderer::ZoomedSource(200, 400, c.zoom, c.shift, source);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(source[i], c.source[i]) << c.name << ", corner value " << i;
    }
}

}  // namespace
