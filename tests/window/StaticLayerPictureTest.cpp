// The court, and the arcade with its reflecting floor, drawn offscreen frame
// by frame with the layer of meshes that stood still and without it: every
// frame has the same pixels, while the ball waits, flies (its mirror image
// in the arcade's floor too), scores and the camera moves to the next ball,
// and at one sample and at four (OpenGL ES, and a reflecting floor, draw
// every multisampled frame whole). The court's frames on the layer are drawn
// again only where they differ from the last one (the layer too, where a
// mesh left or joined it), and are compared with frames on the layer drawn
// whole too. Without the layer's copies (and the
// frames drawn in part) in use the comparison would prove nothing, so most
// frames must have started from the layer, and most of the court's at one
// sample been drawn in part.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/GlBackends.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/SwishProcess.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/GlRenderer.h"
#include "engine/null/ScriptedGui.h"
#include "scenes/ArcadeScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Session {
    const char* scene;
    std::string script;
};

const Session kCourt{"court", R"({"wait": 1.5}
{"swipe_ball": {"angle": 90, "length": 233, "seconds": 0.2}}
{"wait": 3}
{"swipe_ball": {"angle": 70, "length": 120, "seconds": 0.25}}
{"wait": 2}
)"};

Session Arcade() {
    const float flick = 20.0f / (scenes::ArcadeScene::kLayout.axisScale * 50.0f) * static_cast<float>(kHeight);
    const std::string throwUp = "{\"flick\": {\"dx\": 0, \"dy\": " + std::to_string(flick) + ", \"seconds\": 0.1}}\n";
    return {"arcade", "{\"wait\": 0.2}\n{\"imgui\": \"Start\"}\n{\"wait\": 0.15}\n{\"imgui\": \"Play\"}\n"
                      "{\"wait\": 0.15}\n{\"imgui\": \"TaptoStart\"}\n{\"wait\": 0.5}\n" +
                          throwUp + "{\"wait\": 1.5}\n" + throwUp + "{\"wait\": 1}\n"};
}

struct Played {
    std::vector<std::uint64_t> frames;  // a hash of each frame's pixels
    long fromLayer = 0;
    long inPart = 0;
    long repaired = 0;  // layers drawn again only where they changed
};

// How the frames are drawn.
enum class Drawing { Whole, OnLayer, InPart };

std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

Played Play(const Session& session, engine::GlApi api, int samples, Drawing drawing,
            const std::filesystem::path& scratch, std::string& why) {
    const bool layer = drawing != Drawing::Whole;
    Played played;
    auto context = engine::gl::EglOffscreenContext::Open(api, why);
    if (!context) return played;
    app::AppOptions options;
    options.screen = {kWidth, kHeight};
    options.seed = 3;
    options.game.scene = session.scene;
    options.prefsPath =
        (scratch / ("prefs" + std::to_string(samples) + "-" + std::to_string(static_cast<int>(drawing)) + ".json")).string();
    auto game = app::GameSession::Start(options, engine::MakeVirtualClock(1.7e9), why);
    if (!game) return played;
    engine::Engine& engine = game->engine();
    engine::ScriptedGui gui(engine);
    engine.SetGui(&gui);
    auto backends = app::GlBackends::Install(engine, nullptr, samples, why);
    if (!backends) return played;
    engine::gl::GlRenderer& renderer = backends->renderer();
    renderer.SetPresent(false);
    renderer.SetStaticLayer(layer);
    renderer.SetDamageTracking(drawing == Drawing::InPart);
    engine.StartUp();

    const auto path = scratch / "session.jsonl";
    std::ofstream(path) << session.script;
    app::ScenarioScript script;
    app::ScriptError error;
    EXPECT_TRUE(app::ScenarioScript::Load(path.string(), script, error)) << error.Describe("script");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    app::ScenarioOptions run;
    run.hostReceiver = "OrvaneFunctionCaller";
    run.drawing = true;
    run.pressImguiButton = [&gui](const std::string& label) { gui.Press(label); };
    run.runFrame = [&](float dt) {
        engine.Frame(dt);
        int width = 0, height = 0;
        EXPECT_TRUE(renderer.ReadFrameArgb(pixels.data(), pixels.size(), width, height));
        played.frames.push_back(Hash(pixels));
    };
    app::ScenarioRunner runner(engine, std::move(run));
    EXPECT_TRUE(runner.Run(script, error)) << error.Describe("script");
    played.fromLayer = renderer.framesFromLayer();
    played.inPart = renderer.framesInPart();
    played.repaired = renderer.layersRepaired();
    backends.reset();  // the renderer goes while its context is current
    engine.SetGui(nullptr);
    return played;
}

TEST(StaticLayerPicture, FramesBuiltOnTheLayerHaveThePixelsOfFramesDrawnWhole) {
    const auto scratch = ScratchFolder();
    for (const Session& session : {kCourt, Arcade()}) {
        for (const engine::GlApi api : {engine::GlApi::Desktop, engine::GlApi::Es})
            for (const int samples : {1, 4}) {
                std::string why;
                const std::string run = std::string(session.scene) + ", " + std::string(engine::NameOf(api)) + ", " +
                                        std::to_string(samples) + " samples";
                // OpenGL ES cannot copy into a multisampled frame, and a reflection's
                // edge is not redrawn exactly in one: no layer there.
                const bool arcade = std::string(session.scene) == "arcade";
                if (samples > 1 && (api == engine::GlApi::Es || arcade)) {
                    const Played layered = Play(session, api, samples, Drawing::InPart, scratch, why);
                    if (layered.frames.empty()) GTEST_SKIP() << "no offscreen OpenGL: " << why;
                    EXPECT_EQ(layered.fromLayer, 0) << run;
                    EXPECT_EQ(layered.inPart, 0) << run;
                    continue;
                }
                const Played whole = Play(session, api, samples, Drawing::Whole, scratch, why);
                if (whole.frames.empty()) GTEST_SKIP() << "no offscreen OpenGL: " << why;
                EXPECT_EQ(whole.fromLayer, 0) << run;
                EXPECT_EQ(whole.inPart, 0) << run;
                // Frames in part only at one sample (a scissored multisampled edge
                // is not drawn exactly) and without a reflection (the movers'
                // images can fall anywhere on the floor).
                const bool inPart = samples == 1 && !arcade;
                for (const Drawing drawing : {Drawing::OnLayer, Drawing::InPart}) {
                    const std::string how = run + (drawing == Drawing::InPart ? ", in part" : ", on the layer");
                    const Played layered = Play(session, api, samples, drawing, scratch, why);
                    ASSERT_EQ(layered.frames.size(), whole.frames.size()) << how;
                    EXPECT_GT(layered.fromLayer, static_cast<long>(layered.frames.size()) / 2) << how;
                    if (drawing == Drawing::InPart && inPart) {
                        EXPECT_GT(layered.inPart, static_cast<long>(layered.frames.size()) / 2) << how;
                        EXPECT_GE(layered.repaired, 2) << how;  // the thrown balls taken out
                    } else {
                        EXPECT_EQ(layered.inPart, 0) << how;
                        EXPECT_EQ(layered.repaired, 0) << how;
                    }
                    for (std::size_t i = 0; i < whole.frames.size(); ++i)
                        if (layered.frames[i] != whole.frames[i]) {
                            ADD_FAILURE() << how << ": frame " << i << " of " << whole.frames.size() << " differs";
                            break;
                        }
                }
            }
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
