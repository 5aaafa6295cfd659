/*
 * Runs the drop test scene in a test engine and judges it by the trace events and log lines it
 * leaves. The fixture installs a scripted gui and builds the scene; tests then advance time and
 * search the trace by object name. Balls come from the scene's start, a host message or the
 * immediate button, and the last tests compare those routes.
 */
#include "scenes/DropTestScene.h"

#include "engine/HostMessageRouter.h"
#include "engine/ImmediateGui.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Presses the button with one label in the next pass, as the scenario's
// imgui line does.
class OneShotGui : public engine::ImmediateGui {
public:
    // The label to press; cleared by the press, so one arming gives one press however many passes
    // follow.
    std::string armed;
    bool Button(const engine::Rect&, std::string_view label) override {
        if (label != armed) return false;
        armed.clear();
        return true;
    }
    void Label(const engine::Rect&, std::string_view) override {}
};

class DropTestSceneTest : public EngineFixture {
protected:
    DropTestSceneTest() {
        engine().SetGui(&gui);
        scenes::DropTestScene::Build(engine(), settings);
    }

    // Index in the trace of the first event `ev` between `a` and `b` (either
    // side), or nullopt.
    std::optional<std::size_t> pairEvent(const std::string& ev, const std::string& a, const std::string& b) {
        auto lines = traceLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& j = lines[i];
            if (j.value("ev", "") != ev) continue;
            const std::string o = j.value("object", ""), other = j.value("other", "");
            // A trace line may name the pair either way round, so both orders count as a match.
            if ((o == a && other == b) || (o == b && other == a)) return i;
        }
        return std::nullopt;
    }
    std::optional<std::size_t> createOf(const std::string& name) {
        auto lines = traceLines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].value("ev", "") == "create" && lines[i].value("object", "") == name) return i;
        return std::nullopt;
    }
    // Gives -1 for an event without a time, which fails the time checks below.
    double timeOf(std::size_t index) { return traceLines()[index].value("t", -1.0); }

    scenes::GameSettings settings;
    OneShotGui gui;
};

TEST_F(DropTestSceneTest, TheBallIsCreatedFallsThroughTheTriggerAndLandsInThatOrder) {
    simulate(1.5);
    auto created = createOf("Ball");
    auto through = pairEvent("trigger", "Ball", "Trigger");
    auto landed = pairEvent("contact", "Ball", "Floor");
    // All three must be found before the optionals are dereferenced.
    ASSERT_TRUE(created && through && landed) << rawTrace();
    EXPECT_LT(*created, *through);
    EXPECT_LT(*through, *landed);
    // Free fall from 3 m: the trigger (1.5 m up) at about 0.53 s, the floor
    // (ball radius 0.12 m) at about 0.77 s.
    EXPECT_NEAR(timeOf(*through), 0.53, 0.08);
    // With g = 9.81, the ball's underside falls 3 - 0.12 = 2.88 m to the floor: sqrt(2 * 2.88 /
    // 9.81) = 0.77 s. For the trigger it is 1.38 m, giving 0.53 s.
    EXPECT_NEAR(timeOf(*landed), 0.77, 0.08);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Drop", "Through Trigger", "Landed"}));
}

TEST_F(DropTestSceneTest, TheBallBouncesButIsLoggedThroughAndLandedOnce) {
    simulate(3.0);
    int triggers = 0, floorContacts = 0;
    // Adds 1 for each event whose object is the ball.
    for (const auto& j : traceEvents("trigger")) triggers += j.value("object", "") == "Ball";
    for (const auto& j : traceEvents("contact"))
        floorContacts += j.value("object", "") == "Ball" && j.value("other", "") == "Floor";
    EXPECT_EQ(triggers, 1);
    EXPECT_GE(floorContacts, 2) << "a bouncy ball touches the floor anew after each bounce";
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Drop", "Through Trigger", "Landed"}));
}

TEST_F(DropTestSceneTest, HostMessageAndImmediateButtonEachDropAnotherBall) {
    step();
    // Forgets the first ball's creation, so the counts below cover only the later drops.
    clearTrace();
    engine().host().queue().Post({settings.hostReceiverName, "dropBall", "0.5"});
    step();
    auto creates = traceEvents("create");
    ASSERT_EQ(creates.size(), 1u) << rawTrace();
    // The message's text, "0.5", becomes the new ball's x position.
    EXPECT_FLOAT_EQ(creates[0]["pos"][0].get<float>(), 0.5f);

    gui.armed = "Drop";
    step();
    // Two, because the trace still holds the host message's ball.
    EXPECT_EQ(traceEvents("create").size(), 2u);
    // The stored count also includes the first ball, dropped before the trace was cleared: 1 + 1 +
    // 1.
    EXPECT_EQ(engine().prefs().GetInt("DROPS"), 3);
}

TEST_F(DropTestSceneTest, AnUnknownHostMethodDropsNothing) {
    step();
    clearTrace();
    engine().host().queue().Post({settings.hostReceiverName, "launch", ""});
    step();
    EXPECT_FALSE(traceHas("create"));
}

}  // namespace
