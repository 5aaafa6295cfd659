// The game embedded as a Java host embeds it (swish.testhost.Embedder in a
// java process of its own): touches sent from the host's UI thread throw and
// score, the offscreen picture read back with readPixels shows the court as
// the camera sees it, sound reaches the audio device, a new surface size
// lays the game out again, and bad calls get one line each.
#include "BallOnScreen.h"
#include "EmbedderProcess.h"

#include "app/GameSession.h"
#include "engine/Camera.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/null/NullRenderBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFixedTime = "2026-12-23T10:00:00";

// Offscreen and window games need the window backend's renderer.
#if SWISH_HAVE_WINDOW
constexpr bool kPictures = true;
#else
constexpr bool kPictures = false;
#endif
#define SKIP_WITHOUT_PICTURES() \
    if (!kPictures) GTEST_SKIP() << "this build has no window backend to draw with"

std::string ClassPath() { return std::string(SWISH_JAVA_CLASSES) + ":" + SWISH_JAVA_TESTHOST; }

std::vector<std::string> GameOptions(const fs::path& dir, const std::string& name) {
    return {"--seed", "7", "--device-time", kFixedTime, "--prefs", (dir / (name + "-prefs.json")).string(),
            "--trace", (dir / (name + ".jsonl")).string()};
}

using jvmtest::BallOnScreen;

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t At(float x, float y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

Pixels ReadPixelsFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    auto next = [&in] {
        unsigned char b[4] = {0, 0, 0, 0};
        in.read(reinterpret_cast<char*>(b), 4);
        return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    };
    Pixels p;
    p.width = static_cast<int>(next());
    p.height = static_cast<int>(next());
    if (!in || p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384) return {};
    p.argb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (auto& px : p.argb) px = next();
    if (!in) return {};
    return p;
}

// The ball's orange: red strongest, blue weakest, and bright enough to be lit.
bool BallColoured(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 120 && r > g + 30 && g > b;
}

// The share of ball-coloured pixels in the 11 x 11 square around (x, y): its
// dark seams keep a ball's below 1.
double BallShareAround(const Pixels& p, engine::Vec2 at) {
    int ball = 0, all = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const float x = at.x + dx, y = at.y + dy;
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            ++all;
            ball += BallColoured(p.At(x, y)) ? 1 : 0;
        }
    return all ? double(ball) / all : 0;
}

// An upward swipe across the ball of `length` pixels over `moves` frames.
std::vector<std::string> SwipeUp(const char* step, engine::Vec2 from, float length, int moves) {
    return {step, std::to_string(from.x), std::to_string(from.y), "0", std::to_string(-length), std::to_string(moves)};
}

std::vector<nlohmann::json> Judged(const fs::path& trace) {
    return jvmtest::EventsNamed(jvmtest::ReadTrace(trace.string()), "judged");
}

TEST(EmbeddedPlay, ATouchSwipeFromTheHostsUiThreadScoresAGoal) {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(1080, 1920, dir);
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"create"}, GameOptions(dir, "game")), {"frames", "45"},
                       SwipeUp("swipe", ball, 500, 6), {"frames", "120", "finish"}}),
        dir, ClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto judged = Judged(dir / "game.jsonl");
    ASSERT_EQ(judged.size(), 1u) << "the swipe threw no ball";
    EXPECT_TRUE(judged[0].value("goal", false)) << judged[0].dump();
}

// A 360 x 640 game created with `createStep` ("offscreen", "window"): after
// three frames its picture shows the ball where the camera projects it, rows
// from the top, every pixel opaque.
void ExpectTheBallInThePictureOf(const char* createStep, const std::vector<std::string>& extraOptions = {},
                                 const std::string& logged = "") {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(360, 640, dir);
    std::vector<std::string> options = GameOptions(dir, "game");
    options.insert(options.end(), extraOptions.begin(), extraOptions.end());
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({createStep, "360", "640"}, options),
                       {"frames", "3", "pixels", (dir / "frame.bin").string(), "finish"}}),
        dir, ClassPath(), "SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Pixels frame = ReadPixelsFile(dir / "frame.bin");
    ASSERT_EQ(frame.width, 360);
    ASSERT_EQ(frame.height, 640);
    EXPECT_GT(BallShareAround(frame, ball), 0.5);
    // Rows run from the top: the same place counted from the bottom is not the ball.
    EXPECT_LT(BallShareAround(frame, {ball.x, 639 - ball.y}), 0.1);
    for (std::uint32_t px : frame.argb) ASSERT_EQ(px >> 24, 0xFFu) << "a pixel that is not opaque";
    if (!logged.empty()) {
        std::ifstream trace(dir / "game.jsonl");
        const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(logged), std::string::npos) << "the trace's log has no \"" << logged << "\"";
    }
}

