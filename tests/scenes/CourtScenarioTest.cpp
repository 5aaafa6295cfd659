// The classic game end to end: the executable plays the scripted session
// scripts/scenarios/classic_session.jsonl on a fresh preference file, the
// host emulator answering every host call, and the trace shows each part of
// the game doing its work.
#include "support/ScriptedSessionTest.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSession = fs::path(SWISH_SOURCE_DIR) / "scripts/scenarios/classic_session.jsonl";

// The session is played once for the whole suite, and the tests then only read its recorded
// events. None of them changes the game, so they can run in any order or alone.
class CourtScenarioTest : public ScriptedSessionTest<CourtScenarioTest> {
protected:
    static void SetUpTestSuite() { Play("CourtScenarioTest", kSession); }
    static std::vector<Json> texts(const std::string& object) { return trace_query::FindWhere(events(), "text", "object", object); }
    static std::vector<Json> hostCalls(const std::string& op) { return trace_query::FindWhere(events(), "host_call", "op", op); }
    static std::vector<Json> activations(const std::string& object, bool on) {
        // The default for a missing value is the opposite of what is asked, so an event without a
        // value matches neither on nor off.
        return find("active", [&](const Json& e) { return e.value("object", "") == object && e.value("value", !on) == on; });
    }
    static double timeOf(const Json& e) { return trace_query::TimeOf(e); }
};

TEST_F(CourtScenarioTest, TheSessionRunsToItsEnd) {
    EXPECT_EQ(exitCode(), 0) << err();
    EXPECT_FALSE(find("shot").empty());
}

// Frames are compared instead of times because the finger has to go in the very frame of the first
// shot. The last write of ISROOKIE is also expected in that frame, which means that no later throw
// in the session may write it again.
TEST_F(CourtScenarioTest, TheRookieSeesTheFingerUntilTheFirstThrow) {
    const auto finger = find("create", [](const Json& e) { return e.value("object", "") == "TutorialFinger"; });
    ASSERT_EQ(finger.size(), 1u);
    const auto shots = find("shot");
    ASSERT_FALSE(shots.empty());
    EXPECT_LT(frameOf(finger[0]), frameOf(shots[0]));
    const auto gone = find("destroy", [](const Json& e) { return e.value("object", "") == "TutorialFinger"; });
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(frameOf(gone[0]), frameOf(shots[0]));
    const auto rookie = find("pref", [](const Json& e) { return e.value("key", "") == "ISROOKIE"; });
    ASSERT_FALSE(rookie.empty());
    EXPECT_EQ(rookie.back()["value"], 0);
    EXPECT_EQ(frameOf(rookie.back()), frameOf(shots[0]));
}

TEST_F(CourtScenarioTest, GoalsShowTheirGemsAskTheHostAndCountTheScore) {
    std::vector<std::string> adders;
    for (const auto& e : texts("txAdder")) adders.push_back(e["text"]);
    for (const char* gems : {"+20", "+30"})
        EXPECT_NE(std::find(adders.begin(), adders.end(), gems), adders.end()) << gems;
    // One request to the host for each adder text: a goal that showed its gems without asking, or
    // asked twice, would make the counts differ.
    EXPECT_EQ(hostCalls("AskForGem").size(), adders.size());
    // The gem counter counts up in steps between the host's balances.
    EXPECT_GT(texts("txAmount").size(), 3 * adders.size());
    for (const auto& e : texts("txScoreOnBoard")) {
        const std::string s = e["text"];
        // The board shows either MISS or a number padded to at least two digits, so "02" and "12"
        // pass while "2" fails.
        EXPECT_TRUE(s == "MISS" || (s.size() >= 2 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))) << s;
    }
    EXPECT_FALSE(find("text", [](const Json& e) { return e.value("text", "") == "02"; }).empty());
}

TEST_F(CourtScenarioTest, AMissShowsMissForASecondAndKeepsTheBestScore) {
    const auto miss = find("text", [](const Json& e) { return e.value("text", "") == "MISS"; });
    ASSERT_FALSE(miss.empty());
    const auto board = texts("txScoreOnBoard");
    // The strict comparison passes over whatever the board shows at the moment of the miss itself
    // and takes the first text after it, which has to be the reset to "00" one second later.
    auto after = std::find_if(board.begin(), board.end(),
                              [&](const Json& e) { return timeOf(e) > timeOf(miss[0]); });
    ASSERT_NE(after, board.end());
    EXPECT_EQ((*after)["text"], "00");
    EXPECT_NEAR(timeOf(*after) - timeOf(miss[0]), 1.0, 0.05);
    const auto best = find("pref", [](const Json& e) { return e.value("key", "") == "BESTSCORE"; });
    ASSERT_GE(best.size(), 2u);
    EXPECT_GT(best.back()["value"].get<int>(), 0);
    // Writing the preference is not enough: the last best score must also be saved in the frame
    // that wrote it.
    const auto saves = find("pref_save", [&](const Json& e) { return frameOf(e) == frameOf(best.back()); });
    EXPECT_FALSE(saves.empty());
}

