// Kills at random moments while the store saves: a child process opens the
// store, changes it and saves it over and over with a trace on disk, and is
// sent SIGKILL at a random instant of its life (start-up included). The file
// left behind must be complete and equal to one of the saves the trace
// records, and recent: the harness counts files older than the saves of the
// last 100 ms before the kill, and fails on any a second old.
//
// CI runs a few trials; the full run is one command:
//   SWISH_KILL_TRIALS=1000 build/swish_tests --gtest_filter=PreferencesKill.*
// (SWISH_KILL_SEED picks another sequence of moments.)
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// key -> "type|value", floats compared as floats.
using Store = std::map<std::string, std::string>;

double MonotonicSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Canonical(const std::string& type, const Json& value) {
    if (type == "float") return "float|" + fmt::format("{}", value.get<float>());
    if (type == "int") return "int|" + std::to_string(value.get<long long>());
    return "string|" + value.get<std::string>();
}

bool ReadStore(const fs::path& file, Store& out) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) return false;
    out.clear();
    for (const auto& [key, entry] : doc.items()) out[key] = Canonical(entry["type"], entry["value"]);
    return true;
}

// The child: saves until killed (or, should the kill never come, for 10 s).
[[noreturn]] void SaveUntilKilled(const fs::path& prefs, const fs::path& tracePath, unsigned seed) {
    engine::Log log;
    log.SetEcho(false);
    engine::Time time;
    engine::Trace trace;
    std::string why;
    if (!trace.Open(tracePath.string(), why)) ::_exit(3);
    trace.SetClock(&time);
    time.time = MonotonicSeconds();
    engine::Preferences p(log, trace);
    p.Open(prefs.string());
    std::mt19937 rng(seed);
    int n = p.GetInt("count", 0);
    const double end = MonotonicSeconds() + 10;
    while (MonotonicSeconds() < end) {
        ++n;
        p.SetInt("count", n);
        p.SetString("k" + std::to_string(n % 40), std::string(rng() % 600, static_cast<char>('a' + n % 26)));
        p.SetFloat("f", static_cast<float>(n) * 0.1f);
        time.time = MonotonicSeconds();
        ++time.frameCount;
        p.Save();
        ::usleep(static_cast<useconds_t>(rng() % 3000));
    }
    ::_exit(4);
}

struct Save {
    double t;
    Store store;
};

// Replays the trace: the store as each save handed it over.
std::vector<Save> SavesInTrace(const fs::path& trace, Store store) {
    std::vector<Save> saves;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const Json ev = Json::parse(line, nullptr, false);
        if (!ev.is_object()) break;  // the line the kill cut short
        const std::string name = ev.value("ev", "");
        if (name == "pref") store[ev["key"]] = Canonical(ev["type"], ev["value"]);
        else if (name == "pref_save") saves.push_back({ev["t"].get<double>(), store});
        else if (name == "log") ADD_FAILURE() << "the child logged: " << ev["text"];
    }
    return saves;
}

int TrialsWanted() {
    const char* text = std::getenv("SWISH_KILL_TRIALS");
    return text ? std::max(1, std::atoi(text)) : 12;
}

}  // namespace

