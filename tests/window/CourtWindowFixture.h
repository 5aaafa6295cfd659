#pragma once
// The court scene running in-process in a real window with the GL renderer,
// at the default 540x960 unless a test sets window_config_ first. Needs a
// display (CI runs under xvfb-run with Mesa's software renderer); without
// one every test skips. Frames run at the fixed frame time, so what is on
// screen follows the model exactly.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/gl/GlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfGlyphSource.h"
#include "app/SwishProcess.h"
#include "window/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

inline bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The kind of GL context the picture tests draw with: SWISH_TEST_GL=es or
// desktop (CI runs them under both), else the run's automatic choice.
inline engine::GlApi TestGlApi() {
    const char* asked = std::getenv("SWISH_TEST_GL");
    const std::string kind = asked ? asked : "";
    return kind == "es" ? engine::GlApi::Es : kind == "desktop" ? engine::GlApi::Desktop : engine::GlApi::Auto;
}

// The window's renderer, drawing only while `drawing` is set. What the renderer keeps from one
// frame to the next (the layer of meshes that stood still) never changes a picture, so the last
// frame of a run is the same whether or not the frames before it were drawn; skipping them spares
// the software renderer most of a test's frames.
class DrawWhenAsked : public engine::RenderBackend {
public:
    explicit DrawWhenAsked(std::unique_ptr<engine::gl::GlRenderer> gl) : gl_(std::move(gl)) {}
    void Render(engine::Engine& engine) override {
        if (drawing) gl_->Render(engine);
    }
    bool Screenshot(const std::string& path) override { return gl_->Screenshot(path); }
    bool drawing = true;

private:
    std::unique_ptr<engine::gl::GlRenderer> gl_;
};

class CourtWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
        scratch_ = ScratchFolder();
        engine::sdl::WindowConfig config = window_config_;
        config.vsync = false;
        config.api = TestGlApi();
        std::string why;
        window_ = engine::sdl::SdlWindow::Open(config, why);
        // A kind asked for by name must be had: CI's run for it would otherwise pass on skips.
        if (!window_ && config.api != engine::GlApi::Auto) FAIL() << why;
        if (!window_) GTEST_SKIP() << why;
        app::AppOptions options;
        window_->DrawableSize(options.screen.width, options.screen.height);
        options.prefsPath = (scratch_ / "prefs.json").string();
        options.seed = 11;
        Configure(options);
        session_ = app::GameSession::Start(options, engine::MakeVirtualClock(1.7e9), why);
        ASSERT_TRUE(session_) << why;
        glyphs_ = std::make_unique<engine::sdl::TtfGlyphSource>([](std::string_view) {});
        auto renderer = std::make_unique<engine::gl::GlRenderer>(*glyphs_);
        ASSERT_TRUE(renderer->Init(0, why)) << why;
        if (config.api == engine::GlApi::Es) {
            ASSERT_EQ(renderer->description().rfind("OpenGL ES", 0), 0u) << renderer->description();
        }
        if (config.api == engine::GlApi::Desktop) {
            ASSERT_EQ(renderer->description().find("OpenGL ES"), std::string::npos);
        }
        renderer_ = renderer.get();
        auto drawn = std::make_unique<DrawWhenAsked>(std::move(renderer));
        draw_ = drawn.get();
        engine().SetRenderer(std::move(drawn));
    }

    // A fixture that needs other settings (variant, framework) changes them here.
    virtual void Configure(app::AppOptions&) {}

    void TearDown() override {
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
    }

    engine::Engine& engine() { return session_->engine(); }

    // Plays `seconds` of frames and draws the last one.
    void Run(double seconds) {
        const long frames = std::lround(std::ceil(seconds / engine().FixedFrameTime() - 1e-6));
        for (long i = 0; i < frames; ++i) {
            draw_->drawing = i == frames - 1;
            engine().Frame(engine().FixedFrameTime());
        }
        draw_->drawing = true;
    }

    // Plays script lines (JSON Lines) as the scenario runner does.
    void Play(const std::string& lines) {
        const auto path = scratch_ / "script.jsonl";
        std::ofstream(path) << lines;
        app::ScenarioScript script;
        app::ScriptError error;
        ASSERT_TRUE(app::ScenarioScript::Load(path.string(), script, error)) << error.Describe("script");
        app::ScenarioOptions run;
        run.hostReceiver = "OrvaneFunctionCaller";
        run.drawing = true;
        app::ScenarioRunner runner(engine(), std::move(run));
        ASSERT_TRUE(runner.Run(script, error)) << error.Describe("script");
    }

    // Draws the current state again (no game time passes) and reads it back.
    Picture Redraw(const std::string& name) {
        renderer_->Render(engine());
        return Shot(name);
    }

    Picture Shot(const std::string& name) {
        const auto path = scratch_ / (name + ".png");
        EXPECT_TRUE(renderer_->Screenshot(path.string()));
        Picture p = Picture::Load(path.string());
        EXPECT_EQ(p.width(), engine().screenWidth());
        EXPECT_EQ(p.height(), engine().screenHeight());
        return p;
    }

    engine::Rect ScreenRectOf(const char* name) {
        engine::GameObject* o = engine().scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rt ? rt->ScreenRect() : engine::Rect{};
    }

    engine::sdl::WindowConfig window_config_;
    std::filesystem::path scratch_;
    // Declared in this order so the session (and the renderer in it) goes
    // first, while the window's GL context still exists.
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    std::unique_ptr<engine::sdl::TtfGlyphSource> glyphs_;
    std::unique_ptr<app::GameSession> session_;
    engine::gl::GlRenderer* renderer_ = nullptr;
    DrawWhenAsked* draw_ = nullptr;
};
