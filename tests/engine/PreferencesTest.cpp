// The preference store on disk: round trip, damaged and hostile files, files
// that cannot be read, failed writes, a second instance, a symlinked file.
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using namespace nlohmann::literals;

// Gives each test its own temporary folder, a silent log whose lines collect in logLines_, and a
// trace captured as text. A test opens a store with open(), changes it, calls Save() to hand the
// data over and Flush() to learn whether the write worked, then compares the file's bytes, the log
// lines and the trace events. Stores live inside the test body, often in an inner scope, so their
// destructors run while the fixture's log and trace still exist and before the file is opened
// again.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        char tmpl[] = "/tmp/swish-prefs-XXXXXX";
        // mkdtemp writes the generated name over the six X characters, so tmpl has to be a
        // writable array and not a pointer to a literal.
        dir_ = ::mkdtemp(tmpl);
        log_.SetEcho(false);
        log_.AddSink([this](std::string_view line) { logLines_.emplace_back(line); });
        trace_.CaptureToString(&trace_text_);
    }
    ~PreferencesTest() override {
        // Closed while trace_text_ still exists: members are destroyed in reverse order of
        // declaration, so the string would go before trace_.
        trace_.Close();
        std::error_code ec;
        // Deleting entries needs write and search permission on the folder. The error_code
        // overloads report failure without throwing, since an exception leaving a destructor ends
        // the program.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    std::string path() const { return (dir_ / "prefs.json").string(); }
    // Returns the store by value, so a bare open(); statement opens it and destroys it at once.
    // What Open found is read from logLines_, the trace and writable().
    Preferences open() {
        Preferences p(log_, trace_);
        p.Open(path());
        return p;
    }
    // The temporary stream is destroyed at the end of the statement, so the text is written out
    // and the file closed before the caller opens a store on it. Earlier contents are truncated.
    void writeFile(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    // Takes a path so that files set aside and link targets can be read too. A file that cannot be
    // opened gives an empty string, the same as an empty file.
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
    // Returns the events named ev in the order they were traced, so tests can index them.
    std::vector<nlohmann::json> traceEvents(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace_text_);
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a line that is not JSON becomes a discarded value;
            // is_object() is then false and the line is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("ev", "") == ev) out.push_back(j);
        }
        return out;
    }

    fs::path dir_;
    engine::Log log_;
    engine::Trace trace_;
    // JSON text, one event a line; traceEvents() parses it anew on each call.
    std::string trace_text_;
    // Tests clear this between phases so that a count covers only what happened since.
    std::vector<std::string> logLines_;
};

// The first store ends with its scope before the second opens, because two live stores on one file
// would leave the second read-only with a log line. Flush is not called, so the values read back
// also depend on the destructor completing the pending save.
TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    {
        Preferences p = open();
        p.SetInt("BESTSCORE", 42);
        p.SetInt("NEG", -7);
        p.SetFloat("MusicValue", 0.1f);
        p.SetString("Name", "Zoë \"quoted\"\n");
        p.SetString("Empty", "");
        // The literal is split before b because b is a hex digit and would otherwise be taken into
        // the \xc3 escape.
        p.SetString("NotUtf8", "a\xff\xc3" "b\x01");  // stored with its bad bytes replaced
        ASSERT_TRUE(p.Save());
    }
    Preferences p = open();
    EXPECT_EQ(p.GetInt("BESTSCORE"), 42);
    EXPECT_EQ(p.GetInt("NEG"), -7);
    EXPECT_EQ(p.GetFloat("MusicValue"), 0.1f);  // bit-exact, not just close
    EXPECT_EQ(p.GetString("Name"), "Zoë \"quoted\"\n");
    EXPECT_TRUE(p.HasKey("Empty"));
    // 0xFF is not valid anywhere in UTF-8, and 0xC3 needs a continuation byte but is followed by
    // b. Each becomes U+FFFD, the bytes EF BF BD, while the control byte 0x01 survives unchanged.
    EXPECT_EQ(p.GetString("NotUtf8"), "a\xef\xbf\xbd\xef\xbf\xbd" "b\x01");
    EXPECT_TRUE(logLines_.empty()) << logLines_[0];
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
        // A deletion is the only change before the second save. If it did not count as a change,
        // Save would have nothing to write and A would come back at the next open.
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
    // 0.5 has an exact binary form, so the float widened to double compares equal; a value such as
    // 0.1f would not equal 0.1 here.
    EXPECT_EQ(prefs[1]["value"], 0.5);
    EXPECT_EQ(prefs[2]["type"], "string");
    EXPECT_EQ(prefs[2]["value"], "JP");
    // Read without a Flush, so the event has to come from the Save call and not from the later
    // disk write.
    EXPECT_EQ(traceEvents("pref_save").size(), 1u);
}

