/*
 * Plays short scripts through app::ScenarioRunner on a live engine and checks what game code sees
 * of them, frame by frame. Each test first puts probes, balls or buttons into the scene, then
 * hands script text to run(), which parses it, plays it to the end and leaves the frame count and
 * any failing line in members of the fixture. The probes record input and host messages while
 * frames tick, so the tests compare recordings after the run. Objects have to exist before run()
 * is called, because it returns only when the script is over.
 */
#include "app/ScenarioRunner.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/HostMessageReceiver.h"
#include "engine/HostMessageRouter.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What game code saw of the pointer in each frame tick.
struct PointerFrame {
    // down and up mark the single frame of the change, while held stays true between them: a
    // press, a move and a release with one frame after each give down, then held without down,
    // then up.
    bool down, held, up;
    engine::Vec2 at;
    int touches;
};

class PointerProbe : public engine::Behaviour<PointerProbe> {
public:
    // Gains one entry per Update, so index 0 is the first frame after the probe was made and the
    // size equals the frames run since then.
    std::vector<PointerFrame> frames;

protected:
    void Update() override {
        const engine::Input& in = ctx().input();
        frames.push_back({in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0),
                          in.mousePosition(), in.touchCount()});
    }
};

// Listens under its object's name, so a script reaches it by that name. Unregistering on
// destruction keeps the router from holding a pointer to a component that is gone.
class MessageProbe : public engine::Behaviour<MessageProbe>, public engine::HostMessageReceiver {
public:
    std::vector<std::string> received;  // "method(arg)"
    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override {
        // A host line without an argument is recorded as "gameResume()", the same as one with an
        // empty argument.
        received.push_back(std::string(method) + "(" + arg + ")");
        return true;
    }

protected:
    void Awake() override { ctx().host().Register(gameObject().name(), this); }
    void OnDestroy() override { ctx().host().Unregister(this); }
};

class ScenarioRunnerTest : public EngineFixture {
protected:
    // Runs `text` as a script; the failing line, if any, lands in `error`.
    bool run(const std::string& text, app::ScenarioOptions options = {}) {
        app::ScenarioScript script;
        app::ScriptError parseError;
        // A fatal ASSERT needs a void function, so a parse failure is only recorded here and the
        // runner still gets whatever the script holds.
        EXPECT_TRUE(app::ScenarioScript::Parse(text, script, parseError)) << parseError.message;
        // Has to happen before options is moved into the runner. Tests that expect default
        // delivery name their probe "Receiver" to match.
        if (options.hostReceiver.empty()) options.hostReceiver = "Receiver";
        // Every call gets a new runner on the same engine: the frame count starts again at zero,
        // but the scene and its objects carry over between calls in one test.
        app::ScenarioRunner runner(engine(), std::move(options));
        const bool ok = runner.Run(script, error);
        // Copied on failure too, so a test can tell how far a script came before its bad line.
        framesRun = runner.framesRun();
        return ok;
    }

    PointerProbe& pointerProbe() { return std::get<1>(make<PointerProbe>("Probe")); }

    app::ScriptError error;
    long framesRun = 0;
};

TEST_F(ScenarioRunnerTest, TimePassesOnlyWhereALineSaysSo) {
    struct Case {
        const char* script;
        long frames;  // at the default 60 frames per second
    };
    // Waits turn into frames at 60 per second: 0.5 s gives 30, and the last case gives 2 + 0.05 *
    // 60 = 5. The fifth case strings together four actions that must all succeed without using a
    // frame.
    const Case cases[] = {
        {R"({"wait": 0})", 0},
        {R"({"wait": 0.5})", 30},
        {R"({"wait": 1})", 60},
        {R"({"frames": 7})", 7},
        {"{\"host\": \"x\"}\n{\"press\": [1, 1]}\n{\"device_clock\": \"+60\"}\n{\"imgui\": \"A\"}", 0},
        {"{\"frames\": 2}\n{\"wait\": 0.05}", 5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run(c.script)) << c.script;
        EXPECT_EQ(framesRun, c.frames) << c.script;
    }
}

TEST_F(ScenarioRunnerTest, ALimitCutsALineShortAndOutlastsTheScript) {
    struct Case {
        const char* script;
        std::optional<long> frameLimit;
        std::optional<double> secondsLimit;
        long frames;
    };
    // In order: a 600-frame wait cut to 5, a 2-frame script carried on to 10, an empty script
    // running for 0.5 * 60 = 30 frames, and a swipe stopped in the middle of its gesture. Reaching
    // a limit counts as success, so run() returns true in each case.
    const Case cases[] = {
        {R"({"wait": 10})", 5, std::nullopt, 5},
        {R"({"frames": 2})", 10, std::nullopt, 10},
        {"", std::nullopt, 0.5, 30},
        {R"({"swipe": {"from": [0, 0], "to": [0, 100], "seconds": 1}})", 3, std::nullopt, 3},
    };
    for (const auto& c : cases) {
        app::ScenarioOptions options;
        options.frameLimit = c.frameLimit;
        options.secondsLimit = c.secondsLimit;
        ASSERT_TRUE(run(c.script, options)) << c.script;
        EXPECT_EQ(framesRun, c.frames) << c.script;
    }
}