TEST(EmbeddedPlay, ReadPixelsShowsTheBallWhereTheCameraProjectsIt) {
    SKIP_WITHOUT_PICTURES();
    ExpectTheBallInThePictureOf("offscreen");
}

// A phone's kind of context: the offscreen game on OpenGL ES 3.0, and the log says so.
TEST(EmbeddedPlay, ReadPixelsShowsTheBallOnOpenGlEs) {
    SKIP_WITHOUT_PICTURES();
    ExpectTheBallInThePictureOf("offscreen", {"--gl", "es"}, "drawing with OpenGL ES 3");
}

// A new surface size: the next picture has it, and the court is drawn for it
// (the ball where the camera projects it on that screen).
TEST(EmbeddedPlay, SurfaceChangedGivesPicturesOfTheNewSize) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(640, 360, dir);
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"offscreen", "360", "640"}, GameOptions(dir, "game")),
                       {"frames", "2", "surface", "640", "360", "frames", "1", "pixels", (dir / "frame.bin").string(),
                        "finish"}}),
        dir, ClassPath(), "SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Pixels frame = ReadPixelsFile(dir / "frame.bin");
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    EXPECT_GT(BallShareAround(frame, ball), 0.5);
    const auto surfaces = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "surface");
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[1].value("width", 0), 640);
    EXPECT_EQ(surfaces[1].value("height", 0), 360);
}

// The disk audio driver writes what the mixer plays to a file: the offscreen
// game's music is heard there once its worker has opened the device (seconds
// on a loaded machine in the sanitizer build), and a throw (the mouse this
// time) made then plays its sounds on the open device.
TEST(EmbeddedPlay, AnOffscreenGamesSoundReachesTheAudioDevice) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(360, 640, dir);
    const fs::path audio = dir / "audio.raw";
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"offscreen", "360", "640"}, GameOptions(dir, "game")),
                       {"waitsound", audio.string(), "60", "frames", "45"}, SwipeUp("mouseswipe", ball, 250, 6),
                       {"frames", "75", "finish"}}),
        dir, ClassPath(), "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuote(audio.string()) + " ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("sound: true"), std::string::npos) << "silence on the audio device\n" << run.err;
    ASSERT_EQ(Judged(dir / "game.jsonl").size(), 1u) << "the swipe threw no ball";
    const auto sounds = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "sound");
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const nlohmann::json& e) {
        return e.value("clip", "") == "release";
    })) << "no release sound in the trace";
}

// Two offscreen games one after the other in one process, each with its own
// GL context, play the same throw the same way.
TEST(EmbeddedPlay, TwoOffscreenGamesInOneProcessGiveTheSameTrace) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(360, 640, dir);
    std::vector<std::string> steps;
    for (const char* name : {"first", "second"})
        steps = jvmtest::Join({steps, jvmtest::HostStartUp(10, 180, "-1"),
                               jvmtest::CreateStep({"offscreen", "360", "640"}, GameOptions(dir, name)),
                               {"frames", "45"}, SwipeUp("mouseswipe", ball, 250, 6), {"frames", "75", "finish"}});
    const SwishResult run = jvmtest::Embed(steps, dir, jvmtest::QuietHostClassPath(), "SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Judged(dir / "first.jsonl").size(), 1u);
    jvmtest::ExpectSameLines(ReadFile(dir / "first.jsonl"), ReadFile(dir / "second.jsonl"));
}