TEST_F(PreferencesTest, NonFiniteFloatAndOverlongStringAreRefusedAndTheFileStaysReadable) {
    {
        Preferences p = open();
        p.SetFloat("F", 1.0f);
        // A refused value leaves the old one in place: F still reads 1.0 after reopening. JSON has
        // no notation for NaN or infinity, so neither could be stored as a number.
        p.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
        p.SetFloat("G", std::numeric_limits<float>::infinity());
        // One character over the limit, the shortest string that is too long.
        p.SetString("S", std::string(engine::kMaxPreferenceString + 1, 'x'));
        ASSERT_TRUE(p.Save());
        ASSERT_TRUE(p.Flush());
    }
    // One line for each refused value: the NaN, the infinity and the long string. Counted after
    // the scope, so it also shows that the destructor adds none.
    EXPECT_EQ(logLines_.size(), 3u);
    logLines_.clear();
    Preferences again = open();
    EXPECT_TRUE(logLines_.empty()) << logLines_[0];
    EXPECT_EQ(again.GetFloat("F"), 1.0f);
    EXPECT_FALSE(again.HasKey("G"));
    EXPECT_FALSE(again.HasKey("S"));
}

// What a damaged or hostile file keeps. Every file holds BESTSCORE 57 where it
// can, and one bad entry "A".
struct HostileFile {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    bool bestScoreSurvives;
    int dropped;  // bad entries named in the log line
    // With None the trace's aside field is empty. With Copy or Moved it names the .corrupt-1 file,
    // which must hold the original bytes.
    enum Aside { None, Copy, Moved } aside;
};

// badEntry is pasted in raw as the value of A, so it may be broken JSON. WithBest("3") gives an
// object whose A is the bare number 3, an entry without a type.
std::string WithBest(const std::string& badEntry) {
    return "{\"BESTSCORE\": {\"type\": \"int\", \"value\": 57}, \"A\": " + badEntry + "}";
}

// The damaged entry "A" before BESTSCORE, one entry a line as the store writes them.
std::string DamagedFirst(const std::string& badEntry) {
    // WithBest puts the good entry ahead of the damage; here it comes after, so BESTSCORE is found
    // only if reading resumes past the damaged line.
    return "{\n \"A\": " + badEntry + ",\n \"BESTSCORE\": {\"type\": \"int\", \"value\": 57}\n}\n";
}

