// The preference store on disk: round trip, recovery from a corrupt file,
// failed writes, and a save killed part-way through.
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        char tmpl[] = "/tmp/swish-prefs-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        log_.SetEcho(false);
        log_.AddSink([this](std::string_view line) { logLines_.emplace_back(line); });
        trace_.CaptureToString(&trace_text_);
    }
    ~PreferencesTest() override {
        trace_.Close();
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    std::string path() const { return (dir_ / "prefs.json").string(); }
    Preferences open() {
        Preferences p(log_, trace_);
        p.Open(path());
        return p;
    }
    void writeFile(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    std::string readFile(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }
    std::vector<nlohmann::json> traceEvents(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace_text_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("ev", "") == ev) out.push_back(j);
        }
        return out;
    }

    fs::path dir_;
    engine::Log log_;
    engine::Trace trace_;
    std::string trace_text_;
    std::vector<std::string> logLines_;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    {
        Preferences p = open();
        p.SetInt("BESTSCORE", 42);
        p.SetInt("NEG", -7);
        p.SetFloat("MusicValue", 0.1f);
        p.SetString("Name", "Zoë \"quoted\"\n");
        p.SetString("Empty", "");
        ASSERT_TRUE(p.Save());
    }
    Preferences p = open();
    EXPECT_EQ(p.GetInt("BESTSCORE"), 42);
    EXPECT_EQ(p.GetInt("NEG"), -7);
    EXPECT_EQ(p.GetFloat("MusicValue"), 0.1f);  // bit-exact, not just close
    EXPECT_EQ(p.GetString("Name"), "Zoë \"quoted\"\n");
    EXPECT_TRUE(p.HasKey("Empty"));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(PreferencesTest, AbsentOrOtherTypedKeysReadTheDefault) {
    Preferences p = open();
    p.SetInt("I", 3);
    p.SetString("S", "x");
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_EQ(p.GetFloat("I", 2.5f), 2.5f);
    EXPECT_EQ(p.GetString("I", "d"), "d");
    EXPECT_EQ(p.GetInt("S", -1), -1);
    p.DeleteKey("I");
    EXPECT_FALSE(p.HasKey("I"));
    EXPECT_EQ(p.GetInt("I", 5), 5);
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
    {
        Preferences p = open();
        p.SetInt("A", 1);
        p.SetInt("B", 2);
        ASSERT_TRUE(p.Save());
        p.DeleteKey("A");
        ASSERT_TRUE(p.Save());
    }
    Preferences p = open();
    EXPECT_FALSE(p.HasKey("A"));
    EXPECT_EQ(p.GetInt("B"), 2);
}

TEST_F(PreferencesTest, WritesAndSavesAreTraced) {
    Preferences p = open();
    p.SetInt("NUMLIFE", 5);
    p.SetFloat("SFXValue", 0.5f);
    p.SetString("Lang", "JP");
    ASSERT_TRUE(p.Save());
    EXPECT_TRUE(p.Save());  // nothing changed: no second write

    const auto prefs = traceEvents("pref");
    ASSERT_EQ(prefs.size(), 3u);
    EXPECT_EQ(prefs[0]["key"], "NUMLIFE");
    EXPECT_EQ(prefs[0]["type"], "int");
    EXPECT_EQ(prefs[0]["value"], 5);
    EXPECT_EQ(prefs[1]["type"], "float");
    EXPECT_EQ(prefs[1]["value"], 0.5);
    EXPECT_EQ(prefs[2]["type"], "string");
    EXPECT_EQ(prefs[2]["value"], "JP");
    EXPECT_EQ(traceEvents("pref_save").size(), 1u);
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefusedAndTheFileStaysReadable) {
    Preferences p = open();
    p.SetFloat("F", 1.0f);
    p.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    p.SetFloat("G", std::numeric_limits<float>::infinity());
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(logLines_.size(), 2u);
    Preferences again = open();
    EXPECT_EQ(again.GetFloat("F"), 1.0f);
    EXPECT_FALSE(again.HasKey("G"));
}

