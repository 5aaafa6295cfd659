// What the host gives the game to keep and read, as an app process has it:
// no HOME and no XDG folders (Android's), a files folder from the host
// (getFilesDir()), assets as a folder or as bytes by name (an APK's assets
// are not files) with the build's own folder out of reach, and a font file
// when fontconfig has no fonts. Each game runs in swish.testhost.Embedder,
// in a java process of its own started in an empty working folder.
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ClassPath() { return std::string(SWISH_JAVA_CLASSES) + ":" + SWISH_JAVA_TESTHOST; }

// An app process: no HOME, no XDG folders, a working folder of its own, and
// the build's asset folder out of reach.
std::string AppProcess(const fs::path& work) {
    return "cd " + ShellQuote(work.string()) +
           " && unset HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME XDG_CACHE_HOME; "
           "export SWISH_ASSETS=/nonexistent-swish-assets SDL_AUDIODRIVER=dummy; ";
}

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::istringstream in(text); std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> LogTexts(const fs::path& trace) {
    std::vector<std::string> texts;
    for (const auto& e : jvmtest::EventsNamed(jvmtest::ReadTrace(trace.string()), "log"))
        texts.push_back(e.value("text", ""));
    return texts;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A game's life: created, a few frames, sent to the background (it saves
// there), finished.
std::vector<std::string> ALife(const std::vector<std::string>& create) {
    return jvmtest::Join({create, {"frames", "5", "pause", "resume", "frames", "2", "finish"}});
}

TEST(HostFiles, WithoutHomeOrXdgOneLineSaysSoAndNothingLandsInTheWorkingFolder) {
    const fs::path dir = ScratchFolder();
    const fs::path work = dir / "work";
    fs::create_directories(work);
    const SwishResult run = jvmtest::Embed(
        ALife(jvmtest::CreateStep({"create"}, {"--seed", "7", "--device-time", "2026-12-23T10:00:00"})), dir,
        ClassPath(), AppProcess(work));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The assets are out of reach too, and say so; everything else is the one line.
    std::vector<std::string> lines;
    for (const auto& l : Lines(run.err))
        if (l.find("strings: cannot read") == std::string::npos) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("no folder for the game's files"), std::string::npos) << lines[0];
    EXPECT_TRUE(Entries(work).empty()) << "written in the working folder: " << Entries(work).front();
}

TEST(HostFiles, TheHostsFilesFolderKeepsThePreferencesAndTheLog) {
    const fs::path dir = ScratchFolder();
    const fs::path work = dir / "work";
    const fs::path files = dir / "files";  // not made yet, as on a first launch
    fs::create_directories(work);
    const SwishResult run = jvmtest::Embed(
        ALife(jvmtest::CreateStep({"create"}, {"--seed", "7", "--files", files.string(), "--device-time",
                                                "2026-12-23T10:00:00"})),
        dir, ClassPath(), AppProcess(work));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("no folder for the game's files"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(work).empty()) << "written in the working folder: " << Entries(work).front();
    const std::string prefs = ReadFile(files / "prefs.json");
    EXPECT_NE(prefs.find("\"ISROOKIE\""), std::string::npos) << prefs;
    // Every debug line, not only the problems the terminal gets.
    const std::string log = ReadFile(files / "swish.log");
    EXPECT_NE(log.find("Generate ball"), std::string::npos) << log;
}