// ASCII `text` as UTF-16 after the byte-order mark `bom`.
std::string Utf16(const std::string& bom, const std::string& text, bool bigEndian) {
    // Each character becomes two bytes, the zero first for big-endian: { is 00 7B there and 7B 00
    // in little-endian.
    std::string out = bom;
    for (char c : text) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

// The number rows sit just outside what the types hold. An int ends at 2147483647 and -2147483648,
// so those rows miss by one. 1e39 fits a double but exceeds the largest float, about 3.4e38, while
// 1e400 exceeds even a double, about 1.8e308, and so fails inside the JSON parser.
std::vector<HostileFile> HostileFiles() {
    // 200000 characters of balanced brackets: valid JSON, but a reader that recurses once a level
    // would need 100000 nested calls and could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The two truncated rows show where salvage ends. Cut inside A, the file still has a whole
    // BESTSCORE, so one entry is dropped and the rest kept. Cut inside BESTSCORE, there is no
    // whole entry left, so the file goes aside with nothing counted as dropped.
    return {
        {"IntPast2To31", WithBest(R"({"type": "int", "value": 2147483648})"), true, 1, HostileFile::Copy},
        {"IntBelowMinus2To31", WithBest(R"({"type": "int", "value": -2147483649})"), true, 1, HostileFile::Copy},
        {"IntAsString", WithBest(R"({"type": "int", "value": "42"})"), true, 1, HostileFile::Copy},
        {"NullValue", WithBest(R"({"type": "int", "value": null})"), true, 1, HostileFile::Copy},
        {"IntNotWhole", WithBest(R"({"type": "int", "value": 1.5})"), true, 1, HostileFile::Copy},
        {"FloatBeyondFloatRange", WithBest(R"({"type": "float", "value": 1e39})"), true, 1, HostileFile::Copy},
        // Syntax damage ends the JSON parser, not the reading: the entry it hits is named, the next read.
        {"FloatBeyondDoubleRange", WithBest(R"({"type": "float", "value": -1e400})"), true, 1, HostileFile::Copy},
        {"FloatBeyondDoubleRangeFirst", DamagedFirst(R"({"type": "float", "value": 1e400})"), true, 1, HostileFile::Copy},
        {"LoneSurrogateFirst", DamagedFirst(R"({"type": "string", "value": "\ud800"})"), true, 1, HostileFile::Copy},
        {"ControlByteFirst", DamagedFirst("{\"type\": \"string\", \"value\": \"a\x01b\"}"), true, 1, HostileFile::Copy},
        {"BrokenOpeningBrace", "#" + WithBest(R"({"type": "int", "value": "42"})").substr(1), true, 1, HostileFile::Copy},
        {"Utf8ByteOrderMark", "\xEF\xBB\xBF" + WithBest(R"({"type": "int", "value": "42"})"), true, 1, HostileFile::Copy},
        {"DoubledByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBF" + WithBest("3"), true, 1, HostileFile::Copy},
        {"Utf16LittleEndian", Utf16("\xFF\xFE", WithBest("3"), false), true, 1, HostileFile::Copy},
        {"Utf16BigEndian", Utf16("\xFE\xFF", WithBest("3"), true), true, 1, HostileFile::Copy},
        {"UnknownType", WithBest(R"({"type": "blob", "value": 1})"), true, 1, HostileFile::Copy},
        {"NoType", WithBest("3"), true, 1, HostileFile::Copy},
        {"DeeplyNestedValue", WithBest(R"({"type": "int", "value": )" + deep + "}"), true, 1, HostileFile::Copy},
        {"DeeplyNestedEntry", WithBest(deep), true, 1, HostileFile::Copy},
        {"TruncatedAfterAnEntry", R"({"BESTSCORE": {"type": "int", "value": 57}, "A": {"type": "int", "val)", true, 1,
         HostileFile::Copy},
        {"TruncatedBeforeAnyEntry", R"({"BESTSCORE": {"type": "int", "val)", false, 0, HostileFile::Moved},
        {"NotJson", "\xff\xfe garbage", false, 0, HostileFile::Moved},
        {"NotAnObject", "[1, 2, 3]", false, 0, HostileFile::Moved},
        {"DeeplyNestedDocument", deep, false, 0, HostileFile::Moved},
        {"Empty", "", false, 0, HostileFile::None},
    };
}

