// The game loaded as a shared library by a Java program (swish.platform.
// LibraryDriver), the shape an Android host uses: it plays the same session
// as the swish binary's --host jvm, frame for frame.
#include "GameSessionRun.h"

#include "app/SwishProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kScript = std::string(SWISH_SOURCE_DIR) + "/tests/jni/data/conformance-session.jsonl";

// Runs the driver in a java process of its own; exit code and stderr.
SwishResult RunDriver(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                      const std::string& classPath = SWISH_JAVA_CLASSES, const std::string& jvmOptions = "") {
    std::string command;
#ifdef SWISH_ASAN_RUNTIME
    // A sanitizer build's library needs the sanitizer runtime loaded first.
    command += "LD_PRELOAD=" + ShellQuote(SWISH_ASAN_RUNTIME) + " ";
#endif
    command += ShellQuote(jvmtest::JavaLauncher()) + " " + jvmOptions + " -Dquillfern.host.clock=manual -cp " +
               ShellQuote(classPath) + " swish.platform.LibraryDriver";
    for (const auto& a : args) command += " " + ShellQuote(a);
    return RunCommand(command, scratch / "driver-stderr.txt");
}

TEST(LibraryModeTest, AJavaProgramDrivingTheLibraryPlaysTheSameSessionAsTheBinary) {
    const auto scratch = ScratchFolder();
    const auto trace = scratch / "library-trace.jsonl";
    const SwishResult run = RunDriver({"--library", SWISH_JNI_GAME_LIBRARY, "--script", kScript, "--lockstep", "--",
                                       "--seed", "7", "--device-time", "2026-12-23T10:00:00", "--prefs",
                                       (scratch / "library-prefs.json").string(), "--trace", trace.string()},
                                      scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto library = jvmtest::ReadTrace(trace.string());
    const auto inProcess = jvmtest::RunSession(scenes::HostMode::Jvm, kScript, scratch, "in-process").trace;
    ASSERT_FALSE(jvmtest::EventsNamed(library, "host_call").empty());
    ASSERT_FALSE(jvmtest::EventsNamed(library, "host_msg").empty());
    ASSERT_EQ(library.size(), inProcess.size());
    for (std::size_t i = 0; i < library.size(); ++i) ASSERT_EQ(library[i], inProcess[i]) << "event " << i;
}

struct CheckedHost {
    const char* name;
    const char* hostile;  // folder under java/hostile; empty: the reference host
};

void PrintTo(const CheckedHost& c, std::ostream* os) { *os << c.name; }

class LibraryModeCheckedJniTest : public ::testing::TestWithParam<CheckedHost> {};

// -Xcheck:jni makes the VM check every JNI call of the game's: a call made
// with an exception pending, an exception left unchecked, and local
// references piling up in the one native call that plays the whole script
// are reported as warnings or a fatal error.
TEST_P(LibraryModeCheckedJniTest, TheVmsJniChecksFindNothingToReport) {
    const auto scratch = ScratchFolder();
    const std::string hostile = GetParam().hostile;
    const std::string classPath = hostile.empty() ? std::string(SWISH_JAVA_CLASSES) : jvmtest::HostileClassPath(hostile);
    const SwishResult run = RunDriver({"--library", SWISH_JNI_GAME_LIBRARY, "--script", kScript, "--lockstep", "--",
                                       "--seed", "7", "--prefs", (scratch / "prefs.json").string()},
                                      scratch, classPath, "-Xcheck:jni");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* complaint : {"WARNING in native method", "FATAL ERROR in native method", "JNI local refs"})
        EXPECT_EQ(run.err.find(complaint), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Hosts, LibraryModeCheckedJniTest,
                         ::testing::Values(CheckedHost{"ReferenceHost", ""}, CheckedHost{"EveryMethodThrows", "throwing"},
                                           CheckedHost{"NoProtocolMethods", "missing"},
                                           CheckedHost{"NoStaticGetter", "nogetter"},
                                           CheckedHost{"GetterThrows", "getterthrows"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadDriverRun {
    const char* name;
    std::vector<std::string> args;
    const char* said;  // in the driver's stderr
};

void PrintTo(const BadDriverRun& c, std::ostream* os) { *os << c.name; }

class LibraryModeRefusalTest : public ::testing::TestWithParam<BadDriverRun> {};

TEST_P(LibraryModeRefusalTest, ExitsWithUsageErrorAndOneReason) {
    const auto scratch = ScratchFolder();
    const SwishResult run = RunDriver(GetParam().args, scratch);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LibraryModeRefusalTest,
    ::testing::Values(BadDriverRun{"NoLibrary", {"--seconds", "1"}, "--library PATH is required"},
                      BadDriverRun{"BadGameOption", {"--library", SWISH_JNI_GAME_LIBRARY, "--", "--seed", "-1"}, "swish: --seed"},
                      BadDriverRun{"UnknownScene", {"--library", SWISH_JNI_GAME_LIBRARY, "--", "--scene", "moon"}, "moon"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A host team's own host, without the reference host's test hooks: the
// driver says in one line what --lockstep needs and plays on.
TEST(LibraryModeLockstepTest, AHostWithoutTheLockstepHooksPlaysOnAfterOneLine) {
    const auto scratch = ScratchFolder();
    const std::string classPath = std::string(SWISH_JAVA_HOSTILE) + "/quiet:" + SWISH_JAVA_CLASSES;
    const SwishResult run = RunDriver({"--library", SWISH_JNI_GAME_LIBRARY, "--script", kScript, "--lockstep", "--",
                                       "--seed", "7", "--prefs", (scratch / "prefs.json").string()},
                                      scratch, classPath);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("swish driver: --lockstep off: the host cannot be kept in step"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Exception in"), std::string::npos) << run.err;
    std::filesystem::remove_all(scratch);
}

}  // namespace