// The Japanese texts reach the screen (a `text` event with one of them once
// the host says JP) when the build's folder is gone but the host gave the
// texts; without them the game falls back to English and says so.
TEST(HostFiles, TheHostsAssetsAsAFolderOrAsBytesGiveTheJapaneseTexts) {
    const fs::path dir = ScratchFolder();
    const fs::path shipped = fs::path(SWISH_SOURCE_DIR) / "assets";
    const fs::path folder = dir / "apk-assets";
    fs::create_directories(folder / "strings");
    for (const char* name : {"en.json", "ja.json"}) fs::copy_file(shipped / "strings" / name, folder / "strings" / name);
    struct Case {
        const char* name;
        std::vector<std::string> before;   // steps before create
        std::vector<std::string> options;  // create options beyond the trace
        bool japanese;
    };
    const Case cases[] = {
        {"folder", {}, {"--assets", folder.string()}, true},
        {"bytes",
         {"asset", "strings/ja.json", (shipped / "strings/ja.json").string(), "asset", "strings/en.json",
          (shipped / "strings/en.json").string()},
         {},
         true},
        {"none", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = dir / c.name;
        fs::create_directories(work);
        const fs::path trace = dir / (std::string(c.name) + ".jsonl");
        std::vector<std::string> options = {"--seed", "7", "--device-time", "2026-12-23T10:00:00", "--files",
                                            (work / "files").string(), "--trace", trace.string()};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const SwishResult run = jvmtest::Embed(
            jvmtest::Join({c.before, {"send", "setCountry", "JP"}, jvmtest::CreateStep({"create"}, options),
                           {"frames", "5", "finish"}}),
            dir, ClassPath(), AppProcess(work));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        bool shown = false;
        for (const auto& e : jvmtest::EventsNamed(jvmtest::ReadTrace(trace.string()), "text"))
            shown = shown || e.value("text", "").find("\u30d9\u30b9\u30c8\uff1a") != std::string::npos;  // ベスト：
        EXPECT_EQ(shown, c.japanese);
        EXPECT_EQ(AnyContains(LogTexts(trace), "strings: cannot read"), !c.japanese);
    }
}

TEST(HostFiles, PutAssetRefusesNamesOutsideTheAssetFolder) {
    const fs::path dir = ScratchFolder();
    const fs::path file = dir / "x.json";
    std::ofstream(file) << "{}";
    std::vector<std::string> steps;
    for (const char* name : {"", "/etc/passwd", "../x.json", "strings/../../x.json", "strings//ja.json"})
        steps.insert(steps.end(), {"try", "asset", name, file.string()});
    const SwishResult run = jvmtest::Embed(steps, dir, ClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int refused = 0;
    for (const auto& l : Lines(run.err)) refused += l.find("caught java.lang.IllegalArgumentException") == 0;
    EXPECT_EQ(refused, 5) << run.err;
}

#if SWISH_HAVE_WINDOW
// fontconfig with a configuration that has no fonts, as a system without
// fontconfig's fonts: the host's font file, or a font among the assets, draws
// the texts; without either, the built-in font.
TEST(HostFiles, AHostsFontDrawsTheTextsWhenFontconfigFindsNone) {
    const fs::path dir = ScratchFolder();
    const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const fs::path japanese = "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf";
    if (!fs::exists(latin) || !fs::exists(japanese)) GTEST_SKIP() << "needs fonts-dejavu-core and fonts-ipafont-gothic";
    const fs::path config = dir / "empty-fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const fs::path folder = dir / "assets";
    fs::create_directories(folder / "fonts");
    fs::copy_file(latin, folder / "fonts" / "Game.ttf");
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> options;
        std::string font;  // the font the texts use; "" the built-in one
        bool japanese;     // a face for Japanese texts
    };
    const Case cases[] = {
        {"none", {}, {}, "", false},
        {"host's file", {}, {"--font", latin.string()}, latin.string(), false},
        {"asset folder", {}, {"--assets", folder.string()}, (folder / "fonts" / "Game.ttf").string(), false},
        {"asset bytes", {"asset", "fonts/Japanese.ttf", japanese.string()}, {}, "host:fonts/Japanese.ttf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = dir / (std::string("work-") + std::to_string(&c - cases));
        fs::create_directories(work);
        const fs::path trace = work / "game.jsonl";
        std::vector<std::string> options = {"--seed", "7", "--files", (work / "files").string(), "--trace",
                                            trace.string()};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const SwishResult run = jvmtest::Embed(
            jvmtest::Join({c.before, jvmtest::CreateStep({"offscreen", "180", "320"}, options), {"frames", "2", "finish"}}),
            dir, ClassPath(), "export FONTCONFIG_FILE=" + ShellQuote(config.string()) + "; " + AppProcess(work));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto logs = LogTexts(trace);
        if (c.font.empty()) {
            EXPECT_TRUE(AnyContains(logs, "no font found through fontconfig; texts use the built-in font")) << run.err;
        } else {
            EXPECT_TRUE(AnyContains(logs, "no font found through fontconfig; texts use the font " + c.font)) << run.err;
            EXPECT_EQ(AnyContains(logs, "no Japanese font found"), !c.japanese) << run.err;
        }
    }
}
#endif

}  // namespace
