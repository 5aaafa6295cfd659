// The swish binary's window runs: no display is one line and a non-zero
// exit; in a display, --screenshot-at and the scenario's screenshot line
// write pictures of the window's size; on a full disk a trace ends the run, a
// screenshot is logged and the run goes on; the music plays on a real audio
// device (SDL's disk device, which writes what it plays to a file).
#include "app/SwishProcess.h"
#include "window/DiskAudio.h"
#include "window/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// What a user without a display gets: with no driver forced SDL may fall back
// to a driver that shows nothing, and with x11 forced it finds no server.
// Both end at once with one line. (The runtime folder is an empty one of the
// test's, as on a machine with no compositor running.)
struct NoDisplay {
    const char* name;
    const char* env;
};

void PrintTo(const NoDisplay& c, std::ostream* os) { *os << c.name; }

class WindowRunNoDisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(WindowRunNoDisplay, ExitsWithOneLine) {
    const auto scratch = ScratchFolder();
    std::filesystem::permissions(scratch, std::filesystem::perms::owner_all);
    SwishResult r = RunSwish({"--frames", "2", "--prefs", (scratch / "p.json").string()}, scratch,
                             std::string("export XDG_RUNTIME_DIR=") + ShellQuote(scratch.string()) +
                                 "; unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; " + GetParam().env);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowRunNoDisplay,
                         ::testing::Values(NoDisplay{"NoDriverForced", ""},
                                           NoDisplay{"X11Forced", "export SDL_VIDEODRIVER=x11; "}),
                         [](const ::testing::TestParamInfo<NoDisplay>& info) { return std::string(info.param.name); });

TEST(WindowRun, AnOffscreenDriverAskedForIsNotRefused) {
    const auto scratch = ScratchFolder();
    SwishResult r = RunSwish({"--frames", "2", "--prefs", (scratch / "p.json").string()}, scratch,
                             "unset DISPLAY WAYLAND_DISPLAY; export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; ");
    // Offscreen has no OpenGL in every build of SDL: it either runs or says why in one line.
    if (r.exitCode != 0) {
        EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
    }
}

TEST(WindowRun, ScreenshotsFromTheCommandLineAndTheScript) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    const auto scripted = scratch / "scripted.png";
    const auto timed = scratch / "timed.png";
    const auto script = scratch / "script.jsonl";
    std::ofstream(script) << "{\"wait\": 0.5}\n{\"screenshot\": \"" << scripted.string() << "\"}\n{\"wait\": 0.5}\n";
    const SwishResult r = RunSwish({"--window", "360x640", "--script", script.string(), "--screenshot-at", "0.8",
                                    timed.string(), "--prefs", (scratch / "p.json").string()},
                                   scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& file : {scripted, timed}) {
        const Picture p = Picture::Load(file.string());
        EXPECT_EQ(p.width(), 360) << file;
        EXPECT_EQ(p.height(), 640) << file;
    }
}

// The same scripted throw drawn in a window with a desktop OpenGL context and
// with an OpenGL ES one gives the same picture, pixel for pixel, at one
// sample and at four; the log says which kind each run drew with.
TEST(WindowRun, DesktopGlAndGlEsDrawTheSamePixels) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    for (const char* samples : {"1", "4"}) {
        Picture pictures[2];
        const char* kinds[] = {"desktop", "es"};
        const char* said[] = {"drawing with OpenGL 4", "drawing with OpenGL ES 3"};
        for (int k = 0; k < 2; ++k) {
            const auto shot = scratch / (std::string(kinds[k]) + samples + ".png");
            const auto script = scratch / "throw.jsonl";
            std::ofstream(script) << "{\"wait\": 1.5}\n"
                                  << "{\"swipe_ball\": {\"angle\": 90, \"length\": 700, \"seconds\": 0.2}}\n"
                                  << "{\"wait\": 0.4}\n{\"screenshot\": \"" << shot.string() << "\"}\n";
            const SwishResult r =
                RunSwish({"--window", "270x480", "--gl", kinds[k], "--msaa", samples, "--verbose", "--seed", "4",
                          "--script", script.string(), "--prefs", (scratch / (std::string(kinds[k]) + ".json")).string()},
                         scratch, "export SDL_AUDIODRIVER=dummy; ");
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_NE(r.err.find(said[k]), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(std::string(samples) + (samples[0] == '1' ? " sample " : " samples ")),
                      std::string::npos)
                << r.err;
            pictures[k] = Picture::Load(shot.string());
            ASSERT_EQ(pictures[k].width(), 270) << shot;
        }
        const engine::Rect whole{0, 0, 270, 480};
        // Not a blank frame twice: the court's wall and floor are there.
        EXPECT_GT(pictures[0].Count(whole, [](Rgb c) { return c.Luma() > 60; }), 270 * 480 / 4);
        EXPECT_EQ(pictures[0].CountDifferent(pictures[1], whole, 0), 0) << samples << " samples per pixel";
    }
}

