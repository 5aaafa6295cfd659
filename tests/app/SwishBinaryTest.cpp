// The executable end to end: bad input, and the trace of a scripted session.
#include "SwishProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::literals::operator""_json_pointer;

const fs::path kSession = fs::path(SWISH_SOURCE_DIR) / "tests/app/data/drop-session.jsonl";

std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const auto cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One scripted drop-test session with a fresh preference file in `dir`.
SwishResult RunSession(const fs::path& dir, const std::string& traceName) {
    return RunSwish({"--headless", "--scene", "drop-test", "--seed", "7", "--device-time", "2026-12-23T10:00:00",
                     "--prefs", (dir / (traceName + ".prefs.json")).string(), "--script", kSession.string(),
                     "--trace", (dir / traceName).string()},
                    dir);
}

struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the scratch folder
    std::string scriptText;         // written to @/script.jsonl when not empty
    int exitCode;
    const char* mentions;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadRun& run, std::ostream* os) { *os << run.name; }

class SwishBinaryBadRunTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(SwishBinaryBadRunTest, EndsWithOneClearLineAndItsExitCode) {
    const fs::path dir = ScratchFolder();
    const BadRun& c = GetParam();
#if SWISH_HAVE_JNI
    // With the JNI backend built in, --host jvm runs; tests/jni covers it.
    if (std::string_view(c.name) == "JvmHostWithoutJni") GTEST_SKIP() << "built with the JNI backend";
#endif
    if (!c.scriptText.empty()) std::ofstream(dir / "script.jsonl") << c.scriptText;
    std::vector<std::string> args;
    for (std::string a : c.args) {
        if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    args.insert(args.end(), {"--prefs", (dir / "prefs.json").string()});
    SwishResult r = RunSwish(args, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string last = LastLine(r.err);
    EXPECT_EQ(last.rfind("swish: ", 0), 0u) << r.err;
    EXPECT_NE(last.find(c.mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwishBinaryBadRunTest,
    ::testing::Values(
        BadRun{"UnknownOption", {"--headless", "--frames", "1", "--jump"}, "", 2, "--jump"},
        BadRun{"NoStopCondition", {"--headless"}, "", 2, "--script"},
        BadRun{"MissingScript", {"--headless", "--script", "@/absent.jsonl"}, "", 2, "cannot read"},
        BadRun{"UnknownAction", {"--headless", "--script", "@/script.jsonl"},
               "{\"wait\": 0.1}\n\n{\"jump\": 1}\n", 2, "script.jsonl:3: unknown action \"jump\""},
        BadRun{"MalformedLine", {"--headless", "--script", "@/script.jsonl"}, "{\"wait\": 0.1}\n{\"wait\"\n", 2,
               "script.jsonl:2: not valid JSON"},
        BadRun{"UnwritableTrace", {"--headless", "--frames", "1", "--trace", "@/no/such/folder/t.jsonl"}, "", 2,
               "cannot write the trace"},
        // A full disk: every write of the trace fails.
        BadRun{"TraceOnFullDisk", {"--headless", "--frames", "30", "--trace", "/dev/full"}, "", 2,
               "writing the trace /dev/full failed"},
        BadRun{"BodiesWithoutATrace", {"--headless", "--frames", "1", "--trace-bodies"}, "", 2, "--trace"},
        BadRun{"JvmHostWithoutJni", {"--headless", "--frames", "1", "--host", "jvm"}, "", 2, "JNI"},
        BadRun{"ClickOnNothing", {"--headless", "--scene", "drop-test", "--script", "@/script.jsonl"},
               "{\"frames\": 2}\n{\"click\": \"btNowhere\"}\n", 1, "script.jsonl:2: click"},
        // Runs that would never end, or run for days.
        BadRun{"SecondsNotANumber", {"--headless", "--seconds", "nan"}, "", 2, "--seconds"},
        BadRun{"SecondsInfinite", {"--headless", "--seconds", "inf"}, "", 2, "--seconds"},
        BadRun{"SecondsPastTheLimit", {"--headless", "--seconds", "1e30"}, "", 2, "--seconds"},
        BadRun{"FramesPastWhatALongHolds", {"--headless", "--frames", "9223372036854775808"}, "", 2, "--frames"},
        BadRun{"FramesPastTheLimit", {"--headless", "--frames", "300000001"}, "", 2, "--frames"},
        BadRun{"EmptyDeviceTime", {"--headless", "--frames", "1", "--device-time", ""}, "", 2, "--device-time"},
        BadRun{"WaitPastTheLimit", {"--headless", "--script", "@/script.jsonl"}, "{\"frames\": 1}\n{\"wait\": 1e9}\n",
               2, "script.jsonl:2: wait must be at most"},
        BadRun{"FramesLinePastTheLimit", {"--headless", "--script", "@/script.jsonl"}, "{\"frames\": 2147483647}\n", 2,
               "script.jsonl:1: frames must be"},
        // Numbers past what the frame counts and the clock arithmetic hold.
        BadRun{"SwipeSecondsPastTheLimit", {"--headless", "--script", "@/script.jsonl"},
               "{\"swipe_ball\": {\"angle\": 90, \"length\": 500, \"seconds\": 1e300}}\n", 2,
               "script.jsonl:1: seconds must be at most"},
        BadRun{"SwipeHoldPastTheLimit", {"--headless", "--script", "@/script.jsonl"},
               "{\"swipe_ball\": {\"angle\": 90, \"length\": 500, \"seconds\": 0.2, \"hold\": 1e300}}\n", 2,
               "script.jsonl:1: hold must be at most"},
        BadRun{"ClockJumpPastTheLimit", {"--headless", "--script", "@/script.jsonl"},
               "{\"frames\": 1}\n{\"device_clock\": \"+1e300\"}\n{\"frames\": 1}\n", 2,
               "script.jsonl:2: device_clock must be at most"}),
    [](const ::testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

// Without a script a run goes to its limit.
TEST(SwishBinaryTest, ARunWithoutAScriptEndsAtItsLimit) {
    const fs::path dir = ScratchFolder();
    SwishResult r = RunSwish({"--headless", "--scene", "drop-test", "--seconds", "1", "--prefs",
                              (dir / "prefs.json").string(), "--trace", (dir / "trace.jsonl").string()},
                             dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = ReadFile(dir / "trace.jsonl");
    EXPECT_NE(trace.find("\"ev\":\"contact\""), std::string::npos) << "the ball never landed:\n" << trace;
}

// The scene's start-up runs before the script: the first ball is there for line 1.
TEST(SwishBinaryTest, ASwipeOnTheFirstLineFindsTheFirstBall) {
    const fs::path dir = ScratchFolder();
    std::ofstream(dir / "script.jsonl") << "{\"swipe_ball\": {\"angle\": 90, \"length\": 500, \"seconds\": 0.2}}\n";
    SwishResult r = RunSwish({"--headless", "--script", (dir / "script.jsonl").string(), "--device-time",
                              "2026-12-23T10:00:00", "--prefs", (dir / "prefs.json").string(), "--trace",
                              (dir / "trace.jsonl").string()},
                             dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir / "trace.jsonl");
    bool ballBeforeFirstFrame = false;
    for (std::string line; std::getline(in, line);) {
        const auto ev = nlohmann::json::parse(line, nullptr, false);
        if (ev.value("ev", "") == "create" && ev.value("object", "") == "Ball")
            ballBeforeFirstFrame = ballBeforeFirstFrame || ev.value("frame", -1) == 0;
    }
    EXPECT_TRUE(ballBeforeFirstFrame);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;  // reserves terabytes of address space: no limit fits
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A script far larger than the memory a run may use: 48 MB of valid lines
// under an address-space limit of 128 MB, of which loading swish and its
// libraries takes about 60. Holding the text whole would need it at least
// twice over.
class SwishLargeScriptTest : public ::testing::Test {
protected:
    static constexpr int kLines = 48'000;
    static constexpr const char* kLimit = "ulimit -v 131072; ";  // KiB

    // Writes kLines lines of about 1000 bytes each, the last one `lastLine`.
    static void WriteScript(const fs::path& file, const std::string& lastLine) {
        std::ofstream out(file, std::ios::binary);
        const std::string line = "{\"frames\": 0" + std::string(985, ' ') + "}\n";
        for (int i = 1; i < kLines; ++i) out << line;
        out << lastLine << '\n';
    }

    void SetUp() override {
        if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer's shadow memory exceeds any address-space limit";
    }
};

TEST_F(SwishLargeScriptTest, RunsInBoundedMemory) {
    const fs::path dir = ScratchFolder();
    WriteScript(dir / "script.jsonl", "{\"frames\": 3}");
    ASSERT_GT(fs::file_size(dir / "script.jsonl"), 47'000'000u);
    SwishResult r = RunSwish({"--headless", "--scene", "drop-test", "--script", (dir / "script.jsonl").string(),
                              "--prefs", (dir / "prefs.json").string()},
                             dir, kLimit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(SwishLargeScriptTest, ABadLastLineStopsTheRunBeforeItsFirstFrame) {
    const fs::path dir = ScratchFolder();
    WriteScript(dir / "script.jsonl", "{\"frames\": -3}");
    SwishResult r = RunSwish({"--headless", "--scene", "drop-test", "--script", (dir / "script.jsonl").string(),
                              "--prefs", (dir / "prefs.json").string(), "--trace", (dir / "trace.jsonl").string()},
                             dir, kLimit);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(LastLine(r.err).find("script.jsonl:48000: frames must be"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "trace.jsonl")) << "the run started";
}

// However little memory a run is given, it ends with one line: done, out of
// memory (exit 2), or the loader's own refusal before swish starts.
TEST_F(SwishLargeScriptTest, UnderAnyMemoryLimitARunEndsWithOneLineNeverACrash) {
    const fs::path dir = ScratchFolder();
    int done = 0;
    for (int mib = 30; mib <= 90; mib += 2) {
        const SwishResult r = RunSwish({"--headless", "--frames", "30", "--prefs", (dir / "prefs.json").string()}, dir,
                                       "ulimit -v " + std::to_string(mib * 1024) + "; ");
        const std::string last = LastLine(r.err);
        if (r.exitCode == 127 && r.err.find("error while loading shared libraries") != std::string::npos) continue;
        if (r.exitCode == 0) {
            ++done;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << mib << " MiB: " << r.err;
        EXPECT_EQ(last, "swish: out of memory") << mib << " MiB: " << r.err;
    }
    EXPECT_GT(done, 0) << "no limit was enough to run";
}

TEST(SwishBinaryTest, TheSameSessionGivesTheSameTraceByteForByte) {
    const fs::path dir = ScratchFolder();
    ASSERT_EQ(RunSession(dir, "a.jsonl").exitCode, 0);
    ASSERT_EQ(RunSession(dir, "b.jsonl").exitCode, 0);
    const std::string a = ReadFile(dir / "a.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir / "b.jsonl"));
}

// The whole scripted session, pinned. Any change to what the engine or the
// drop-test scene does in it shows up here: when the change is intended,
// replace the constant with the hash this test prints.
TEST(SwishBinaryTest, TheScriptedSessionTraceHasItsRecordedHash) {
    constexpr std::uint64_t kExpected = 0xf485aeeb8d8539dfull;
    const fs::path dir = ScratchFolder();
    SwishResult r = RunSession(dir, "trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::uint64_t actual = Fnv1a(ReadFile(dir / "trace.jsonl"));
    EXPECT_EQ(actual, kExpected) << fmt::format("trace hash is 0x{:016x}ull", actual);
}

TEST(SwishBinaryTest, ASessionDrivesTheSceneThroughEveryInputPathAndSavesOnExit) {
    const fs::path dir = ScratchFolder();
    SwishResult r = RunSession(dir, "trace.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::ifstream in(dir / "trace.jsonl");
    int creates = 0, hostMessages = 0, saves = 0;
    double lastT = 0;
    long lastFrame = 0;
    for (std::string line; std::getline(in, line);) {
        auto ev = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(ev.is_object()) << line;
        ASSERT_EQ(ev.begin().key(), "frame") << line;
        EXPECT_GE(ev["frame"].get<long>(), lastFrame) << line;
        EXPECT_GE(ev["t"].get<double>(), lastT) << line;
        lastFrame = ev["frame"].get<long>();
        lastT = ev["t"].get<double>();
        const std::string name = ev.value("ev", "");
        creates += name == "create";
        saves += name == "pref_save";
        if (name == "host_msg") {
            ++hostMessages;
            EXPECT_EQ(ev.value("method", ""), "dropBall");
            EXPECT_EQ(ev.value("arg", ""), "0.3");
        }
    }
    // The first drop, then one each from the host message, the button and the imgui button.
    EXPECT_EQ(creates, 4);
    EXPECT_EQ(hostMessages, 1);
    EXPECT_EQ(saves, 1);
    const auto prefs = nlohmann::json::parse(ReadFile(dir / "trace.jsonl.prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << "preferences not saved";
    EXPECT_EQ(prefs.value("/DROPS/value"_json_pointer, 0), 4) << prefs.dump();
}

}  // namespace

namespace {

// A headless run's terminal gets only warnings and errors, --verbose every
// line; the trace has every line either way.
TEST(SwishBinaryTest, TheTerminalGetsProblemsOnlyUnlessVerbose) {
    const fs::path dir = ScratchFolder();
    const fs::path script = dir / "unknown-receiver.jsonl";
    std::ofstream(script) << R"({"host": "setGems", "arg": "1", "to": "Nobody"})" << "\n"
                          << R"({"wait": 0.5})" << "\n";
    const std::string error = "error: host message setGems(1) to unknown object \"Nobody\" dropped";
    for (const bool verbose : {false, true}) {
        std::vector<std::string> args{"--headless", "--seed", "7", "--prefs", (dir / "prefs.json").string(),
                                      "--script", script.string(), "--trace", (dir / "trace.jsonl").string()};
        if (verbose) args.push_back("--verbose");
        const SwishResult r = RunSwish(args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Generate ball") != std::string::npos, verbose) << "verbose " << verbose << ":\n" << r.err;
        const std::string trace = ReadFile(dir / "trace.jsonl");
        EXPECT_NE(trace.find(R"("text":"Generate ball")"), std::string::npos);
    }
}

// A script that can be read once only (a pipe, /dev/stdin, a process
// substitution) runs as the same script from a file does: the same trace,
// byte for byte, and exit 0 only for a run that ran it.
TEST(SwishBinaryTest, AScriptFromAPipeRunsAsFromAFile) {
    const fs::path dir = ScratchFolder();
    const std::vector<std::string> common = {"--headless", "--scene", "drop-test", "--seed", "7", "--device-time",
                                             "2026-12-23T10:00:00"};
    const auto run = [&](const std::string& name, const std::string& feed, const std::string& scriptArg) {
        std::string command = "export XDG_STATE_HOME=" + ShellQuote((dir / "state").string()) + "; " + feed +
                              "timeout -k 5 120 " + ShellQuote(SWISH_BINARY);
        for (const auto& a : common) command += " " + ShellQuote(a);
        command += " --prefs " + ShellQuote((dir / (name + ".prefs.json")).string()) + " --trace " +
                   ShellQuote((dir / (name + ".jsonl")).string()) + " --script " + scriptArg;
        const std::string line = "bash -c " + ShellQuote(command) + " >/dev/null 2>" + ShellQuote((dir / (name + ".err")).string());
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string session = ShellQuote(kSession.string());
    ASSERT_EQ(run("file", "", session), 0) << ReadFile(dir / "file.err");
    const std::string expected = ReadFile(dir / "file.jsonl");
    ASSERT_NE(expected.find("\"ev\":\"host_msg\""), std::string::npos) << "the session's script did not run";
    struct Feed {
        const char* name;
        std::string feed, scriptArg;
    };
    const std::vector<Feed> feeds = {
        {"stdin", "cat " + session + " | ", "/dev/stdin"},
        {"substitution", "", "<(cat " + session + ")"},
    };
    for (const Feed& f : feeds) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(run(f.name, f.feed, f.scriptArg), 0) << ReadFile(dir / (std::string(f.name) + ".err"));
        EXPECT_EQ(ReadFile(dir / (std::string(f.name) + ".jsonl")), expected);
    }
    // A bad line from a pipe stops the run before its first frame, as from a file.
    const int bad = run("bad", "printf '{\"frames\": 1}\\n{\"jump\": 1}\\n' | ", "/dev/stdin");
    EXPECT_EQ(bad, 2);
    EXPECT_NE(ReadFile(dir / "bad.err").find("/dev/stdin:2: unknown action"), std::string::npos)
        << ReadFile(dir / "bad.err");
}

}  // namespace

namespace {

// An app process has no HOME and no XDG folders: the game's files have no
// place then, and the run says so in one line instead of saving into its
// working folder. A --files folder gives them one.
TEST(SwishBinaryTest, WithoutHomeOrXdgTheFilesGoWhereTheHostSaysOrNowhere) {
    const fs::path dir = ScratchFolder();
    const std::string bare = "unset HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME; ";
    struct Case {
        const char* name;
        bool files;  // --files given
    };
    for (const Case c : {Case{"nowhere", false}, Case{"files", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path work = dir / c.name;
        const fs::path files = dir / (std::string(c.name) + "-files");
        fs::create_directories(work);
        std::vector<std::string> args{"--headless", "--seed", "7", "--seconds", "1"};
        if (c.files) args.insert(args.end(), {"--files", files.string()});
        const SwishResult r = RunSwish(args, dir, "cd " + ShellQuote(work.string()) + " && " + bare);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::is_empty(work)) << "written in the working folder: " << fs::directory_iterator(work)->path();
        if (c.files) {
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(fs::exists(files / "prefs.json"));
        } else {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.err.find("warning: no folder for the game's files"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
