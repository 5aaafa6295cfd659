/*
 * Ties an engine to an SDL window and carries out its frames. Install builds the object in steps
 * and hooks the GL renderer and the gui into the engine; the destructor undoes those hooks before
 * the objects behind them go. Frame takes events first, settles the screen size, runs the game and
 * swaps, and only then writes screenshots and timings. PumpWhilePaused stands in for Frame during
 * a pause and shares the event pump and quit_ with it.
 */
#include "app/WindowedGame.h"

#if SWISH_HAVE_WINDOW

#include "app/GlBackends.h"
#include "app/WindowRunner.h"
#include "engine/DeferredAudio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/gl/GlRenderer.h"
#include "engine/sdl/ImGuiImmediateGui.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlWindow.h"

#include <fmt/format.h>

#include <ctime>

namespace app {

namespace {

double SecondsSince(WindowedGame::Clock::time_point t) {
    return std::chrono::duration<double>(WindowedGame::Clock::now() - t).count();
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

WindowedGame::WindowedGame(engine::Engine& engine, engine::sdl::SdlWindow& window)
    : engine_(engine), window_(window), pump_(std::make_unique<engine::sdl::SdlEventPump>()),
      started_(Clock::now()) {}

// On failure the half-built game is destroyed on return, so the destructor has to cope with a null
// backends_. The gui comes after the backends because it takes its font file from them.
std::unique_ptr<WindowedGame> WindowedGame::Install(engine::Engine& engine, engine::sdl::SdlWindow& window,
                                                    engine::DeferredAudio* audio, int samples,
                                                    std::string& error) {
    std::unique_ptr<WindowedGame> game(new WindowedGame(engine, window));
    game->backends_ = GlBackends::Install(engine, audio, samples, error);
    if (!game->backends_) {
        error = "cannot draw in this window: " + error;
        return nullptr;
    }
    game->gui_ = std::make_unique<engine::sdl::ImGuiImmediateGui>(window.handle(), window.context(),
                                                                  engine.screenHeight(),
                                                                  game->backends_->firstFontFile());
    // The overlay keeps this raw pointer while gui_ owns the object, which is why the destructor
    // clears the overlay.
    engine::sdl::ImGuiImmediateGui* gui = game->gui_.get();
    game->renderer().SetOverlay([gui] { gui->Draw(); });
    engine.SetGui(gui);
    return game;
}

WindowedGame::~WindowedGame() {
    engine_.SetGui(nullptr);
    if (backends_) renderer().SetOverlay({});
    backends_.reset();  // the renderer goes while the context is current
}

engine::gl::GlRenderer& WindowedGame::renderer() { return backends_->renderer(); }

void WindowedGame::Frame(float dt) {
    const auto begin = Clock::now();
    const double cpuBegin = stats_ ? ProcessCpuSeconds() : 0.0;
    backends_->PollAudio();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_.WindowSize(ww, wh);
    window_.DrawableSize(dw, dh);
    const engine::sdl::PumpResult events = pump_->Pump(engine_.input(), ww, wh, dw, dh);
    if (events.quit) quit_ = true;
    // The sizes are compared as well as the event, because PumpWhilePaused may already have taken
    // the resize event and leaves the engine's size alone; the first Frame after the pause then
    // catches up here.
    if (events.resized || dw != engine_.screenWidth() || dh != engine_.screenHeight()) {
        window_.DrawableSize(dw, dh);
        engine_.SetScreenSize(dw, dh);
        gui_->SetScreenHeight(dh);
    }
    renderer().SetWindowSize(dw, dh);
    gui_->BeginFrame();
    engine_.Frame(dt);
    // Escape quits unless the game used it as its back key.
    if (events.back && !engine_.input().backUsed()) quit_ = true;
    window_.Swap();
    TakeDueScreenshots();
    // The first frame gives only the start-up time. With stats set, later ones append one entry to
    // each list, the interval running from the previous frame's start to this one's: frames
    // starting at 0, 16 and 33 ms leave the intervals 16 and 17.
    if (firstFrame_) {
        const double startup = SecondsSince(started_);
        if (stats_) stats_->startupSeconds = startup;
        // Written at once: the start-up benchmark waits for this line.
        engine_.log().Write(fmt::format("first frame on screen {:.0f} ms after the start", startup * 1e3));
        engine_.log().Flush();
    } else if (stats_) {
        stats_->frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        stats_->frameIntervals.push_back(std::chrono::duration<double>(begin - lastBegin_).count());
        stats_->frameCpuSeconds.push_back(ProcessCpuSeconds() - cpuBegin);
    }
    lastBegin_ = begin;
    firstFrame_ = false;
}

void WindowedGame::PumpWhilePaused() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_.WindowSize(ww, wh);
    window_.DrawableSize(dw, dh);
    engine::Input dropped;  // the clicks and touches of the background go nowhere, the gui's too
    const engine::sdl::PumpResult events = pump_->Pump(dropped, ww, wh, dw, dh, false);
    if (events.quit) quit_ = true;
    if (events.exposed || events.resized) {
        renderer().SetWindowSize(dw, dh);
        if (renderer().PresentLastFrame()) window_.Swap();
    }
}

void WindowedGame::TakeDueScreenshots() {
    for (auto it = shots_.begin(); it != shots_.end();) {
        // The small margin forgives rounding in the game time: at 0.9999995 s a screenshot due at
        // 1 s is taken.
        if (engine_.time().time + 1e-6 >= it->seconds) {
            renderer().Screenshot(it->file);
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app

#endif