// Each table row runs as a test of its own with a new fixture, so the folder starts empty and the
// first file set aside gets the number 1.
class PreferencesHostileFileTest : public PreferencesTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(PreferencesHostileFileTest, KeepsEveryGoodEntryAndSaysWhatItDidInOneLine) {
    const HostileFile& c = GetParam();
    writeFile(c.text);
    {
        Preferences p = open();
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_EQ(p.HasKey("BESTSCORE"), c.bestScoreSurvives);
        if (c.bestScoreSurvives) {
            EXPECT_EQ(p.GetInt("BESTSCORE"), 57);
        }
        EXPECT_FALSE(p.HasKey("A"));
        // Damage does not make the store read-only, unlike a file that cannot be read.
        EXPECT_TRUE(p.writable());

        const auto load = traceEvents("pref_load");
        ASSERT_EQ(load.size(), 1u);
        EXPECT_EQ(load[0]["dropped"], c.dropped);
        const std::string aside = load[0]["aside"];
        if (c.aside == HostileFile::None) {
            EXPECT_EQ(aside, "");
        } else {
            EXPECT_EQ(aside, path() + ".corrupt-1");
            EXPECT_NE(logLines_[0].find(aside), std::string::npos) << logLines_[0];
            EXPECT_EQ(readFile(aside), c.text) << "the original is kept byte for byte";
        }
        if (c.dropped > 0) {
            EXPECT_NE(logLines_[0].find("\"A\""), std::string::npos) << logLines_[0];
        }
        // Save was not called: Flush waits for whatever Open itself queued, and the reopening
        // below depends on that having reached the disk.
        EXPECT_TRUE(p.Flush());
    }
    // The good entries are written back at once: the next start finds nothing to drop.
    logLines_.clear();
    Preferences again = open();
    // Where the damaged file was moved away there is nothing at path() now, and a missing file is
    // opened without a log line.
    EXPECT_TRUE(logLines_.empty()) << logLines_[0];
    if (c.bestScoreSurvives) {
        EXPECT_EQ(again.GetInt("BESTSCORE"), 57);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PreferencesHostileFileTest, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Some editors put a UTF-8 byte-order mark before the text: it is read as if absent.
TEST_F(PreferencesTest, OneUtf8ByteOrderMarkIsSkippedWithoutALine) {
    // A is a valid entry this time, despite the helper's parameter name. Two marks in a row count
    // as damage, as the DoubledByteOrderMark row shows.
    writeFile("\xEF\xBB\xBF" + WithBest(R"({"type": "int", "value": 3})"));
    Preferences p = open();
    EXPECT_TRUE(logLines_.empty()) << logLines_[0];
    EXPECT_EQ(p.GetInt("BESTSCORE"), 57);
    EXPECT_EQ(p.GetInt("A"), 3);
}

// A 100 MB file is not read into memory: it is moved aside whole, untouched.
TEST_F(PreferencesTest, HugeFileIsMovedAsideUnread) {
    // 100 << 20 is 104857600 bytes.
    constexpr off_t kSize = 100 << 20;
    {
        const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string head = R"({"BESTSCORE": {"type": "int", "value": 57}, "A": {"type": "string", "value": ")";
        ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        // Writing the last three bytes at kSize - 3 sets the length to exactly kSize. The skipped
        // range reads as zero bytes and takes no disk space where the file system supports sparse
        // files.
        ASSERT_EQ(::pwrite(fd, "\"}}", 3, kSize - 3), 3);  // one long string, sparse in between
        ::close(fd);
    }
    Preferences p = open();
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("larger than"), std::string::npos) << logLines_[0];
    // BESTSCORE stands complete at the head of the file, but nothing is salvaged from a file over
    // the size limit.
    EXPECT_FALSE(p.HasKey("BESTSCORE"));
    EXPECT_EQ(fs::file_size(path() + ".corrupt-1"), static_cast<std::uintmax_t>(kSize));
    EXPECT_FALSE(fs::exists(path()));
    fs::remove(path() + ".corrupt-1");
}

TEST_F(PreferencesTest, SecondDamagedFileDoesNotOverwriteTheFirstAside) {
    writeFile("first");
    // The returned store is destroyed in the same statement, which releases the file for the next
    // open(). The damaged file has been moved by then, so writeFile creates a new one.
    open();
    writeFile("second");
    open();
    EXPECT_EQ(readFile(path() + ".corrupt-1"), "first");
    // The number goes up because .corrupt-1 is taken by different contents; identical contents
    // would reuse it, as the next test shows.
    EXPECT_EQ(readFile(path() + ".corrupt-2"), "second");
}