// On the real clock, an offscreen game in the background for 8 s of wall
// clock: no frame runs meanwhile, and the refill that fell due (5 s period,
// the first 2 s after start, the next 7 s after: on a loaded machine the
// first may come before the pause) is added in the first frame after resume.
TEST(EmbeddedPlay, EightSecondsInTheBackgroundAreCaughtUpOnResume) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const fs::path trace = dir / "game.jsonl";
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::HostStartUp(4, 5, "2"),
                       jvmtest::CreateStep({"offscreen", "180", "320"},
                                           {"--seed", "7", "--prefs", (dir / "prefs.json").string(), "--trace",
                                            trace.string()}),
                       {"frames", "2", "pause", "frames", "3", "sleep", "8000", "resume", "frames", "2",
                        "pixels", (dir / "frame.bin").string(), "finish"}}),
        dir, jvmtest::QuietHostClassPath(), "SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const jvmtest::Background b = jvmtest::ReadBackground(jvmtest::ReadTrace(trace.string()));
    const long pausedAt = b.pausedAt, resumedAt = b.resumedAt;
    const auto& afterResume = b.livesAfterResume;
    ASSERT_EQ(pausedAt, 2);
    EXPECT_EQ(resumedAt, pausedAt) << "a frame ran in the background";
    ASSERT_FALSE(afterResume.empty()) << "no refill after resume";
    const int before = b.livesBeforePause >= 0 ? b.livesBeforePause : 4;
    EXPECT_EQ(afterResume[0], std::make_pair(resumedAt + 1, before + 1));
    EXPECT_EQ(ReadPixelsFile(dir / "frame.bin").width, 180) << "no picture after resume";
}

// Between surfaceChanged and the next frame the last picture has the old
// size: readPixels gives false, not the old pixels read with the new size.
TEST(EmbeddedPlay, ReadPixelsAfterSurfaceChangedWaitsForAFrameOfTheNewSize) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"offscreen", "64", "64"}, GameOptions(dir, "game")),
                       {"frames", "1", "pixelsinto", "4096", "surface", "96", "96", "pixelsinto", "9216", "frames", "1",
                        "pixelsinto", "9216", "finish"}}),
        dir, ClassPath(), "SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> results;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("readPixels: ", 0) == 0) results.push_back(line);
    EXPECT_EQ(results, (std::vector<std::string>{"readPixels: true", "readPixels: false", "readPixels: true"}))
        << run.err;
    EXPECT_NE(run.err.find("swish: readPixels: no frame drawn at the new size yet"), std::string::npos) << run.err;
}

// A finger on the ball when the app goes to the background: its gesture is
// cancelled, the move that waited for a frame is dropped, and a move the
// host sends after resume for that finger does not carry the old gesture
// on. No ball is thrown until a new swipe after resume throws one.
TEST(EmbeddedPlay, AGestureSpanningAPauseIsCancelledNotReplayed) {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(1080, 1920, dir);
    const std::string x = std::to_string(ball.x);
    const auto y = [&](float up) { return std::to_string(ball.y - up); };
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"create"}, GameOptions(dir, "game")),
                       {"frames", "45", "touch", "0", "0", x, y(0), "frames", "1", "touch", "0", "2", x, y(40),
                        "frames", "1", "touch", "0", "2", x, y(500), "pause", "frames", "3", "resume", "frames", "30",
                        "touch", "0", "2", x, y(600), "frames", "30", "touch", "0", "1", x, y(600), "frames", "30"},
                       SwipeUp("swipe", ball, 500, 6), {"frames", "60", "finish"}}),
        dir, ClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto events = jvmtest::ReadTrace((dir / "game.jsonl").string());
    const jvmtest::Background b = jvmtest::ReadBackground(events);
    ASSERT_GT(b.resumedAt, 0);
    const auto shots = jvmtest::EventsNamed(events, "shot");
    ASSERT_EQ(shots.size(), 1u) << "a ball thrown by the gesture from before the pause";
    EXPECT_GT(shots[0].value("frame", 0L), b.resumedAt + 90) << "not the new swipe's: " << shots[0].dump();
}

struct BadCall {
    const char* name;
    std::vector<std::string> steps;  // after a game is created
    const char* said;                // on stderr
};

