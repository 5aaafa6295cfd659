// The framework's receiver: every host message of its table, delivered
// through the engine's router as a host app's message arrives, changes
// exactly what its row says and nothing else; garbage methods and arguments
// are logged and change nothing they should not.
#include "FrameworkFixture.h"

#include <functional>
#include <ostream>

namespace {

// Everything a host message could change, gathered in one value, so that a side effect on an
// unrelated field fails the comparison too.
struct State {
    bool pause, rewardedVideo, doubleReward, autoRefill;
    int realCoins, coinToHold, coinToAsk, coinDisplay;
    std::string coinText;
    int numHp, maxHp;
    std::string hpText, countdownText;
    bool countdownShown;
    int language;
    std::vector<bool> jp, us;
    bool afterRewardedVideo;
    std::size_t hostCalls;
    bool operator==(const State&) const = default;
};

// Lets googletest print readable states when a comparison fails. Coins are listed as
// real/hold/ask/shown, lives as count/maximum.
std::ostream& operator<<(std::ostream& out, const State& s) {
    out << "pause " << s.pause << " rv " << s.rewardedVideo << " double " << s.doubleReward << " auto "
        << s.autoRefill << " coins " << s.realCoins << "/" << s.coinToHold << "/" << s.coinToAsk << "/"
        << s.coinDisplay << " '" << s.coinText << "' hp " << s.numHp << "/" << s.maxHp << " '" << s.hpText << "' '"
        << s.countdownText << "' shown " << s.countdownShown << " language " << s.language << " jp";
    for (bool b : s.jp) out << b;
    out << " us";
    for (bool b : s.us) out << b;
    return out << " afterRV " << s.afterRewardedVideo << " calls " << s.hostCalls;
}

// One row of the table. The row gives only the difference it expects; the rest of the state is
// taken from the running scene.
struct MessageCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // delivered first
    std::string method, arg;
    // Edits a copy of the state read just before the message, so a row need not know the start-up
    // defaults of fields it leaves alone.
    std::function<void(State&)> expect;  // the change from the state before the message
};

// Prints a row by its name, as its function member has no readable form.
std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name; }

class ExceptScriptReceiverTable : public FrameworkFixture, public ::testing::WithParamInterface<MessageCase> {
protected:
    State state() const {
        // The values are matched to State's fields by position, so a field added or moved there
        // must be added or moved here as well. The last one counts host calls since the trace
        // began, which shows a message that wrongly sends something out.
        State s{signals->isPause(), signals->hasRewardedVideo(), signals->isDoubleRewardPeroid(),
                signals->shouldAutoRefill(), coins->realCoins, coins->coinToHold, coins->coinToAsk,
                coins->coinDisplay, coins->txNumCoin->text(), lives->getNumLife(), lives->getMaxLives(),
                lives->txNumLife->text(), lives->txCountdown->text(), countdown->activeSelf(),
                localization->getLanguage(), {}, {}, ads->afterRewardedVideo, hostCalls().size()};
        // The fixture's default options create two objects per language, which is why the rows
        // expect vectors of two.
        for (auto* o : localization->jpObjects) s.jp.push_back(o->activeSelf());
        for (auto* o : localization->usObjects) s.us.push_back(o->activeSelf());
        return s;
    }
};

TEST_P(ExceptScriptReceiverTable, ChangesWhatItsRowSaysAndNothingElse) {
    const MessageCase& c = GetParam();
    build();
    // The preparing messages are queued together and delivered in one frame, in the order listed.
    for (const auto& [method, arg] : c.before) post(method, arg);
    step();
    // Read after the preparing frame and before the message. The trace must not be cleared between
    // the two readings, or the host call counts would no longer compare.
    State expected = state();
    c.expect(expected);
    // Delivery and one full frame happen here, so the new state includes what the components do in
    // that frame and not just the handler's own change.
    deliver(c.method, c.arg);
    EXPECT_EQ(state(), expected);
}

// For rows whose message is accepted but must leave the whole state as it was.
void Nothing(State&) {}