// A salvage cut short after keeping the original aside, before the good
// entries were written back, finds the same damage at the next start: it is
// kept once, not once a start.
TEST_F(PreferencesTest, ADamagedFileIsKeptAsideOnceHoweverOftenItsSalvageIsCutShort) {
    const std::string damaged = WithBest(R"({"type": "int", "value": "42"})");
    writeFile(damaged);
    std::ofstream(path() + ".corrupt-1", std::ios::binary) << damaged;  // what the cut-short start left
    {
        Preferences p = open();
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(".corrupt-1"), std::string::npos) << logLines_[0];
        EXPECT_TRUE(p.Flush());
    }
    EXPECT_FALSE(fs::exists(path() + ".corrupt-2"));
    EXPECT_EQ(readFile(path() + ".corrupt-1"), damaged);
    // Neither keeping the original nor writing back the good entries may leave a temporary file
    // behind.
    for (auto& f : filesInDir()) EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f;
}

// The failures of a session's saves are told as they come, maybe long before
// its end: the end says once more that its last changes were lost, and what
// the file holds instead.
TEST_F(PreferencesTest, ASessionWhoseLastSavesFailedSaysSoAtItsEnd) {
    struct Case {
        const char* name;
        bool savedBeforeFailing;
        // Text the last log line must contain: what the file on disk still holds once the session
        // is over.
        const char* holds;
    };
    const std::vector<Case> cases = {
        {"every save failed", false, "the 1 entry it held when the session started"},
        {"later saves failed", true, "what this session saved"},
    };
    // Must follow the store's own naming of temporary files, path plus .tmp- plus the process id.
    // If the two differ, the folder made below blocks nothing and Flush succeeds.
    const std::string temp = path() + ".tmp-" + std::to_string(::getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the file back to one entry for each case; the expected words "the 1 entry" count
        // it.
        writeFile(R"({"BESTSCORE": {"type": "int", "value": 57}})");
        logLines_.clear();
        {
            Preferences p = open();
            ASSERT_TRUE(logLines_.empty()) << logLines_[0];
            if (c.savedBeforeFailing) {
                p.SetInt("A", 1);
                ASSERT_TRUE(p.Save());
                ASSERT_TRUE(p.Flush());
            }
            fs::create_directory(temp);  // every write fails from here on
            p.SetInt("A", 2);
            // Save returns true because the data was accepted for writing; Flush is what reports
            // the failed write.
            ASSERT_TRUE(p.Save());
            EXPECT_FALSE(p.Flush());
            ASSERT_EQ(logLines_.size(), 1u) << "the failure, as it came";
        }
        // The second line comes from the store's destructor, so it can be checked only after the
        // scope closes.
        ASSERT_EQ(logLines_.size(), 2u) << "and one line at the end";
        EXPECT_NE(logLines_[1].find("not saved"), std::string::npos) << logLines_[1];
        EXPECT_NE(logLines_[1].find(c.holds), std::string::npos) << logLines_[1];
        // Removed only once the store is gone. A living store retries a failed write by itself and
        // could succeed, and then there would be no loss to report. The next case also needs its
        // first writes to work.
        fs::remove(temp);
    }
}

// What cannot be read is never moved, copied over or replaced, and the start
// never waits on it.
struct UnreadableFile {
    const char* name;
    // Creates the unreadable thing at the path it is given, in a folder that has just been
    // emptied.
    std::function<void(const std::string&)> make;
    // Words the single log line must contain, giving the reason.
    const char* says;
};

