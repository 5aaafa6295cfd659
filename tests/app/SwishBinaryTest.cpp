// The executable end to end: bad input, and the trace of a scripted session.
#include "SwishProcess.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ostream>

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
        BadRun{"JvmHostWithoutJni", {"--headless", "--frames", "1", "--host", "jvm"}, "", 2, "JNI"},
        BadRun{"ClickOnNothing", {"--headless", "--scene", "drop-test", "--script", "@/script.jsonl"},
               "{\"frames\": 2}\n{\"click\": \"btNowhere\"}\n", 1, "script.jsonl:2: click"}),
    [](const ::testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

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
    constexpr std::uint64_t kExpected = 0x5cc0d9924092444bull;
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