TEST(PreferencesKill, AKillAtAnyMomentLeavesACompleteRecentSave) {
    char tmpl[] = "/tmp/swish-prefs-kill-XXXXXX";
    const fs::path dir = ::mkdtemp(tmpl);
    const fs::path prefs = dir / "prefs.json";
    const char* seedText = std::getenv("SWISH_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 1u;
    std::mt19937 rng(seed);
    const int trials = TrialsWanted();
    Store before;
    int lost = 0, damaged = 0, tooOld = 0, notASave = 0, withSaves = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(fmt::format("trial {} of seed {}", trial, seed));
        const fs::path trace = dir / "trace.jsonl";
        // Most kills land in the first quarter second (start-up, the first
        // saves); one in ten after a second of saving.
        const double waitSeconds = trial % 10 == 9 ? std::uniform_real_distribution<double>(1.0, 1.5)(rng)
                                                   : std::uniform_real_distribution<double>(0.0, 0.25)(rng);
        const unsigned childSeed = static_cast<unsigned>(rng());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveUntilKilled(prefs, trace, childSeed);
        ::usleep(static_cast<useconds_t>(waitSeconds * 1e6));
        const double killedAt = MonotonicSeconds();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);

        Store after;
        if (!fs::exists(prefs)) {
            // Only a kill before the first save was ever written may leave no file.
            if (!before.empty()) ++lost;
            continue;
        }
        if (!ReadStore(prefs, after)) {
            ++damaged;
            ADD_FAILURE() << "the file does not parse";
            break;
        }
        const std::vector<Save> saves = SavesInTrace(trace, before);
        withSaves += !saves.empty();
        int matched = -1;  // -1: the file as it was before this trial
        for (int i = static_cast<int>(saves.size()) - 1; i >= 0 && matched < 0; --i)
            if (saves[static_cast<std::size_t>(i)].store == after) matched = i;
        if (matched < 0 && after != before) {
            ++notASave;
            ADD_FAILURE() << "the file is none of the saves the trace records";
        }
        // The newest saves made 100 ms and 1 s before the kill. The first bound
        // holds while the disk writes a file in under 50 ms, which a loaded
        // machine does not promise: it is counted. A writer that falls a whole
        // second behind is a fault on any disk.
        int dueBy = -1, longDueBy = -1;
        for (int i = 0; i < static_cast<int>(saves.size()); ++i) {
            if (saves[static_cast<std::size_t>(i)].t <= killedAt - 0.1) dueBy = i;
            if (saves[static_cast<std::size_t>(i)].t <= killedAt - 1.0) longDueBy = i;
        }
        tooOld += matched < dueBy;
        if (matched < longDueBy)
            ADD_FAILURE() << "the file holds save " << matched << " but save " << longDueBy
                          << " was made over a second before the kill";
        before = after;
    }
    std::printf("preferences kill harness: %d trials (%d after saves began), %d lost, %d damaged, %d not a "
                "recorded save, %d older than 100 ms\n",
                trials, withSaves, lost, damaged, notASave, tooOld);
    EXPECT_EQ(lost + damaged + notASave, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Kills while a damaged file is salvaged: however often a start is cut
// short, the original is kept aside once, and whole.
TEST(PreferencesKill, AKillDuringSalvageKeepsTheOriginalAsideOnce) {
    char tmpl[] = "/tmp/swish-prefs-salvage-XXXXXX";
    const fs::path dir = ::mkdtemp(tmpl);
    const fs::path prefs = dir / "prefs.json";
    std::string damaged = "{\n \"BESTSCORE\": {\"type\": \"int\", \"value\": 31},\n \"A\": {\"type\": \"int\", \"value\": \"x\"}";
    for (int i = 0; i < 2000; ++i) damaged += fmt::format(",\n \"K{}\": {{\"type\": \"string\", \"value\": \"{}\"}}", i, std::string(200, 'v'));
    damaged += "\n}\n";
    std::mt19937 rng(3);
    const int trials = std::max(30, TrialsWanted() * 3);
    int cutShort = 0;
    double whole = 0;  // how long a start that is not cut short takes (the first trial)
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(fmt::format("trial {}", trial));
        // The same damage again once a start has written the good entries back.
        std::ofstream(prefs, std::ios::binary) << damaged;
        const double began = MonotonicSeconds();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log log;
            log.SetEcho(false);
            engine::Trace trace;
            engine::Preferences p(log, trace);
            p.Open(prefs.string());
            ::_exit(0);
        }
        if (trial == 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
            whole = MonotonicSeconds() - began;
            continue;
        }
        // Anywhere in a start, the salvage included.
        ::usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, whole)(rng) * 1e6));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        cutShort += WIFSIGNALED(status);
    }
    std::vector<std::string> asides;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) asides.push_back(e.path().string());
    std::printf("preferences salvage kills: %d starts of %.1f ms, %d cut short, %zu copies kept aside\n", trials,
                whole * 1000, cutShort, asides.size());
    ASSERT_LE(asides.size(), 1u);
    if (!asides.empty()) {
        std::ifstream in(asides[0], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), damaged) << "the copy kept aside is whole";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