void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class EmbeddedBadCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(EmbeddedBadCall, GetsOneLineAndTheHostGoesOn) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"offscreen", "64", "64"}, GameOptions(dir, "game")), {"frames", "1"},
                       GetParam().steps, {"sleep", "0"}}),
        dir, ClassPath(), "SDL_AUDIODRIVER=dummy ");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Exception in thread"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EmbeddedBadCall,
    ::testing::Values(
        BadCall{"EmptySurface", {"try", "surface", "0", "100", "finish"},
                "caught java.lang.IllegalArgumentException: swish: a surface of 0 x 100 pixels"},
        BadCall{"HugeSurface", {"try", "surface", "100", "100000", "finish"}, "each side must be 1 to 16384"},
        BadCall{"UnknownTouchPhase", {"touch", "0", "9", "10", "10", "frames", "1", "finish"},
                "warning: input: 1 pointer events ignored"},
        BadCall{"TouchAtNaN", {"touch", "0", "0", "NaN", "10", "frames", "1", "finish"},
                "warning: input: 1 pointer events ignored"},
        BadCall{"ArrayTooSmall", {"try", "pixelsinto", "100", "finish"},
                "readPixels needs 4096 ints for 64 x 64 pixels, the array has 100"},
        BadCall{"FrameAfterFinish", {"finish", "try", "frame", "0.03"},
                "caught java.lang.IllegalStateException: swish: no game with this handle"},
        // A view's UI thread may still send a touch or two after finish: ignored and counted.
        BadCall{"TouchAfterFinishFromTheUiThread", {"finish", "touch", "0", "0", "1", "1", "touch", "0", "1", "1", "1"},
                "swish: 1 touch or mouse event for a finished game ignored so far (the last was a touch)"},
        BadCall{"TouchAfterFinishFromTheGameThread", {"finish", "try", "gametouch", "0", "0", "1", "1"},
                "caught java.lang.IllegalStateException: swish: touch for a game that is not running"},
        BadCall{"ArrayTooSmallForTheNewSize", {"surface", "128", "128", "try", "pixelsinto", "4096", "finish"},
                "caught java.lang.IllegalArgumentException: swish: readPixels needs 16384 ints for 128 x 128 pixels"},
        BadCall{"FinishTwice", {"finish", "try", "finish"}, "swish: no game with this handle"},
        BadCall{"FrameFromAnotherThread", {"try", "uiframe", "frames", "1", "finish"},
                "caught java.lang.IllegalStateException: swish: this call must come from the thread that created the game"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mesa without its drivers: no OpenGL to draw offscreen with.
TEST(EmbeddedPlay, NothingToDrawWithRefusesCreateOffscreenInOneLine) {
    SKIP_WITHOUT_PICTURES();
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({{"try"}, jvmtest::CreateStep({"offscreen", "64", "64"}, GameOptions(dir, "game"))}), dir,
        ClassPath(), "LIBGL_DRIVERS_PATH=/nonexistent SDL_AUDIODRIVER=dummy ");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("caught java.lang.IllegalArgumentException: swish: cannot draw offscreen: "),
              std::string::npos)
        << run.err;
}

TEST(EmbeddedPlay, AGameWithoutAPictureHasNoPixelsToRead) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"create"}, GameOptions(dir, "game")),
                       {"frames", "1", "pixelsinto", "1", "finish"}}),
        dir, ClassPath());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("swish: readPixels: the game was created without a picture"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("readPixels: false"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// These need a display: CTest runs them again under Xvfb.
class EmbeddedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        SKIP_WITHOUT_PICTURES();
    }
};

TEST_F(EmbeddedWindow, TheGamesOwnWindowShowsTheCourt) { ExpectTheBallInThePictureOf("window"); }

TEST_F(EmbeddedWindow, TheGamesOwnWindowShowsTheCourtOnOpenGlEs) {
    ExpectTheBallInThePictureOf("window", {"--gl", "es"}, "drawing with OpenGL ES 3");
}