// The terminal shows warnings and errors only; the whole debug log is in the
// log file under the XDG state folder, and on the terminal with --verbose.
TEST(WindowRun, TheDebugLogGoesToItsFileAndOnlyProblemsToTheTerminal) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    const auto logFile = scratch / "state" / "swish" / "swish.log";
    const std::vector<std::string> args = {"--frames", "3", "--window", "180x320", "--prefs",
                                           (scratch / "p.json").string()};
    const SwishResult quiet = RunSwish(args, scratch, "export SDL_AUDIODRIVER=dummy; ");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Generate ball"), std::string::npos) << quiet.err;
    EXPECT_NE(ReadFile(logFile).find("Generate ball\n"), std::string::npos) << ReadFile(logFile);

    std::vector<std::string> verbose = args;
    verbose.push_back("--verbose");
    const SwishResult loud = RunSwish(verbose, scratch, "export SDL_AUDIODRIVER=dummy; ");
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    EXPECT_NE(loud.err.find("Generate ball"), std::string::npos) << loud.err;
}

TEST(WindowRun, OnAFullDiskTheTraceEndsTheRunAndAScreenshotIsLogged) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    const std::string prefs = (scratch / "p.json").string();
    const SwishResult traced = RunSwish({"--window", "360x640", "--frames", "30", "--trace", "/dev/full",
                                         "--prefs", prefs}, scratch);
    EXPECT_EQ(traced.exitCode, 2) << traced.err;
    EXPECT_NE(traced.err.find("swish: writing the trace /dev/full failed"), std::string::npos) << traced.err;

    const auto trace = scratch / "t.jsonl";
    const auto script = scratch / "script.jsonl";
    const auto full = scratch / "full.png";  // a picture's name for the full device
    std::filesystem::create_symlink("/dev/full", full);
    std::ofstream(script) << "{\"wait\": 0.3}\n{\"screenshot\": \"" << full.string() << "\"}\n"
                             "{\"host\": \"setCountry\", \"arg\": \"JP\"}\n{\"frames\": 2}\n";
    const SwishResult shot = RunSwish({"--window", "360x640", "--script", script.string(), "--trace", trace.string(),
                                       "--prefs", prefs}, scratch);
    EXPECT_EQ(shot.exitCode, 0) << shot.err;
    const std::string text = ReadFile(trace);
    const auto logged = text.find("cannot write the screenshot " + full.string() + ": No space left on device");
    ASSERT_NE(logged, std::string::npos) << text;
    EXPECT_NE(text.find("\"method\":\"setCountry\"", logged), std::string::npos) << "the run went on";
}