// A row that clears or lowers something first sets it, or a handler that did nothing would pass.
// The gem rows keep two numbers apart: setGems replaces the real count but only raises the shown
// one, so 12 followed by 5 leaves realCoins at 5 and the panel at "12". For setCountry, only the
// exact text "JP" selects language 1; "jp" and an empty argument both go back to 0. A number may
// have spaces around it, but "7.5" and "twelve" count as 0.
const MessageCase kCases[] = {
    {"setRewardedVideo", {}, "setRewardedVideo", "", [](State& s) { s.rewardedVideo = true; }},
    {"clearRewardedVideo", {{"setRewardedVideo", ""}}, "clearRewardedVideo", "", [](State& s) { s.rewardedVideo = false; }},
    {"setDoubleReward", {}, "setDoubleReward", "", [](State& s) { s.doubleReward = true; }},
    {"clearDoubleReward", {{"setDoubleReward", ""}}, "clearDoubleReward", "", [](State& s) { s.doubleReward = false; }},
    {"gamePause", {}, "gamePause", "", [](State& s) { s.pause = true; }},
    {"gameResumeOnlyClearsThePause", {{"gamePause", ""}}, "gameResume", "", [](State& s) { s.pause = false; }},
    {"setAutoRefill", {}, "setAutoRefill", "", [](State& s) { s.autoRefill = true; }},
    {"clearAutoRefill", {{"setAutoRefill", ""}}, "clearAutoRefill", "", [](State& s) { s.autoRefill = false; }},
    {"setGemsAboveTheShownNumberShowsIt", {}, "setGems", "12",
     [](State& s) { s.realCoins = 12; s.coinDisplay = 12; s.coinText = "12"; }},
    {"setGemsBelowTheShownNumberLeavesThePanel", {{"setGems", "12"}}, "setGems", "5", [](State& s) { s.realCoins = 5; }},
    {"setGemsLettersCountAsZero", {{"setGems", "12"}}, "setGems", "twelve", [](State& s) { s.realCoins = 0; }},
    {"updateGemUI", {{"setGems", "12"}}, "updateGemUI", "", [](State& s) { s.coinDisplay = 12; s.coinText = "12"; }},
    {"hpNumSyncBetweenSpaces", {}, "hpNumSync", " 7 ", [](State& s) { s.numHp = 7; s.hpText = "7"; }},
    {"hpNumSyncFractionCountsAsZero", {{"hpNumSync", "5"}}, "hpNumSync", "7.5", [](State& s) { s.numHp = 0; s.hpText = "0"; }},
    {"hpTimeSync", {{"setMaxHp", "10"}, {"hpNumSync", "3"}}, "hpTimeSync", "125",
     [](State& s) { s.countdownText = "02:05"; s.countdownShown = true; }},
    {"hpTimeSyncNegativeHides", {{"hpNumSync", "10"}, {"hpTimeSync", "125"}}, "hpTimeSync", "-1",
     [](State& s) { s.countdownShown = false; }},
    {"setMaxHp", {{"hpNumSync", "10"}}, "setMaxHp", "10", [](State& s) { s.maxHp = 10; }},
    {"setCountryJP", {}, "setCountry", "JP",
     [](State& s) { s.language = 1; s.jp = {true, true}; s.us = {false, false}; }},
    {"setCountryUS", {{"setCountry", "JP"}}, "setCountry", "US",
     [](State& s) { s.language = 0; s.jp = {false, false}; s.us = {true, true}; }},
    {"setCountryLowerCaseJp", {{"setCountry", "JP"}}, "setCountry", "jp",
     [](State& s) { s.language = 0; s.jp = {false, false}; s.us = {true, true}; }},
    {"setCountryEmpty", {{"setCountry", "JP"}}, "setCountry", "",
     [](State& s) { s.language = 0; s.jp = {false, false}; s.us = {true, true}; }},
    {"spinnerVideoCompleted", {}, "onRewardedVideoCompleted", "44", [](State& s) { s.afterRewardedVideo = true; }},
    {"refillVideoCompleted", {}, "onRewardedVideoCompleted", "40", Nothing},
    {"lifeRecover", {{"hpNumSync", "10"}, {"setMaxHp", "10"}}, "lifeRecover", "", Nothing},
    {"setReviewMode", {}, "setReviewMode", "", Nothing},
    {"setTestGroup", {}, "setTestGroup", "1", Nothing},
    {"setTestGroupGarbage", {}, "setTestGroup", "\x01\xff group", Nothing},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(EveryMessage, ExceptScriptReceiverTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For tests that need several messages or their own set-up. Each one calls build itself.
class ExceptScriptReceiverTest : public FrameworkFixture {};

TEST_F(ExceptScriptReceiverTest, SetRefillPeriodTimesTheNextLocalRefill) {
    build();
    // All in one frame, as a host app sends them: due now, so the frame refills
    // and the next one counts down from the period.
    post("setRefillPeriod", "180");
    post("setMaxHp", "10");
    post("hpNumSync", "8");
    post("hpTimeSync", "0");
    // The first frame delivers the four messages and refills 8 to 9, still below the maximum of
    // 10. The second has taken a little off the 180 s, hence 02:59 and not 03:00.
    steps(2);
    EXPECT_EQ(lives->getNumLife(), 9);
    EXPECT_EQ(lives->txCountdown->text(), "02:59");
}

TEST_F(ExceptScriptReceiverTest, MessagesForMissingTargetsAreIgnoredWithOneLineEach) {
    FrameworkFixture::Options o;
    build(o);
    // The receiver sits on an object of its own, so it outlives these three and still gets the
    // messages whose targets are gone.
    scene().Destroy(&coins->gameObject());
    scene().Destroy(&lives->gameObject());
    scene().Destroy(&localization->gameObject());
    step();
    clearTrace();
    // Nine messages, of which eight miss one target each and onRewardedVideoCompleted misses two:
    // 8 + 2 gives the ten lines expected below.
    for (const char* method : {"setGems", "updateGemUI", "hpNumSync", "hpTimeSync", "setMaxHp", "setRefillPeriod",
                               "setCountry", "onRewardedVideoCompleted", "setRewardedVideo"})
        post(method, method == std::string("onRewardedVideoCompleted") ? "44" : "3");
    step();
    // Signals and AdManager share the localization's destroyed object, and no
    // spinner is built: onRewardedVideoCompleted misses two targets.
    EXPECT_EQ(errors().size(), 10u) << ::testing::PrintToString(errors());
    for (const auto& line : errors()) EXPECT_NE(line.find("ignored"), std::string::npos) << line;
}

TEST_F(ExceptScriptReceiverTest, GarbageFromTheHostIsLoggedInOneLineAndChangesNothingElse) {
    build();
    // A count of 4 makes the later drop to 0 visible; starting from 0, an ignored message and one
    // parsed as 0 would look the same.
    deliver("hpNumSync", "4");
    clearTrace();
    const std::string flood(100000, '\x07');
    // The names are near misses of real ones: a trailing newline or space, other case, an embedded
    // NUL. That NUL is why the length 10 is passed, since the string would otherwise end at
    // "hpNum". The last three entries have valid names but arguments that do not parse: 100000
    // control characters, a number too large for an int, and a double minus.
    const std::vector<std::pair<std::string, std::string>> garbage = {
        {"hpNumSync\n", "5"}, {"", ""}, {"HPNUMSYNC", "5"}, {std::string("hpNum\0Sync", 10), "5"},
        {"setCountry ", "JP"}, {"\xff\xfe", "\xc3\x28"}, {"updateGemUi", ""}, {"hpNumSync", flood},
        {"setMaxHp", "99999999999"}, {"hpTimeSync", "--5"},
    };
    for (const auto& [method, arg] : garbage) post(method, arg);
    step();
    EXPECT_EQ(lives->getNumLife(), 0) << "an argument that does not parse counts as 0";
    EXPECT_EQ(lives->getMaxLives(), 0);
    // Stays 0 because "setCountry " with its trailing space is not the known method; had it
    // matched, "JP" would have given 1.
    EXPECT_EQ(localization->getLanguage(), 0);
    const auto lines = errors();
    // One line for each entry: none is dropped silently and none is reported twice.
    EXPECT_EQ(lines.size(), garbage.size());
    // The receiver's own lines carry at most a short printable part of the text.
    for (const auto& line : lines) {
        // Lines that do not name the framework are left out of the length check. For those that
        // do, 200 characters is far below the 100000 of the flood, so quoting an argument whole
        // would fail here.
        if (line.find("ExceptScript") != std::string::npos) {
            EXPECT_LT(line.size(), 200u) << line;
        }
    }
}

// The same method sent under the other receiver's name must not arrive here. The two arguments
// differ, 6 and then 2, so a message that went astray would show in the count.
TEST_F(ExceptScriptReceiverTest, TheCourtsReceiverNameIsNotTaken) {
    build();
    deliver("hpNumSync", "6");
    EXPECT_EQ(lives->getNumLife(), 6);
    engine().host().queue().Post({"OrvaneFunctionCaller", "hpNumSync", "2"});
    step();
    EXPECT_EQ(lives->getNumLife(), 6) << "a message to the court's receiver reached the framework";
}

}  // namespace