// A paused game's own window still answers: its close (here SDL's quit
// event from SIGINT, which SDL takes when the VM leaves that signal alone,
// -Xrs) is seen while the game runs no frame.
TEST_F(EmbeddedWindow, APausedGamesWindowStillTakesItsClose) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = jvmtest::Embed(
        jvmtest::Join({jvmtest::CreateStep({"window", "180", "320"}, GameOptions(dir, "game")),
                       {"frames", "3", "pause", "sigint", "waitclose", "10", "finish"}}),
        dir, ClassPath(), "JAVA_TOOL_OPTIONS=-Xrs SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("closeRequested: true"), std::string::npos) << run.err;
    const jvmtest::Background b = jvmtest::ReadBackground(jvmtest::ReadTrace((dir / "game.jsonl").string()));
    EXPECT_EQ(b.pausedAt, 3);
    EXPECT_EQ(b.resumedAt, -1);
}

// The reference desktop host: a Swing window showing the offscreen picture,
// frames on its game thread for a second of game time, the last picture saved.
TEST_F(EmbeddedWindow, TheDesktopHostPlaysAndShowsThePicture) {
    const fs::path dir = ScratchFolder();
    const fs::path png = dir / "last.png";
    std::string command = "SDL_AUDIODRIVER=dummy " + jvmtest::LibraryPreload() + "timeout -k 5 120 " +
                          ShellQuote(jvmtest::JavaLauncher()) + " -cp " +
                          ShellQuote(SWISH_JAVA_CLASSES) + " app.quillfern.portal.sdk.DesktopHost --library " +
                          ShellQuote(SWISH_JNI_GAME_LIBRARY) + " --size 270x480 --seconds 1 --save-frame " +
                          ShellQuote(png.string()) + " --";
    for (const auto& o : GameOptions(dir, "game")) command += " " + ShellQuote(o);
    const SwishResult run = RunCommand(command, dir / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto events = jvmtest::ReadTrace((dir / "game.jsonl").string());
    // Host messages reach the game only in frames.
    EXPECT_FALSE(jvmtest::EventsNamed(events, "host_msg").empty()) << "no frame ran, or the reference host did not answer";
}

// The desktop host's window minimized for a second: the game is paused
// while it is (no frame runs) and resumed when it is restored.
TEST_F(EmbeddedWindow, TheDesktopHostPausesTheGameWhileMinimized) {
    const fs::path dir = ScratchFolder();
    std::string command = "SDL_AUDIODRIVER=dummy " + jvmtest::LibraryPreload() + "timeout -k 5 120 " +
                          ShellQuote(jvmtest::JavaLauncher()) + " -cp " + ShellQuote(ClassPath()) +
                          " swish.testhost.MinimizedDesktopHost 1000 --library " + ShellQuote(SWISH_JNI_GAME_LIBRARY) +
                          " --size 135x240 --seconds 1.5 --";
    for (const auto& o : GameOptions(dir, "game")) command += " " + ShellQuote(o);
    const SwishResult run = RunCommand(command, dir / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("restored"), std::string::npos) << "the run ended before the window was restored\n"
                                                            << run.err;
    const jvmtest::Background b = jvmtest::ReadBackground(jvmtest::ReadTrace((dir / "game.jsonl").string()));
    // On a loaded machine the game may still be starting when the window is
    // minimized, so the pause can come before its first frame.
    ASSERT_GE(b.pausedAt, 0) << "no app_pause\n" << run.err;
    EXPECT_EQ(b.resumedAt, b.pausedAt) << "a frame ran while minimized";
}

}  // namespace