// Each throw's outcome is heard: a goal that touched only the net (a swish)
// rustles the net as it drops in, a goal off the ring or the board does not,
// and every miss plays the miss sound; a run that ends above the best score
// shows the "New best!" banner.
TEST_F(CourtScenarioTest, EveryOutcomeHasItsSoundAndANewBestItsBanner) {
    int swishes = 0, offTheHoop = 0, misses = 0;
    const auto& all = events();
    const auto soundIn = [&](long frame, const char* clip) {
        return std::any_of(all.begin(), all.end(), [&](const Json& e) {
            return e.value("ev", "") == "sound" && frameOf(e) == frame && e.value("clip", "") == clip;
        });
    };
    // Carries the contacts of the current throw along the trace, so the events have to be read in
    // their recorded order. Each shot clears it, otherwise a rim hit by one ball would make the
    // next ball's swish count as a goal off the hoop.
    bool touched = false;
    for (const Json& e : all) {
        const std::string ev = e.value("ev", "");
        if (ev == "shot") touched = false;
        if (ev == "contact") {
            const std::string tag = e.value("tag", "");
            // The hook is recognised by its object name, the ring and the board by their tags.
            if (tag == "BasketRing" || tag == "BackBoard" || e.value("other", "") == "BasketHook") touched = true;
        }
        if (ev != "judged") continue;
        const long frame = frameOf(e);
        if (!e.value("goal", false)) {
            ++misses;
            EXPECT_TRUE(soundIn(frame, "session_over")) << "a miss without its sound, frame " << frame;
        } else if (touched) {
            ++offTheHoop;
            EXPECT_FALSE(soundIn(frame, "direct_score")) << "a goal off the hoop rustled like a swish, frame " << frame;
        } else {
            ++swishes;
            EXPECT_TRUE(soundIn(frame, "direct_score")) << "a swish without the net's sound, frame " << frame;
        }
    }
    // The checks in the loop run only for outcomes that occur, so the session must contain at
    // least one of each kind for them to mean anything.
    EXPECT_GT(swishes, 0);
    EXPECT_GT(offTheHoop, 0);
    EXPECT_GT(misses, 0);
    EXPECT_FALSE(activations("NewBest", true).empty()) << "the first run beat a best of 0 without the banner";
}

TEST_F(CourtScenarioTest, TheNextBallComesASecondAfterAGoalsResumeAndAtOnceAfterAMiss) {
    const auto resumes = find("host_msg", [](const Json& e) { return e.value("method", "") == "gameResume"; });
    const auto goals = logs("Goal");
    const auto misses = logs("Miss");
    ASSERT_FALSE(goals.empty());
    ASSERT_FALSE(misses.empty());
    const auto generated = logs("Generate ball");
    const auto made = logs("MakeBall");
    // The first resume at or after the miss is taken as its answer; equal times count, since the
    // host may reply within the same frame. The ball must then be made in the frame of that
    // resume, without the second's wait that follows a goal.
    const auto missResume = std::find_if(resumes.begin(), resumes.end(),
                                         [&](const Json& e) { return timeOf(e) >= timeOf(misses[0]); });
    ASSERT_NE(missResume, resumes.end());
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const Json& e) { return frameOf(e) == frameOf(*missResume); }));
    const auto goalResumeAt = std::find_if(resumes.begin(), resumes.end(),
                                           [&](const Json& e) { return timeOf(e) >= timeOf(goals[0]); });
    ASSERT_NE(goalResumeAt, resumes.end());
    const Json& goalResume = *goalResumeAt;
    // Strictly later than the resume, so a ball generated at that same moment is not mistaken for
    // the delayed one.
    const auto next = std::find_if(generated.begin(), generated.end(),
                                   [&](const Json& e) { return timeOf(e) > timeOf(goalResume); });
    ASSERT_NE(next, generated.end());
    EXPECT_NEAR(timeOf(*next) - timeOf(goalResume), 1.0, 0.05);
}

