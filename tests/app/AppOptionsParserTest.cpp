/*
 * Checks how command-line arguments become AppOptions, or an exit code with a message. ParseArgs
 * runs the parser on a list of strings and captures both output streams, so a test can look at the
 * options, the exit code and the printed text together. The first tests cover accepted arguments
 * and defaults, the next covers help and version, and a table of bad command lines goes through
 * one parameterized test.
 */
#include "app/AppOptionsParser.h"

#include <gtest/gtest.h>
#include <ostream>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds copies of the printed text, so it stays valid after the streams in ParseArgs are gone.
struct Parsed {
    app::ParseOutcome outcome;
    std::string out;
    std::string err;
};

// Takes the list by value because it puts a program name in front, as argv[0] would be; tests pass
// only the real arguments.
Parsed ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "swish");
    std::vector<const char*> argv;
    // The pointers refer into args, so the list must not change between this loop and the Parse
    // call. That is why the program name is inserted first.
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    app::ParseOutcome outcome =
        app::AppOptionsParser::Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    // The texts are read only after Parse has returned, when everything has been written.
    return {std::move(outcome), out.str(), err.str()};
}

TEST(AppOptionsParserTest, ReadsAHeadlessRun) {
    Parsed p = ParseArgs({"--headless", "--seed", "42", "--screen", "720x1280", "--prefs", "/tmp/p.json",
                          "--script", "s.jsonl", "--trace", "t.jsonl", "--device-time", "2026-12-23T10:00:00",
                          "--seconds", "2.5"});
    // Stops the test when parsing failed, since the next line dereferences the options; the
    // parser's error text is shown as the reason.
    ASSERT_TRUE(p.outcome.options) << p.err;
    const app::AppOptions& o = *p.outcome.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screen.width, 720);
    EXPECT_EQ(o.screen.height, 1280);
    EXPECT_EQ(o.prefsPath, "/tmp/p.json");
    // value_or turns a missing option into an ordinary failed comparison instead of reading an
    // empty optional.
    EXPECT_EQ(o.scriptPath.value_or(""), "s.jsonl");
    EXPECT_EQ(o.tracePath.value_or(""), "t.jsonl");
    EXPECT_TRUE(o.deviceTime.has_value());
    EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
    // Only --seconds was given, so the frame count must stay unset rather than get a default.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_TRUE(p.err.empty());
}

TEST(AppOptionsParserTest, DefaultsToAPortraitPhoneAndTheXdgPreferences) {
    Parsed p = ParseArgs({"--headless", "--frames", "3"});
    ASSERT_TRUE(p.outcome.options) << p.err;
    EXPECT_EQ(p.outcome.options->screen.width, 1080);
    EXPECT_EQ(p.outcome.options->screen.height, 1920);
    // The full path depends on the environment, so only the program's own part of it is checked.
    EXPECT_NE(p.outcome.options->prefsPath.find("swish"), std::string::npos);
    EXPECT_EQ(p.outcome.options->frames.value_or(-1), 3);
    EXPECT_FALSE(p.outcome.options->deviceTime.has_value());
}

TEST(AppOptionsParserTest, ReadsTheGameSettings) {
    Parsed p = ParseArgs({"--headless", "--frames", "1", "--scene", "drop-test", "--variant", "result-panel",
                          "--rewarded-video", "off", "--double-reward", "on", "--country", "JP", "--host", "jvm",
                          "--classpath", "host.jar"});
    ASSERT_TRUE(p.outcome.options) << p.err;
    const scenes::GameSettings& g = p.outcome.options->game;
    // No --framework was given, so this checks the default alongside the settings that were.
    EXPECT_EQ(g.framework, scenes::Framework::None);
    EXPECT_EQ(g.scene, "drop-test");
    EXPECT_EQ(g.variant, scenes::Variant::ResultPanel);
    EXPECT_FALSE(g.emulatorRewardedVideo);
    EXPECT_TRUE(g.emulatorDoubleReward);
    EXPECT_EQ(g.emulatorCountry, "JP");
    EXPECT_EQ(g.host, scenes::HostMode::Jvm);
    EXPECT_EQ(g.classpath, "host.jar");
}

TEST(AppOptionsParserTest, AddsTheExceptScriptFrameworkToTheCourt) {
    Parsed p = ParseArgs({"--headless", "--frames", "1", "--framework", "exceptscript"});
    ASSERT_TRUE(p.outcome.options) << p.err;
    EXPECT_EQ(p.outcome.options->game.framework, scenes::Framework::ExceptScript);
    // The scene was not named: the framework goes with the default court scene, while the table
    // below expects it to be refused with drop-test.
    EXPECT_EQ(p.outcome.options->game.scene, "court");
}

// A windowed run needs no --frames or --seconds. Each --screenshot-at takes two values, a time and
// a file, and repeated ones are kept in the order given.
TEST(AppOptionsParserTest, AcceptsTheWindowOptions) {
    Parsed p = ParseArgs({"--window", "540x960", "--fullscreen", "--screenshot-at", "1.5", "a.png",
                          "--screenshot-at", "3", "b.png"});
    ASSERT_TRUE(p.outcome.options) << p.err;
    const app::AppOptions& o = *p.outcome.options;
    ASSERT_TRUE(o.window.has_value());
    EXPECT_EQ(o.window->width, 540);
    EXPECT_TRUE(o.fullscreen);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].seconds, 1.5);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    // Neither --gl nor --msaa was given, so these are the defaults.
    EXPECT_EQ(o.render.api, engine::GlApi::Auto);
    EXPECT_EQ(o.render.samples, 0);
}