namespace {

// A user's swipe on the desktop host's window (java.awt.Robot moving the X
// server's pointer): Swing's events become the game's touches and throw the
// ball. The drag is held before the release, so that the throw falls in a
// frame of the drag however slowly the machine draws; how far the ball flies
// depends on the frame rate, so only the throw is checked here (the Embedder
// tests check a touch goal frame by frame).
TEST_F(EmbeddedWindow, ASwipeOnTheDesktopHostsViewThrowsTheBall) {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = BallOnScreen(360, 640, dir);
    const fs::path err = dir / "host-stderr.txt";
    std::string host = jvmtest::LibraryPreload() + ShellQuote(jvmtest::JavaLauncher()) + " -cp " +
                       ShellQuote(SWISH_JAVA_CLASSES) +
                       " app.quillfern.portal.sdk.DesktopHost --library " + ShellQuote(SWISH_JNI_GAME_LIBRARY) +
                       " --size 360x640 --seconds 12 --";
    for (const auto& o : GameOptions(dir, "game")) host += " " + ShellQuote(o);
    const std::string swipe = ShellQuote(jvmtest::JavaLauncher()) + " -cp " + ShellQuote(SWISH_JAVA_TESTHOST) +
                              " swish.testhost.RobotSwipe";
    // The host in the background; once its view is on screen and the game has taken touches for
    // a while (it does from 1 s of game time on), the swipe from the ball upwards, where the view
    // is by then (the host tells again when its window moves after opening). The host plays
    // 12 s, time enough for a loaded machine to start the swipe's own VM.
    const std::string script =
        host + " </dev/null >/dev/null 2>" + ShellQuote(err.string()) + " & pid=$!; " +
        "for i in $(seq 300); do grep -q 'view is at' " + ShellQuote(err.string()) + " && break; sleep 0.1; done; " +
        "sleep 2.5; " +
        "set -- $(sed -n 's/.*view is at (\\([0-9-]*\\), \\([0-9-]*\\)).*/\\1 \\2/p' " + ShellQuote(err.string()) + " | tail -n 1); " +
        swipe + " $(($1 + " + std::to_string(int(ball.x)) + ")) $(($2 + " + std::to_string(int(ball.y)) +
        ")) 0 -250 10 40 400; wait $pid";
    const std::string command = "SDL_AUDIODRIVER=dummy timeout -k 5 120 sh -c " + ShellQuote(script);
    const SwishResult run = RunCommand(command, dir / "swipe-stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err << ReadFile(err);
    const auto shots = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "shot");
    ASSERT_EQ(shots.size(), 1u) << "the swipe threw no ball\n" << ReadFile(err);
    EXPECT_GT(shots[0]["swipe"][1].get<double>(), 0) << "not thrown upwards: " << shots[0].dump();
}

}  // namespace