TEST_F(CourtScenarioTest, EveryThrowSpendsAnHpAndTheRefillClockAddsOneLocally) {
    EXPECT_EQ(hostCalls("AddGamePlayHp").size(), find("shot").size());
    EXPECT_FALSE(activations("CountdownPanel", true).empty());
    // A rise of the HP count in a frame without an HP message from the host.
    int last = -1;
    // The refill shows as a step of exactly one: "3" followed by "4" counts if no hpNumSync
    // arrived in that frame. A larger jump, or a rise in a frame with that message, is put down to
    // the host. The first text has no predecessor, which the -1 marks.
    bool localRefill = false;
    for (const auto& e : texts("txNumLife")) {
        const int n = std::stoi(e["text"].get<std::string>());
        const bool fromHost = !find("host_msg", [&](const Json& m) {
                                   return frameOf(m) == frameOf(e) && m.value("method", "") == "hpNumSync";
                               }).empty();
        if (last >= 0 && n == last + 1 && !fromHost) localRefill = true;
        last = n;
    }
    EXPECT_TRUE(localRefill);
}

TEST_F(CourtScenarioTest, WithoutHpTheDialogsAndTheHostRefillDialogOpen) {
    EXPECT_FALSE(activations("NoHpDialog", true).empty());
    EXPECT_FALSE(activations("NoHpVideoDialog", true).empty());
    EXPECT_EQ(hostCalls("ShowRewardedVideoWithType").size(), 1u);
    EXPECT_EQ(hostCalls("ShowLuckyDialog").size(), 1u);
}

TEST_F(CourtScenarioTest, InterstitialsAreAskedForOutsideTheirCooldown) {
    const auto analytics = hostCalls("FirebaseEvent");
    // Looks for the name inside the call's first argument, so the event may be wrapped in a longer
    // string. Both names must turn up: the session has to ask once when an interstitial is allowed
    // and once during the cooldown.
    auto sent = [&](const std::string& name) {
        return std::any_of(analytics.begin(), analytics.end(),
                           [&](const Json& e) { return e["args"][0].get<std::string>().find(name) != std::string::npos; });
    };
    EXPECT_TRUE(sent("interstitial_call"));
    EXPECT_TRUE(sent("ignore_interstitial_while_CD"));
    EXPECT_FALSE(hostCalls("ShowAdIfNecessary").empty());
}

TEST_F(CourtScenarioTest, JapaneseTextsAppearAndGoAgain) {
    auto asciiOnly = [](const std::string& s) {
        // In UTF-8 each byte of a Japanese character is 0x80 or above, so one such byte is enough
        // to tell. The cast matters where char is signed, as those bytes would be negative and
        // pass as ASCII.
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const auto toJp = find("host_msg", [](const Json& e) { return e.value("arg", "") == "JP"; });
    const auto toUs = find("host_msg", [](const Json& e) {
        return e.value("method", "") == "setCountry" && e.value("arg", "") == "US";
    });
    ASSERT_EQ(toJp.size(), 1u);
    ASSERT_FALSE(toUs.empty());
    // Only texts set in the frame of the JP message count, so the switch has to reach the labels
    // at once and not at their next update.
    const auto jpTexts = find("text", [&](const Json& e) {
        return frameOf(e) == frameOf(toJp[0]) && !asciiOnly(e.value("text", ""));
    });
    EXPECT_FALSE(jpTexts.empty());
    const auto usTexts = find("text", [&](const Json& e) {
        // The last switch to US is used, as the country may be set to US more than once in the
        // session.
        return frameOf(e) == frameOf(toUs.back()) && e.value("object", "") == "txBestScore";
    });
    ASSERT_FALSE(usTexts.empty());
    EXPECT_TRUE(asciiOnly(usTexts.back()["text"]));
}

TEST_F(CourtScenarioTest, TheDoubleRewardPeriodShowsTheMarqueeAndDoublesTheGems) {
    EXPECT_FALSE(find("create", [](const Json& e) { return e.value("object", "") == "DoubleRewardMarquee"; }).empty());
    EXPECT_FALSE(find("destroy", [](const Json& e) { return e.value("object", "") == "DoubleRewardMarquee"; }).empty());
    const auto doubled = find("text", [](const Json& e) {
        const std::string t = e.value("text", "");
        // Twice the plain rewards of +20 and +30. Exactly one such adder is expected, so doubling
        // that went on for a further goal after the period would fail here.
        return e.value("object", "") == "txAdder" && (t == "+40" || t == "+60");
    });
    EXPECT_EQ(doubled.size(), 1u);
}

}  // namespace
