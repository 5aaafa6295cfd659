// Where the log of a game loaded as a shared library goes: to the host's own
// log when it set one (swish.platform.GameLog; an Android host forwards it to
// logcat), with each line's level and nothing on stderr; without one, only
// warnings and errors on stderr (every line with --verbose). A sink that
// throws is dropped after one line and the game goes on. The host here
// (swish.testhost.LoggingHost) provokes one error line: a host message to a
// receiver that does not exist.
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kDebugLine = "Generate ball";
constexpr const char* kErrorText = "host message setGems(1) to unknown object \"NoSuchReceiver\" dropped";

struct LogCase {
    const char* name;
    const char* sink;  // LoggingHost's SINK; "file" gets the scratch file's path
    bool verbose;
    std::vector<std::string> onStderr;     // each there
    std::vector<std::string> notOnStderr;  // none there
    std::vector<std::string> sinkLines;    // each a line the sink was given
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class GameLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(GameLogTest, LinesGoWhereTheHostWantsThem) {
    const LogCase& c = GetParam();
    const auto scratch = ScratchFolder();
    const auto sinkFile = scratch / "sink.txt";
    const std::string sink = std::string(c.sink) == "file" ? "file:" + sinkFile.string() : c.sink;
    std::string command = jvmtest::LibraryPreload() + "timeout -k 5 120 " + ShellQuote(jvmtest::JavaLauncher()) +
                          " -cp " + ShellQuote(jvmtest::QuietHostClassPath()) + " swish.testhost.LoggingHost " +
                          ShellQuote(SWISH_JNI_GAME_LIBRARY) + " " + ShellQuote(sink) + " 30 --seed 7 --prefs " +
                          ShellQuote((scratch / "prefs.json").string());
    if (c.verbose) command += " --verbose";
    const SwishResult run = RunCommand(command, scratch / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& text : c.onStderr) EXPECT_NE(run.err.find(text), std::string::npos) << text << " in\n" << run.err;
    for (const auto& text : c.notOnStderr) EXPECT_EQ(run.err.find(text), std::string::npos) << text << " in\n" << run.err;
    if (c.sinkLines.empty()) return;
    const std::string given = "\n" + ReadFile(sinkFile);
    for (const auto& line : c.sinkLines)
        EXPECT_NE(given.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << given;
}

INSTANTIATE_TEST_SUITE_P(
    Sinks, GameLogTest,
    ::testing::Values(
        LogCase{"NoSinkProblemsOnly", "none", false, {std::string("error: ") + kErrorText}, {kDebugLine}, {}},
        LogCase{"NoSinkVerbose", "none", true, {std::string("error: ") + kErrorText, kDebugLine}, {}, {}},
        LogCase{"SinkTakesEverything",
                "file",
                true,
                {},
                {kErrorText, kDebugLine},
                {std::string("3 ") + kDebugLine, std::string("6 ") + kErrorText}},
        LogCase{"ThrowingSinkIsDropped",
                "throw",
                false,
                {"swish: the log sink threw java.lang.IllegalStateException: this sink is broken",
                 std::string("error: ") + kErrorText},
                {kDebugLine, "Exception in"},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