namespace {

// The desktop host's default picture: the game draws straight into the
// host's AWT Canvas (JAWT, an EGL window surface on its X window). What the
// X server shows at the view's place is the court with the ball where the
// camera projects it, on either kind of GL.
TEST_F(EmbeddedWindow, TheDesktopHostsCanvasShowsTheGameDrawnStraightIntoIt) {
    if (RunCommand("command -v import", ScratchFolder() / "which.txt").exitCode != 0)
        GTEST_SKIP() << "needs ImageMagick's import to read the screen";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* api;
    };
    const Case cases[] = {{"auto", {}, "(desktop)"}, {"es", {"--gl", "es"}, "(es)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ScratchFolder();
        const engine::Vec2 ball = BallOnScreen(360, 640, dir);
        const fs::path err = dir / "host-stderr.txt";
        std::string host = jvmtest::LibraryPreload() + ShellQuote(jvmtest::JavaLauncher()) + " -cp " +
                           ShellQuote(SWISH_JAVA_CLASSES) + " app.quillfern.portal.sdk.DesktopHost --library " +
                           ShellQuote(SWISH_JNI_GAME_LIBRARY) + " --size 360x640 --seconds 6 --stats --";
        std::vector<std::string> options = GameOptions(dir, "game");
        options.insert(options.end(), c.options.begin(), c.options.end());
        for (const auto& o : options) host += " " + ShellQuote(o);
        // The screen is read 2 s after the view shows: frames have been drawn into it by then.
        const std::string script =
            host + " </dev/null >/dev/null 2>" + ShellQuote(err.string()) + " & pid=$!; " +
            "for i in $(seq 300); do grep -q 'view is at' " + ShellQuote(err.string()) + " && break; sleep 0.1; done; " +
            "sleep 2; sed -n 's/.*view is at (\\([0-9-]*\\), \\([0-9-]*\\)).*/\\1 \\2/p' " + ShellQuote(err.string()) +
            " | tail -n 1 > " + ShellQuote((dir / "at.txt").string()) + "; touch " +
            ShellQuote((dir / "ready").string()) + "; wait $pid";
        // The host runs on while this process reads the screen.
        std::string background = "SDL_AUDIODRIVER=dummy timeout -k 5 120 sh -c " + ShellQuote(script) + " & ";
        const fs::path ready = dir / "ready";
        const SwishResult run = RunCommand(
            background + "for i in $(seq 600); do [ -e " + ShellQuote(ready.string()) + " ] && break; sleep 0.1; done; " +
                "set -- $(cat " + ShellQuote((dir / "at.txt").string()) + "); import -window root -crop 360x640+$1+$2 " +
                "-depth 8 rgb:" + ShellQuote((dir / "screen.rgb").string()) + "; wait",
            dir / "stderr.txt");
        ASSERT_EQ(run.exitCode, 0) << run.err << ReadFile(err);
        const std::string hostErr = ReadFile(err);
        EXPECT_NE(hostErr.find("swish host: stats view 360x640"), std::string::npos) << hostErr;
        const auto logs = jvmtest::EventsNamed(jvmtest::ReadTrace((dir / "game.jsonl").string()), "log");
        bool drewIntoTheView = false;
        for (const auto& e : logs)
            drewIntoTheView = drewIntoTheView ||
                              e.value("text", "") == std::string("drawing into the host's view through EGL's X11 platform ") + c.api;
        EXPECT_TRUE(drewIntoTheView) << hostErr;
        const std::string bytes = ReadFile(dir / "screen.rgb");
        ASSERT_EQ(bytes.size(), std::size_t(360) * 640 * 3) << "the screen was not read\n" << run.err;
        Pixels screen;
        screen.width = 360;
        screen.height = 640;
        screen.argb.resize(std::size_t(360) * 640);
        for (std::size_t i = 0; i < screen.argb.size(); ++i) {
            const auto* px = reinterpret_cast<const unsigned char*>(bytes.data() + i * 3);
            screen.argb[i] = 0xFF000000u | (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
        }
        EXPECT_GT(BallShareAround(screen, ball), 0.5) << "the view does not show the ball";
        EXPECT_LT(BallShareAround(screen, {ball.x, 639 - ball.y}), 0.1) << "the picture is upside down";
    }
}

}  // namespace

namespace {

// The Canvas resized while the game draws into it: the game's picture follows
// the window surface's new size by itself (a `surface` event of the view);
// then the window is disposed under the running game: the host finishes the
// game in the Canvas's removeNotify before the window goes, and exits cleanly.
TEST_F(EmbeddedWindow, TheCanvasGameFollowsItsViewsSizeAndFinishesBeforeTheViewGoes) {
    const fs::path dir = ScratchFolder();
    std::string command = "SDL_AUDIODRIVER=dummy " + jvmtest::LibraryPreload() + "timeout -k 5 120 " +
                          ShellQuote(jvmtest::JavaLauncher()) + " -cp " + ShellQuote(ClassPath()) +
                          " swish.testhost.ReshapedDesktopHost 1500 240 400 1500 --library " +
                          ShellQuote(SWISH_JNI_GAME_LIBRARY) + " --size 180x320 --seconds 60 --";
    for (const auto& o : GameOptions(dir, "game")) command += " " + ShellQuote(o);
    const SwishResult run = RunCommand(command, dir / "stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("resized"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("did not stop"), std::string::npos) << run.err;
    const auto events = jvmtest::ReadTrace((dir / "game.jsonl").string());
    ASSERT_FALSE(events.empty());
    // The window's going ended the run, not its 60 s.
    EXPECT_LT(events.back().value("t", 60.0), 30.0) << run.err;
    std::vector<std::string> sizes;
    for (const auto& e : jvmtest::EventsNamed(events, "surface"))
        sizes.push_back(e.value("picture", "") + " " + std::to_string(e.value("width", 0)) + "x" +
                        std::to_string(e.value("height", 0)));
    EXPECT_EQ(sizes, (std::vector<std::string>{"view 180x320", "view 240x400"}));
    // finish saved the preferences: the game ended, not the process under it.
    EXPECT_TRUE(fs::exists(dir / "game-prefs.json")) << run.err;
}

}  // namespace