// A count of 0 here means --msaa was not given; an explicit 1 is kept as 1. The failure message
// prints args[1], the --gl value, to tell the cases apart.
TEST(AppOptionsParserTest, ReadsTheGlKindAndTheSampleCount) {
    const struct {
        std::vector<std::string> args;
        engine::GlApi api;
        int samples;
    } cases[] = {
        {{"--gl", "es"}, engine::GlApi::Es, 0},
        {{"--gl", "desktop", "--msaa", "4"}, engine::GlApi::Desktop, 4},
        {{"--gl", "auto", "--msaa", "1"}, engine::GlApi::Auto, 1},
    };
    for (const auto& c : cases) {
        Parsed p = ParseArgs(c.args);
        ASSERT_TRUE(p.outcome.options) << p.err;
        EXPECT_EQ(p.outcome.options->render.api, c.api) << c.args[1];
        EXPECT_EQ(p.outcome.options->render.samples, c.samples) << c.args[1];
    }
}

// Both leave the options empty just as an error does; exit code 0 is what tells them from a bad
// command line, which gives 2.
TEST(AppOptionsParserTest, HelpAndVersionExitCleanly) {
    Parsed help = ParseArgs({"--help"});
    EXPECT_FALSE(help.outcome.options);
    EXPECT_EQ(help.outcome.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    Parsed version = ParseArgs({"--version"});
    EXPECT_FALSE(version.outcome.options);
    EXPECT_EQ(version.outcome.exitCode, 0);
    EXPECT_NE(version.out.find(SWISH_VERSION), std::string::npos);
}

// One bad command line and a piece of text its error message must contain, usually the option at
// fault.
struct BadArgs {
    std::vector<std::string> args;
    const char* mentions;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadArgs& c, std::ostream* os) { for (const auto& a : c.args) *os << a << ' '; }

class AppOptionsParserBadArgsTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(AppOptionsParserBadArgsTest, GivesOneErrorLineAndExitCode2) {
    Parsed p = ParseArgs(GetParam().args);
    EXPECT_FALSE(p.outcome.options);
    EXPECT_EQ(p.outcome.exitCode, 2);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(p.err.rfind("swish: ", 0), 0u) << p.err;
    // Must come before the next check: on an empty string find gives npos and size() - 1 wraps
    // round to the same value, so that check would pass.
    ASSERT_FALSE(p.err.empty());
    // The first newline must be the last character: for a 9-character message ending in one, both
    // sides are 8.
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "more than one line: " << p.err;
    EXPECT_NE(p.err.find(GetParam().mentions), std::string::npos) << p.err;
}

// Rows such as --screen 1080 add --frames 1 because a headless run without a script or length is
// an error in itself, as the last row shows, and could hide the one being tested. Near misses have
// rows too: a zero width, a third dimension, a negative number, and ExceptScript in the wrong
// case. --msaa 0 is refused although 0 is the stored default.
INSTANTIATE_TEST_SUITE_P(
    Table, AppOptionsParserBadArgsTest,
    ::testing::Values(BadArgs{{"--bogus"}, "--bogus"},
                      BadArgs{{"--headless", "--frames", "1", "--screen", "1080"}, "--screen"},
                      BadArgs{{"--headless", "--frames", "1", "--screen", "0x100"}, "--screen"},
                      BadArgs{{"--headless", "--frames", "1", "--screen", "10x10x10"}, "--screen"},
                      BadArgs{{"--headless", "--frames", "-3"}, "--frames"},
                      BadArgs{{"--headless", "--frames", "ten"}, "--frames"},
                      BadArgs{{"--headless", "--frames", "2", "--seconds", "1"}, "excludes"},
                      BadArgs{{"--headless", "--seed", "x"}, "--seed"},
                      BadArgs{{"--headless", "--frames", "1", "--seed", "-1"}, "--seed"},
                      BadArgs{{"--headless", "--frames", "1", "--device-time", "yesterday"}, "--device-time"},
                      BadArgs{{"--headless", "--frames", "1", "--host", "android"}, "--host"},
                      BadArgs{{"--headless", "--frames", "1", "--variant", "arcade"}, "--variant"},
                      BadArgs{{"--headless", "--frames", "1", "--framework", "ExceptScript"}, "--framework"},
                      BadArgs{{"--headless", "--frames", "1", "--scene", "drop-test", "--framework", "exceptscript"},
                              "court scene"},
                      BadArgs{{"--headless", "--frames", "1", "--country", "FR"}, "--country"},
                      BadArgs{{"--headless", "--frames", "1", "--rewarded-video", "yes"}, "--rewarded-video"},
                      BadArgs{{"--headless", "--frames", "1", "--scene", "moon"}, "--scene"},
                      BadArgs{{"--window", "big"}, "--window"},
                      BadArgs{{"--gl", "vulkan"}, "--gl"},
                      BadArgs{{"--msaa", "0"}, "--msaa"},
                      BadArgs{{"--msaa", "four"}, "--msaa"},
                      BadArgs{{"--screenshot-at", "-1", "a.png"}, "--screenshot-at"},
                      BadArgs{{"--headless"}, "--script, --frames or --seconds"}));

}  // namespace
