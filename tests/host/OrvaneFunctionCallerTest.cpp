/*
 * Checks how OrvaneFunctionCaller turns host messages, each a method name with a text argument,
 * into flag changes and manager updates. Most tests go through deliver(), which posts to the
 * receiver's object name and runs a step, while a few call ReceiveHostMessage() directly to see
 * its return value. The number parser is tested apart from the scene, and later tests show what a
 * rejected number does to a manager: it counts as 0 and is logged. The remaining tests cover
 * absent managers, a second receiver and the choice of language.
 */
#include "host/AdManager.h"
#include "host/GemManager.h"
#include "host/LifeManager.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"
#include "presentation/StringResource.h"
#include "presentation/SpriteResource.h"
#include "HostFixture.h"

#include <optional>

using quillfern::core::AdManager;
using quillfern::core::LifeManager;
using quillfern::core::OrvaneFunctionCaller;
using quillfern::core::SystemState;

namespace {

// An empty expected value means the text must be refused as a whole, not read up to its first bad
// character.
struct ParseCase {
    const char* text;
    std::optional<int> expected;
};

// Brackets make blanks at the ends visible, and escaping keeps a case on one line: a tab, -1 and a
// newline print as [\t-1\n].
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '[';
    for (const char* p = c.text; *p; ++p) {
        if (*p == '\t') *out << "\\t";
        else if (*p == '\n') *out << "\\n";
        else *out << *p;
    }
    *out << ']';
}

class ParseIntTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntTest, ReadsDecimalIntegersOnly) {
    EXPECT_EQ(OrvaneFunctionCaller::ParseInt(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Both ends of the int range are accepted and the next number beyond each is refused rather than
// wrapped. The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit
// an int. Blanks around a number are allowed, blanks inside it are not.
INSTANTIATE_TEST_SUITE_P(
    HostArguments, ParseIntTest,
    ::testing::Values(ParseCase{"7", 7}, ParseCase{" 7 ", 7}, ParseCase{"\t-1\n", -1}, ParseCase{"+12", 12},
                      ParseCase{"-0", 0}, ParseCase{"007", 7}, ParseCase{"2147483647", 2147483647},
                      ParseCase{"-2147483648", -2147483647 - 1}, ParseCase{"2147483648", std::nullopt},
                      ParseCase{"-2147483649", std::nullopt}, ParseCase{"99999999999999999999", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"-", std::nullopt},
                      ParseCase{"7.5", std::nullopt}, ParseCase{"abc", std::nullopt}, ParseCase{"1 2", std::nullopt},
                      ParseCase{"+-3", std::nullopt}, ParseCase{"0x10", std::nullopt}, ParseCase{"1e3", std::nullopt}));

class OrvaneFunctionCallerTest : public HostFixture {
protected:
    OrvaneFunctionCallerTest() {
        auto [o, caller] = make<OrvaneFunctionCaller>(kName);
        receiver = &caller;
    }
    // Delivers one message through the engine's router.
    void deliver(std::string method, std::string arg = {}) {
        post(kName, std::move(method), std::move(arg));
        step();
    }

    // Serves as both the object's name and the address of posted messages, so the two cannot drift
    // apart.
    static constexpr const char* kName = "OrvaneFunctionCaller";
    OrvaneFunctionCaller* receiver = nullptr;
};

TEST_F(OrvaneFunctionCallerTest, FlagMessagesSetAndClearTheirFlags) {
    deliver("setRewardedVideo");
    deliver("setDoubleReward");
    deliver("gamePause");
    EXPECT_TRUE(SystemState::HasRewardedVideo());
    EXPECT_TRUE(SystemState::IsDoubleRewardPeroid());
    EXPECT_TRUE(SystemState::IsPause());

    deliver("clearRewardedVideo");
    deliver("clearDoubleReward");
    deliver("gameResume");
    EXPECT_FALSE(SystemState::HasRewardedVideo());
    EXPECT_FALSE(SystemState::IsDoubleRewardPeroid());
    EXPECT_FALSE(SystemState::IsPause());
}

TEST_F(OrvaneFunctionCallerTest, AutoRefillStaysSetWhateverFollows) {
    deliver("setAutoRefill");
    // Neither the messages that clear other flags nor a repeated setAutoRefill with "0" may switch
    // it off.
    for (const char* method : {"clearRewardedVideo", "clearDoubleReward", "gameResume", "gamePause", "setAutoRefill"})
        deliver(method, "0");
    EXPECT_TRUE(SystemState::ShouldAutoRefill());
}

TEST_F(OrvaneFunctionCallerTest, GameResumeRunsTheResumeCallbacksEveryTime) {
    auto [o, ads] = make<AdManager>("AdManager");
    deliver("gameResume");  // empty list: only the flag changes
    EXPECT_FALSE(SystemState::IsPause());

    int first = 0, second = 0;
    std::vector<int> order;
    ads.AddOnResumeCallback([&] { ++first; order.push_back(1); });
    ads.AddOnResumeCallback([&] { ++second; order.push_back(2); });
    deliver("gamePause");
    deliver("gameResume");
    deliver("gameResume");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    // The second gameResume arrives when the game is no longer paused and still runs both
    // callbacks, so they stay registered and keep the order in which they were added.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_FALSE(SystemState::IsPause());
}

TEST_F(OrvaneFunctionCallerTest, HpMessagesParseTheirArgument) {
    auto [o, lives] = make<LifeManager>("LifeManager");
    struct Case {
        const char* arg;
        int expected;
    };
    // Each bad text follows a good number, so the 0 proves the count was overwritten: 7, then 0
    // for "7.5", then 12, then 0 for "letters".
    for (const Case& c : {Case{" 7 ", 7}, Case{"7.5", 0}, Case{"12", 12}, Case{"letters", 0}}) {
        deliver("hpNumSync", c.arg);
        EXPECT_EQ(lives.GetNumLife(), c.expected) << c.arg;
    }
    deliver("setMaxHp", "10");
    EXPECT_EQ(lives.GetMaxLives(), 10);
}

TEST_F(OrvaneFunctionCallerTest, AnUnparsableArgumentIsLoggedAndCountsAsZero) {
    auto [o, gems] = make<quillfern::core::GemManager>("GemManager");
    // A non-zero amount first, so that the 0 below can only come from the unparsable message.
    deliver("setGems", "500");
    deliver("setGems", "lots\nof gems");
    EXPECT_EQ(gems.Amount(), 0);
    bool found = false;
    for (auto& line : logLines())
        if (line.find("setGems") != std::string::npos && line.find("lots\\x0aof gems") != std::string::npos) found = true;
    EXPECT_TRUE(found) << "one log line naming the method, with the text made printable";
}

TEST_F(OrvaneFunctionCallerTest, AHugeArgumentWithANulIsLoggedInOneShortLine) {
    // The explicit length 3 keeps the NUL, which a plain C string would end at; 3 + 200000 gives
    // the 200003 bytes reported in the log line.
    std::string arg = std::string("12\0", 3) + std::string(200000, '9');
    const std::size_t before = logLines().size();
    deliver("hpNumSync", arg);
    ASSERT_EQ(logLines().size(), before + 1);
    const std::string line = logLines().back();
    EXPECT_LT(line.size(), 300u);
    // The NUL shows up as the four characters \x00, followed by the first of the nines.
    EXPECT_NE(line.find("12\\x00999"), std::string::npos) << line;
    EXPECT_NE(line.find("(200003 bytes)"), std::string::npos) << line;
    EXPECT_NE(line.find("using 0"), std::string::npos) << "the line is not cut at the NUL: " << line;
}

// Called directly for the return value: true means the method name is known, even when there is no
// manager to act on it.
TEST_F(OrvaneFunctionCallerTest, MessagesForMissingManagersAreIgnored) {
    for (const char* method : {"hpNumSync", "hpTimeSync", "setMaxHp", "setRefillPeriod", "setGems", "updateGemUI",
                               "onRewardedVideoCompleted", "onConsumeResultReceived", "setCountry", "gameResume"})
        EXPECT_TRUE(receiver->ReceiveHostMessage(method, "3")) << method;
}

TEST_F(OrvaneFunctionCallerTest, UnknownMethodsAreRefused) {
    // Names are matched by case, so a capital H is enough to be refused.
    EXPECT_FALSE(receiver->ReceiveHostMessage("HpNumSync", "3"));
    EXPECT_FALSE(receiver->ReceiveHostMessage("", ""));
}

TEST_F(OrvaneFunctionCallerTest, ASecondReceiverDestroysItselfAndTheFirstKeepsTheAddress) {
    // A handle, not a reference, because the object is about to be destroyed and the handle then
    // tests false.
    engine::Handle<engine::GameObject> second(&std::get<0>(make<OrvaneFunctionCaller>(kName)));
    EXPECT_EQ(OrvaneFunctionCaller::Instance(), receiver);
    step();
    EXPECT_FALSE(second) << "the newcomer destroyed its own object";
    // Both objects were made under the same name, so this shows that messages still arrive after
    // the second is gone.
    deliver("setRewardedVideo");
    EXPECT_TRUE(SystemState::HasRewardedVideo());
}

TEST_F(OrvaneFunctionCallerTest, SetCountrySelectsJapaneseOnlyForExactlyJP) {
    auto [o, strings, sprites, localization] = make<StringResource, SpriteResource, Localization>("Localization");
    localization.stringResource = &strings;
    localization.spriteResource = &sprites;
    struct Case {
        const char* country;
        Localization::LanguageCode expected;
    };
    // JP comes back after "jp" to show that the switch works in both directions, and it leaves
    // Japanese selected so that the empty text has something to change. The leading blank in " JP"
    // is not trimmed, unlike in numbers.
    for (const Case& c : {Case{"JP", Localization::JP}, Case{"jp", Localization::EN}, Case{"JP", Localization::JP},
                          Case{"", Localization::EN}, Case{"US", Localization::EN}, Case{" JP", Localization::EN}}) {
        deliver("setCountry", c.country);
        EXPECT_EQ(localization.Language(), c.expected) << '"' << c.country << '"';
    }
}

}  // namespace