// Each of these is a file the store cannot trust as a whole.
TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<std::string> corrupt = {
        "",                                        // truncated to nothing
        "{\"A\": {\"type\": \"int\", \"val",       // cut off mid-save
        "[1, 2, 3]",                               // not an object
        "{\"A\": 3}",                              // entry without type
        "{\"A\": {\"type\": \"int\", \"value\": \"3\"}}",   // wrong value type
        "{\"A\": {\"type\": \"int\", \"value\": 1e20}}",    // not an int
        "{\"A\": {\"type\": \"int\", \"value\": 9999999999}}",  // out of range
        "{\"A\": {\"type\": \"blob\", \"value\": 1}}",      // unknown type
        "\xff\xfe garbage",
    };
    for (const auto& text : corrupt) {
        SCOPED_TRACE(text);
        for (auto& f : filesInDir()) fs::remove(dir_ / f);
        logLines_.clear();
        writeFile(text);

        Preferences p = open();
        EXPECT_FALSE(p.HasKey("A"));
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find("prefs.json.corrupt-1"), std::string::npos) << logLines_[0];
        EXPECT_EQ(readFile(path() + ".corrupt-1"), text);  // kept for inspection, byte for byte

        ASSERT_TRUE(p.Save());  // a good file replaces it, even with no change made
        Preferences again = open();
        EXPECT_EQ(logLines_.size(), 1u);
        EXPECT_FALSE(again.HasKey("A"));
    }
}

TEST_F(PreferencesTest, SecondCorruptionDoesNotOverwriteTheFirstAside) {
    writeFile("first");
    open();
    writeFile("second");
    open();
    EXPECT_EQ(readFile(path() + ".corrupt-1"), "first");
    EXPECT_EQ(readFile(path() + ".corrupt-2"), "second");
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndKeepsTheLastGoodFile) {
    Preferences p = open();
    p.SetInt("A", 1);
    ASSERT_TRUE(p.Save());
    const std::string good = readFile(path());

    // A folder where the temporary file goes makes the write fail, even for root.
    const std::string temp = path() + ".tmp-" + std::to_string(::getpid());
    fs::create_directory(temp);
    p.SetInt("A", 2);
    EXPECT_FALSE(p.Save());
    fs::remove(temp);

    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(readFile(path()), good);
    EXPECT_EQ(traceEvents("pref_save").size(), 1u);
    // The change is still pending and goes out with the next save that can.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(open().GetInt("A"), 2);
}

TEST_F(PreferencesTest, SaveIntoAMissingFolderFailsWithoutCrashing) {
    Preferences p(log_, trace_);
    p.Open((dir_ / "no" / "such" / "prefs.json").string());
    p.SetInt("A", 1);
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(logLines_.size(), 1u);
}

// A child process saves a growing store over and over; the parent kills it
// at varying points. Whatever instant the kill lands on, the file must parse
// as a complete store: every key up to its "count" present.
TEST_F(PreferencesTest, KilledDuringSaveLeavesACompleteStore) {
    {
        Preferences p = open();
        p.SetInt("count", 0);
        ASSERT_TRUE(p.Save());
    }
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            engine::Log log;
            log.SetEcho(false);
            engine::Trace trace;
            Preferences p(log, trace);
            p.Open(path());
            int n = p.GetInt("count", -1000);
            if (n < 0) ::_exit(3);
            const std::string filler(512, 'x');
            bool signalled = false;
            for (;;) {
                ++n;
                p.SetString("k" + std::to_string(n), filler);
                p.SetInt("count", n);
                if (!p.Save()) ::_exit(4);
                if (!signalled) {
                    signalled = true;
                    (void)!::write(ready[1], "r", 1);
                }
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(200 + round * 137 % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        logLines_.clear();
        Preferences p = open();
        ASSERT_TRUE(logLines_.empty()) << "round " << round << ": " << logLines_[0];
        const int count = p.GetInt("count", -1);
        ASSERT_GE(count, 1) << "round " << round;
        for (int k = 1; k <= count; ++k) ASSERT_TRUE(p.HasKey("k" + std::to_string(k))) << k;
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"prefs.json"}) << "a killed save's temporary file is cleared";
    }
}

TEST(PreferencesDefaultPath, FollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Preferences::DefaultPath(), "/data/home/swish/prefs.json");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/h", 1);
    EXPECT_EQ(Preferences::DefaultPath(), std::string(::getenv("HOME")) + "/.local/share/swish/prefs.json");
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