TEST(WindowRun, MissingFontsFallBackToTheBuiltInFont) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    // A fontconfig configuration that knows no font folders at all.
    const auto conf = scratch / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (scratch / "cache").string()
                        << "</cachedir></fontconfig>\n";
    const auto shot = scratch / "shot.png";
    const auto errFile = scratch / "stderr.txt";
    const std::string command = "env FONTCONFIG_FILE=" + ShellQuote(conf.string()) + " XDG_STATE_HOME=" +
                                ShellQuote((scratch / "state").string()) + " " + ShellQuote(SWISH_BINARY) +
                                " --frames 20 --screenshot-at 0.5 " + ShellQuote(shot.string()) + " --prefs " +
                                ShellQuote((scratch / "p.json").string()) + " </dev/null >/dev/null 2>" +
                                ShellQuote(errFile.string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = ReadFile(errFile);
    ASSERT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("built-in font"), std::string::npos) << err;
    // The score "00" is still drawn, in white, in the middle of the top band.
    const Picture p = Picture::Load(shot.string());
    ASSERT_GT(p.width(), 0);
    const engine::Rect top{p.width() * 0.3f, p.height() * 0.85f, p.width() * 0.4f, p.height() * 0.15f};
    EXPECT_GT(p.Count(top, [](Rgb c) { return c.Luma() > 200; }), 100);
}

// A script stands in for a player's hands: its 2 s of game time take 2 s on
// the sound device (which writes in real time), not the moment the frames take
// to draw; --unpaced draws them back to back. Both give the same trace.
TEST(WindowRun, AScriptedRunPlaysAtTheGamesPace) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    const auto script = scratch / "script.jsonl";
    std::ofstream(script) << "{\"wait\": 2.0}\n";
    struct Run {
        bool unpaced;
        std::vector<float> samples;
        std::string trace;
    };
    Run runs[] = {{false, {}, {}}, {true, {}, {}}};
    for (Run& run : runs) {
        const std::string name = run.unpaced ? "unpaced" : "paced";
        const auto sound = scratch / (name + ".raw");
        const auto trace = scratch / (name + ".jsonl");
        const auto errFile = scratch / (name + ".err");
        const std::string command = "env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuote(sound.string()) +
                                    " " + ShellQuote(SWISH_BINARY) + " --window 180x320 --script " +
                                    ShellQuote(script.string()) + " --trace " + ShellQuote(trace.string()) +
                                    (run.unpaced ? " --unpaced" : "") + " --prefs " +
                                    ShellQuote((scratch / (name + ".json")).string()) + " </dev/null >/dev/null 2>" +
                                    ShellQuote(errFile.string());
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(errFile);
        run.samples = DiskAudio::ReadSamples(sound);
        // Less the one line that measures the start on the wall clock.
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);)
            if (line.find("first frame on screen") == std::string::npos) run.trace += line + '\n';
    }
    const double pacedSeconds = double(runs[0].samples.size()) / (DiskAudio::kRate * DiskAudio::kChannels);
    EXPECT_GE(pacedSeconds, 1.8) << "2 s of game time went by in " << pacedSeconds << " s of sound";
    EXPECT_FALSE(runs[0].trace.empty());
    EXPECT_EQ(runs[0].trace, runs[1].trace);
}

// No throw is made, so every sound in the file is the music's.
TEST(WindowRun, TheMusicPlaysOnTheAudioDevice) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display; the window tests run under xvfb-run";
    const auto scratch = ScratchFolder();
    const auto sound = scratch / "sound.raw";
    const auto errFile = scratch / "stderr.txt";
    const std::string command = "env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuote(sound.string()) + " " +
                                ShellQuote(SWISH_BINARY) + " --window 360x640 --seconds 1.5 --prefs " +
                                ShellQuote((scratch / "p.json").string()) + " </dev/null >/dev/null 2>" +
                                ShellQuote(errFile.string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(errFile);
    const std::vector<float> samples = DiskAudio::ReadSamples(sound);
    const auto audible = std::count_if(samples.begin(), samples.end(), [](float v) { return std::fabs(v) > 0.01f; });
    EXPECT_GT(samples.size(), std::size_t{DiskAudio::kRate} * DiskAudio::kChannels / 2)
        << "under half a second of sound written";
    EXPECT_GT(audible, 44100) << "the music is silent";
    EXPECT_LE(DiskAudio::Peak(samples), 0.36f);
}

}  // namespace