TEST_F(ScenarioRunnerTest, HostLinesGoToTheGameReceiverUnlessTheyNameAnother) {
    auto [receiver, game] = make<MessageProbe>("Receiver");
    auto [otherObject, other] = make<MessageProbe>("Other");
    ASSERT_TRUE(run("{\"host\": \"setGem\", \"arg\": \"250\"}\n"
                    "{\"host\": \"gameResume\", \"to\": \"Other\"}\n"
                    "{\"frames\": 1}"));
    // Comparing the whole list also rules out a second delivery, or one that reached both probes.
    EXPECT_EQ(game.received, std::vector<std::string>{"setGem(250)"});
    EXPECT_EQ(other.received, std::vector<std::string>{"gameResume()"});
}

TEST_F(ScenarioRunnerTest, PointerLinesTakeEffectInTheNextFrame) {
    PointerProbe& probe = pointerProbe();
    // One frame follows each pointer line, so entry i of the probe shows the effect of the i-th
    // pointer line alone.
    ASSERT_TRUE(run("{\"press\": [10, 20]}\n{\"frames\": 1}\n"
                    "{\"move\": [30, 40]}\n{\"frames\": 1}\n"
                    "{\"release\": true}\n{\"frames\": 1}"));
    ASSERT_EQ(probe.frames.size(), 3u);
    EXPECT_TRUE(probe.frames[0].down);
    EXPECT_EQ(probe.frames[0].at, engine::Vec2(10, 20));
    EXPECT_TRUE(probe.frames[1].held);
    EXPECT_FALSE(probe.frames[1].down);
    EXPECT_EQ(probe.frames[1].at, engine::Vec2(30, 40));
    EXPECT_TRUE(probe.frames[2].up);
}

TEST_F(ScenarioRunnerTest, TouchLinesListTheTouchInTheNextFrame) {
    PointerProbe& probe = pointerProbe();
    // An ended touch is still listed in the frame that reports its end and is gone in the one
    // after, hence two frames at the close: the counts run 1, 1, 0.
    ASSERT_TRUE(run("{\"touch\": \"began\", \"at\": [5, 6]}\n{\"frames\": 1}\n"
                    "{\"touch\": \"ended\", \"at\": [5, 6]}\n{\"frames\": 2}"));
    ASSERT_EQ(probe.frames.size(), 3u);
    EXPECT_EQ(probe.frames[0].touches, 1);
    EXPECT_EQ(probe.frames[1].touches, 1);
    EXPECT_EQ(probe.frames[2].touches, 0);
}

TEST_F(ScenarioRunnerTest, ASwipePressesMovesOneStepPerFrameAndReleases) {
    PointerProbe& probe = pointerProbe();
    // 0.1 s at 60 frames per second: six steps of 50 px.
    ASSERT_TRUE(run(R"({"swipe": {"from": [100, 100], "to": [100, 400], "seconds": 0.1}})"));
    // One frame for the press, six for the moves and one for the release.
    ASSERT_EQ(probe.frames.size(), 8u);
    EXPECT_TRUE(probe.frames[0].down);
    EXPECT_EQ(probe.frames[0].at, engine::Vec2(100, 100));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(probe.frames[k].held) << k;
        // Step 1 lands on y = 150 and step 6 on 400, so the release in frame 7 happens at the end
        // point without a further move.
        EXPECT_NEAR(probe.frames[k].at.y, 100.0f + 50.0f * static_cast<float>(k), 1e-3f) << k;
    }
    EXPECT_TRUE(probe.frames[7].up);
    EXPECT_EQ(probe.frames[7].at, engine::Vec2(100, 400));
}