TEST_F(PreferencesTest, UnreadableFileIsLeftAloneAndTheRunGoesOnWithDefaults) {
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero has no end.
    // The kind of file therefore has to be checked without waiting and before any contents are
    // read.
    const std::vector<UnreadableFile> cases = {
        {"directory", [](const std::string& p) { fs::create_directory(p); }, "is a directory"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is not a regular file"},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
        {"link loop",
         [](const std::string& p) {
             // The two links point at each other, so resolving either one fails and there is no
             // file to reach.
             fs::create_symlink(p + ".b", p);
             fs::create_symlink(p, p + ".b");
         },
         "cannot be read"},
        {"no permission",
         [](const std::string& p) {
             std::ofstream(p) << R"({"BESTSCORE": {"type": "int", "value": 57}})";
             fs::permissions(p, fs::perms::none);
         },
         "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
        // filesInDir() has gathered the names before the first removal, so the folder is not
        // changed while it is being listed. Removing a symlink deletes the link and not its
        // target.
        for (auto& f : filesInDir()) fs::remove(dir_ / f);
        trace_text_.clear();
        c.make(path());
        // symlink_status does not follow links, so a link is recorded as a link and not as the
        // device behind it.
        const auto before = fs::symlink_status(path()).type();

        // Opened from a thread: if it ever blocked on the FIFO, the test frees it.
        engine::Log log;
        log.SetEcho(false);
        std::vector<std::string> lines;
        log.AddSink([&lines](std::string_view line) { lines.emplace_back(line); });
        auto p = std::make_shared<Preferences>(log, trace_);
        auto opened = std::async(std::launch::async, [p, this] { p->Open(path()); });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the write end releases a reader stuck in open. O_NONBLOCK keeps this call
            // from blocking in turn: with no reader it fails and fd stays negative.
            const int fd = ::open(path().c_str(), O_WRONLY | O_NONBLOCK);
            opened.wait();
            if (fd >= 0) ::close(fd);
            ADD_FAILURE() << "Open waited on the file";
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_FALSE(p->writable());
        p->SetInt("BESTSCORE", 3);
        EXPECT_FALSE(p->Save());
        EXPECT_FALSE(p->Flush());
        // The refused Save and Flush add no line: the one from Open has already told the user.
        EXPECT_EQ(lines.size(), 1u);
        p.reset();
        EXPECT_EQ(fs::symlink_status(path()).type(), before) << "left in place";
        for (auto& f : filesInDir()) EXPECT_EQ(f.find(".corrupt"), std::string::npos) << f;
        std::error_code ec;
        // Without nofollow the change would reach through the symlink to /dev/zero when the test
        // runs as root. Errors land in ec, as a link's own mode may not be changeable.
        fs::permissions(path(), fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow, ec);
    }
}

TEST_F(PreferencesTest, FailedWriteKeepsTheLastGoodFileSaysSoOnceAndRecovers) {
    Preferences p = open();
    p.SetInt("A", 1);
    ASSERT_TRUE(p.Save());
    ASSERT_TRUE(p.Flush());
    const std::string good = readFile(path());

    // A folder where the temporary file goes makes the write fail, even for root.
    const std::string temp = path() + ".tmp-" + std::to_string(::getpid());
    fs::create_directory(temp);
    for (int i = 2; i < 12; ++i) {
        p.SetInt("A", i);
        EXPECT_TRUE(p.Save());  // handed over; the disk answers later
        EXPECT_FALSE(p.Flush());
    }
    // The loop runs for i from 2 to 11, so ten failed writes share this one line.
    ASSERT_EQ(logLines_.size(), 1u) << "rate-limited to one line";
    EXPECT_NE(logLines_[0].find("kept"), std::string::npos) << logLines_[0];
    EXPECT_EQ(readFile(path()), good);
    // The first save plus the ten in the loop: a save is traced when it is accepted, even if its
    // write fails later.
    EXPECT_EQ(traceEvents("pref_save").size(), 11u);

    // The writer tries the last one again by itself once the disk lets it.
    fs::remove(temp);
    auto onDisk = [&] { return nlohmann::json::parse(readFile(path()), nullptr, false).value("/A/value"_json_pointer, 0); };
    // Waits at most 100 times 50 ms, about 5 seconds, and stops as soon as 11 appears. Save is not
    // called again, so only the writer's own retry can bring it there.
    for (int tries = 0; tries < 100 && onDisk() != 11; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(onDisk(), 11);
}

TEST_F(PreferencesTest, SaveIntoAMissingFolderFailsWithOneLine) {
    Preferences p(log_, trace_);
    p.Open((dir_ / "no" / "such" / "prefs.json").string());
    p.SetInt("A", 1);
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(p.Flush());
    // Counted while p is still alive; a store that ends with unsaved changes logs another line
    // from its destructor.
    EXPECT_EQ(logLines_.size(), 1u);
}

// The newest of a burst of saves is the one on disk.
TEST_F(PreferencesTest, LatestSaveWins) {
    Preferences p = open();
    for (int i = 1; i <= 200; ++i) {
        p.SetInt("count", i);
        p.SetString("k" + std::to_string(i), "v");
        ASSERT_TRUE(p.Save());
    }
    ASSERT_TRUE(p.Flush());
    const auto file = nlohmann::json::parse(readFile(path()));
    EXPECT_EQ(file["count"]["value"], 200);
    // The key count plus k1 to k200.
    EXPECT_EQ(file.size(), 201u);
}

// Saves close together are gathered into one write, but none waits for a
// flush: each burst reaches the disk by itself.
TEST_F(PreferencesTest, SavesReachTheDiskWithoutAFlush) {
    Preferences p = open();
    auto onDisk = [&] {
        const auto file = nlohmann::json::parse(readFile(path()), nullptr, false);
        // A missing or unparsable file counts as 0, which no burst waits for. The is_object check
        // is needed because value() throws on anything but an object.
        return file.is_object() ? file.value("/count/value"_json_pointer, 0) : 0;
    };
    for (int burst = 1; burst <= 3; ++burst) {
        for (int i = 1; i <= 10; ++i) {
            // Burst 1 stores 11 to 20, burst 2 stores 21 to 30 and burst 3 stores 31 to 40, so the
            // last value of one burst cannot be mistaken for that of another.
            p.SetInt("count", burst * 10 + i);
            ASSERT_TRUE(p.Save());
        }
        // Gives up after 200 times 10 ms, about 2 seconds.
        for (int tries = 0; tries < 200 && onDisk() != burst * 10 + 10; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(onDisk(), burst * 10 + 10) << "burst " << burst;
    }
}

// Saves reuse the buffers of earlier ones: a store that shrinks or changes a
// key's type is written as it is now, with nothing left over from before.
TEST_F(PreferencesTest, EverySaveWritesTheStoreAsItIsNow) {
    Preferences p = open();
    for (int round = 0; round < 6; ++round) {  // more rounds than buffers
        p.DeleteAll();
        // Alternates 12 and 3 keys, so every odd round writes a much shorter file than the one
        // before it.
        const int keys = round % 2 == 0 ? 12 : 3;
        for (int i = 0; i < keys; ++i) {
            const std::string key = "a_rather_long_key_" + std::to_string(i);
            // Adding the round shifts the types: key 0 is a string in round 0, an int in round 1
            // and a float in round 2. The strings also shrink from 40 to 35 characters, so
            // leftovers from a reused buffer would show.
            if ((i + round) % 3 == 0) p.SetString(key, std::string(40 - round, 'x'));
            else if ((i + round) % 3 == 1) p.SetInt(key, round * 100 + i);
            else p.SetFloat(key, 0.5f * static_cast<float>(round));
        }
        ASSERT_TRUE(p.Save());
        ASSERT_TRUE(p.Flush());
        const auto file = nlohmann::json::parse(readFile(path()));
        ASSERT_EQ(file.size(), static_cast<std::size_t>(keys)) << "round " << round;
        for (int i = 0; i < keys; ++i) {
            const std::string key = "a_rather_long_key_" + std::to_string(i);
            const auto& entry = file[key];
            if ((i + round) % 3 == 0) EXPECT_EQ(entry["value"], std::string(40 - round, 'x')) << key;
            else if ((i + round) % 3 == 1) EXPECT_EQ(entry["value"], round * 100 + i) << key;
            else EXPECT_EQ(entry["value"], 0.5 * round) << key;
        }
    }
}

// A second game on the same file (a second process) reads it but writes
// nothing, and leaves the first one's temporary files alone.
TEST_F(PreferencesTest, SecondInstanceRunsReadOnly) {
    Preferences first = open();
    first.SetInt("BESTSCORE", 57);
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(first.Flush());
    const std::string saved = readFile(path());
    // Looks like the temporary file of another process, one with the id 999999.
    const std::string othersTemp = path() + ".tmp-999999";
    std::ofstream(othersTemp) << "in progress";

    const std::string trace = (dir_ / "second.jsonl").string();
    // Runs the real program, since the lock has to hold between processes; the test that follows
    // covers two stores inside one process.
    const std::string command = std::string(SWISH_BINARY) + " --headless --frames 30 --prefs " + path() +
                                " --trace " + trace + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(trace);
    nlohmann::json load;
    for (std::string line; std::getline(in, line);) {
        auto ev = nlohmann::json::parse(line, nullptr, false);
        // Keeps the last pref_load event. If there is none, load stays null and the is_object
        // assertion below stops the test.
        if (ev.is_object() && ev.value("ev", "") == "pref_load") load = ev;
    }
    ASSERT_TRUE(load.is_object());
    EXPECT_EQ(load["saving"], false);
    // Read-only still means loaded: the second instance sees the one entry, BESTSCORE.
    EXPECT_EQ(load["entries"], 1);
    EXPECT_EQ(readFile(path()), saved) << "the second instance wrote the file";
    EXPECT_TRUE(fs::exists(othersTemp)) << "the second instance removed a temporary file it does not own";

    // The holder still saves.
    first.SetInt("BESTSCORE", 58);
    ASSERT_TRUE(first.Save());
    EXPECT_TRUE(first.Flush());
    fs::remove(othersTemp);
}

TEST_F(PreferencesTest, OnlyOneInstanceInAProcessWritesAndTheLockPassesOn) {
    // The optional lets the first store be destroyed in the middle of the test with reset().
    std::optional<Preferences> first(open());
    Preferences second = open();
    EXPECT_FALSE(second.writable());
    ASSERT_EQ(logLines_.size(), 1u);
    first.reset();
    // second is still open here, so a store that was refused the lock must not hold anything that
    // keeps third from taking it.
    Preferences third = open();
    EXPECT_TRUE(third.writable());
}

// Saves go to the link's target, in the target's folder; the link stays.
TEST_F(PreferencesTest, SymlinkedFileStaysALink) {
    fs::create_directory(dir_ / "real");
    const fs::path target = dir_ / "real" / "store.json";
    std::ofstream(target) << R"({"BESTSCORE": {"type": "int", "value": 57}})";
    // A relative target is resolved from the folder holding the link, not from the working folder,
    // so it leads to dir_/real/store.json.
    fs::create_symlink("real/store.json", path());
    {
        Preferences p = open();
        EXPECT_EQ(p.GetInt("BESTSCORE"), 57);
        p.SetInt("BESTSCORE", 60);
        ASSERT_TRUE(p.Save());
        ASSERT_TRUE(p.Flush());
    }
    // Renaming a new file onto path() itself would have replaced the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(open().GetInt("BESTSCORE"), 60);
    EXPECT_EQ(nlohmann::json::parse(readFile(target.string()))["BESTSCORE"]["value"], 60);
}

// An app process may have neither variable (Android's has no HOME): then
// there is no default place, rather than the working folder.
TEST(PreferencesDefaultPath, FollowsXdgDataHomeThenHomeElseNone) {
    struct Saved {
        const char* name;
        // Empty optional means the variable was unset, which has to be told apart from set but
        // empty. The value is copied because a later setenv may invalidate the pointer from
        // getenv.
        std::optional<std::string> value;
    };
    Saved saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (auto& v : saved)
        if (const char* old = std::getenv(v.name)) v.value = old;
    struct Case {
        const char* xdg;   // null: unset
        const char* home;
        const char* path;  // "": no default place
    };
    // Relative values are passed over: a relative XDG_DATA_HOME falls back to HOME, and a relative
    // or empty HOME counts as having none.
    const Case cases[] = {
        {"/data/home", "/h", "/data/home/swish/prefs.json"},
        {"relative/ignored", "/h", "/h/.local/share/swish/prefs.json"},
        {nullptr, "/h", "/h/.local/share/swish/prefs.json"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative/ignored", "relative-home", ""},
    };
    // Both variables are set or unset for every case, so no case depends on the one before or on
    // the caller's environment.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        if (c.home) ::setenv("HOME", c.home, 1);
        else ::unsetenv("HOME");
        EXPECT_EQ(Preferences::DefaultPath(), c.path);
    }
    // The environment belongs to the whole process, so later tests would see the changes. The loop
    // above uses EXPECT, which does not return on failure, so this is reached even when a case
    // fails.
    for (const auto& v : saved) {
        if (v.value) ::setenv(v.name, v.value->c_str(), 1);
        else ::unsetenv(v.name);
    }
}

}  // namespace
