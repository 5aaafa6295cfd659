// The host conformance check (LibraryDriver --check, then
// scripts/compare-host-traces.py) as a host team runs it: the reference host
// against itself gives the same host calls and answers every run, and a
// host with a host team's usual mistakes (java/hostile/sloppy) is caught
// method by method.
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if SWISH_HAVE_WINDOW
constexpr bool kPictures = true;
#else
constexpr bool kPictures = false;
#endif

// The check's session with the host on `classPath`, into `out`.
SwishResult RunCheck(const std::string& classPath, const fs::path& out) {
    const std::string command = "SDL_AUDIODRIVER=dummy " + jvmtest::LibraryPreload() + "timeout -k 5 120 " +
                                ShellQuote(jvmtest::JavaLauncher()) + " -Dquillfern.host.clock=manual -cp " +
                                ShellQuote(classPath) + " swish.platform.LibraryDriver --library " +
                                ShellQuote(SWISH_JNI_GAME_LIBRARY) + " --check " + ShellQuote(out.string()) +
                                " --lockstep -- --seed 7";
    return RunCommand(command, out.string() + "-stderr.txt");
}

// The comparison's exit code, and its report (its stdout) in `err`.
SwishResult Compare(const fs::path& expected, const fs::path& actual) {
    const std::string script = std::string(SWISH_SOURCE_DIR) + "/scripts/compare-host-traces.py";
    const std::string inner = "exec python3 " + ShellQuote(script) + " " + ShellQuote(expected.string()) + " " +
                              ShellQuote(actual.string()) + " 1>&2";
    return RunCommand("sh -c " + ShellQuote(inner), actual.string() + "-compare.txt");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class HostConformanceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kPictures) GTEST_SKIP() << "this build has no window backend to draw with";
        dir_ = ScratchFolder();
        const SwishResult run = RunCheck(std::string(SWISH_JAVA_CLASSES), dir_ / "reference");
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    fs::path dir_;
};

// The session reaches what a real embedding does: the background, a new
// size, a time past the refill period, a second game.
TEST_F(HostConformanceCheck, TheReferenceHostGivesTheSameCallsAndAnswersEveryRun) {
    const auto first = jvmtest::ReadTrace((dir_ / "reference" / "game1.jsonl").string());
    EXPECT_EQ(jvmtest::EventsNamed(first, "app_pause").size(), 1u);
    EXPECT_EQ(jvmtest::EventsNamed(first, "app_resume").size(), 1u);
    EXPECT_EQ(jvmtest::EventsNamed(first, "surface").size(), 3u);
    EXPECT_EQ(jvmtest::EventsNamed(first, "shot").size(), 3u) << "a throw missing, or the paused gesture threw";
    // Past the refill period the game's count of HP rose once on its own (the throws only lower it).
    int refills = 0, last = -1;
    for (const auto& p : jvmtest::EventsNamed(first, "pref")) {
        if (p.value("key", "") != "NUMLIFE") continue;
        if (last >= 0 && p.value("value", 0) > last) ++refills;
        last = p.value("value", 0);
    }
    EXPECT_EQ(refills, 1);
    const auto second = jvmtest::ReadTrace((dir_ / "reference" / "game2.jsonl").string());
    EXPECT_EQ(jvmtest::EventsNamed(second, "shot").size(), 1u);

    const SwishResult again = RunCheck(std::string(SWISH_JAVA_CLASSES), dir_ / "again");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const SwishResult compared = Compare(dir_ / "reference", dir_ / "again");
    EXPECT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_EQ(Lines(compared.err), (std::vector<std::string>{"game1.jsonl: 13 of 13 methods match",
                                                             "game2.jsonl: 13 of 13 methods match"}))
        << compared.err;
}

// Each mistake shows as the first difference of the method it touches.
TEST_F(HostConformanceCheck, CatchesASloppyHostsMistakes) {
    const SwishResult run = RunCheck(jvmtest::HostileClassPath("sloppy"), dir_ / "sloppy");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const SwishResult compared = Compare(dir_ / "reference", dir_ / "sloppy");
    EXPECT_EQ(compared.exitCode, 1) << compared.err;
    struct Caught {
        const char* what;
        const char* starts;    // the line's start
        const char* contains;  // further on in it
    };
    const Caught caught[] = {
        // The fourth play, after 200 s: the reference host has refilled one HP meanwhile.
        {"no refill clock", "game1.jsonl: answer hpNumSync #4: expected \"8\"", "got \"7\""},
        {"a second clock reading", "game1.jsonl: answer hpTimeSync #2: expected \"180\"", "got \"179\""},
        {"the gems earned for the balance", "game1.jsonl: answer setGems #", "got \"20\""},
        {"no announcement to the second game", "game2.jsonl: answer setMaxHp #1: expected \"10\"", "got none"},
        {"so the second game cannot play", "game2.jsonl: call addGamePlayHP #1", "got none"},
    };
    const auto lines = Lines(compared.err);
    for (const Caught& c : caught) {
        bool found = false;
        for (const auto& line : lines)
            found = found || (line.rfind(c.starts, 0) == 0 && line.find(c.contains) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": no line \"" << c.starts << " ... " << c.contains << "\" in\n"
                           << compared.err;
    }
}

}  // namespace