// Adds a tagged camera and a way to make balls. Expected pointer positions come from this camera's
// own projection, so the tests hold no screen pixels that depend on the view size.
class ScenarioRunnerBallTest : public ScenarioRunnerTest {
protected:
    ScenarioRunnerBallTest() {
        auto [cam, camera] = make<engine::Camera>("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 1, -6});
        camera_ = &camera;
    }
    // Every ball has the same name and tag, so only the order of the calls decides which one is
    // the newest.
    engine::GameObject& ball(engine::Vec3 at) {
        auto& b = scene().CreateObject("Ball");
        b.SetTag("Ball");
        b.transform().SetPosition(at);
        return b;
    }
    engine::Vec2 onScreen(engine::Vec3 world) const {
        engine::Vec3 p = camera_->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Camera* camera_;
};

TEST_F(ScenarioRunnerBallTest, SwipeBallStartsAtTheNewestBallHoldsThenMovesAlongTheAngle) {
    ball({-1, 1, 0});
    // Made second, and away from the first ball, so the start point shows which of the two the
    // swipe picked.
    ball({0.5f, 0.8f, 0});
    PointerProbe& probe = pointerProbe();
    // 0.05 s hold = 3 frames, 0.05 s move = 3 steps.
    ASSERT_TRUE(run(
        R"({"swipe_ball": {"angle": 0, "length": 300, "seconds": 0.05, "offset": [10, -20], "hold": 0.05}})"));
    // The offset is in screen pixels and is added after the projection, not to the world position.
    const engine::Vec2 start = onScreen({0.5f, 0.8f, 0}) + engine::Vec2{10, -20};
    ASSERT_EQ(probe.frames.size(), 1u + 3u + 3u + 1u);
    EXPECT_TRUE(probe.frames[0].down);
    EXPECT_NEAR(probe.frames[0].at.x, start.x, 1e-2f);
    EXPECT_NEAR(probe.frames[0].at.y, start.y, 1e-2f);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(probe.frames[k].at, probe.frames[0].at) << "hold frame " << k;
    // Angle 0 points along +x, so the whole 300 px go into x and y stays at the start.
    EXPECT_NEAR(probe.frames[7].at.x, start.x + 300.0f, 1e-2f);
    EXPECT_NEAR(probe.frames[7].at.y, start.y, 1e-2f);
    EXPECT_TRUE(probe.frames[7].up);
}

TEST_F(ScenarioRunnerBallTest, NinetyDegreesIsStraightUp) {
    ball({0, 1, 0});
    PointerProbe& probe = pointerProbe();
    ASSERT_TRUE(run(R"({"swipe_ball": {"angle": 90, "length": 600, "seconds": 0.05}})"));
    ASSERT_FALSE(probe.frames.empty());
    const PointerFrame& last = probe.frames.back();
    // The cosine of 90 degrees is not exactly zero in floating point, so x may drift by a tiny
    // amount over 600 px.
    EXPECT_NEAR(last.at.x, probe.frames[0].at.x, 1e-2f);
    EXPECT_NEAR(last.at.y, probe.frames[0].at.y + 600.0f, 1e-2f);
}

TEST_F(ScenarioRunnerBallTest, SwipeBallWithoutABallStopsAtItsLine) {
    auto& hidden = ball({0, 1, 0});
    // An inactive ball must count as no ball, although it still carries the tag.
    hidden.SetActive(false);
    EXPECT_FALSE(run("{\"frames\": 1}\n{\"swipe_ball\": {\"angle\": 90, \"length\": 600, \"seconds\": 0.1}}\n"
                     "{\"frames\": 5}"));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.message.find("\"Ball\""), std::string::npos) << error.message;
    // Only the first line's frame has run: the failing swipe adds none and the line after it is
    // never reached.
    EXPECT_EQ(framesRun, 1);
}

class ScenarioRunnerClickTest : public ScenarioRunnerTest {
protected:
    ScenarioRunnerClickTest() {
        auto [canvas, c] = make<engine::Canvas>("Canvas");
        auto& button = scene().CreateObject("btGo", &canvas);
        button.AddComponent<engine::RectTransform>(engine::Vec2{200, 100}, engine::Vec2{0.25f, 0.75f});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.Add([this] { ++clicks; });
        // A script may click on its very first line, with no frame before it, so the new
        // components are woken here.
        scene().FlushAwake();
    }
    int clicks = 0;
};

TEST_F(ScenarioRunnerClickTest, ClickPressesAndReleasesOverTheButton) {
    ASSERT_TRUE(run(R"({"click": "btGo"})"));
    EXPECT_EQ(clicks, 1);
    // A click takes time, unlike a bare press line: one frame for the press and one for the
    // release.
    EXPECT_EQ(framesRun, 2);
}

TEST_F(ScenarioRunnerClickTest, ClickOnAnythingButAnActiveButtonStopsAtItsLine) {
    // Switches off the parent only; the button's own flag is untouched, yet it must count as
    // inactive.
    scene().Find("Canvas")->SetActive(false);
    EXPECT_FALSE(run("{\"click\": \"btGo\"}"));
    EXPECT_EQ(error.line, 1);
    scene().CreateObject("plain");
    EXPECT_FALSE(run("{\"frames\": 1}\n{\"click\": \"plain\"}"));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.message.find("not a button"), std::string::npos) << error.message;
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScenarioRunnerTest, ImguiLinesArmTheButtonOfThatLabel) {
    std::vector<std::string> pressed;
    app::ScenarioOptions options;
    options.pressImguiButton = [&](const std::string& label) { pressed.push_back(label); };
    ASSERT_TRUE(run("{\"imgui\": \"Start Game\"}\n{\"imgui\": \"Quit\"}", options));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Start Game", "Quit"}));
}

TEST_F(ScenarioRunnerTest, DeviceClockJumpsWithoutGameTime) {
    const double before = engine().clock().NowSeconds();
    ASSERT_TRUE(run(R"({"device_clock": "+3600"})"));
    // Holds only if the fixture's clock stands still between the two readings, since the
    // comparison allows a few rounding units at most.
    EXPECT_DOUBLE_EQ(engine().clock().NowSeconds(), before + 3600.0);
    EXPECT_DOUBLE_EQ(now(), 0.0);
}

}  // namespace
