// Several games live at once in one Java host (swish.testhost.Embedder in a
// java process of its own): interleaved frame by frame on the host's one
// thread, and each driven by a thread of its own. Each game's trace is the
// one it gives alone, byte for byte; the host's messages reach the game they
// are addressed to, and the three-argument send follows its rule.
#include "BallOnScreen.h"
#include "EmbedderProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kFixedTime = "2026-12-23T10:00:00";

struct Game {
    std::string name;
    int seed;
    int hp;
    int refillSeconds;
    std::string timeToRefill;
    std::string gems;  // sent in the middle of the game
};

const std::vector<Game> kGames{{"first", 7, 10, 180, "-1", "55"}, {"second", 9, 4, 60, "30", "77"}};

std::vector<std::string> CreateGame(const Game& g, const fs::path& dir, const std::string& run) {
    return jvmtest::CreateStep({"create"}, {"--seed", std::to_string(g.seed), "--device-time", kFixedTime, "--prefs",
                                            (dir / (run + "-" + g.name + "-prefs.json")).string(), "--trace",
                                            (dir / (run + "-" + g.name + ".jsonl")).string()});
}

// The launch state, addressed to the game in use.
std::vector<std::string> StartUpTo(const Game& g) {
    std::vector<std::string> steps = jvmtest::HostStartUp(g.hp, g.refillSeconds, g.timeToRefill);
    for (std::size_t i = 0; i < steps.size(); i += 3) steps[i] = "sendto";
    return steps;
}

// A game's play, one entry per frame: the steps before that frame, then it.
std::vector<std::vector<std::string>> Frames(const Game& g, engine::Vec2 ball) {
    std::vector<std::vector<std::string>> frames;
    auto frame = [&frames](std::vector<std::string> before) {
        before.insert(before.end(), {"frames", "1"});
        frames.push_back(std::move(before));
    };
    auto touch = [](int phase, float x, float y) {
        return std::vector<std::string>{"touch", "0", std::to_string(phase), std::to_string(x), std::to_string(y)};
    };
    for (int throwNo = 0; throwNo < 2; ++throwNo) {
        for (int i = 0; i < 45; ++i) frame({});
        frame(touch(0, ball.x, ball.y));
        for (int k = 1; k <= 6; ++k) frame(touch(2, ball.x, ball.y - 500.0f * k / 6));
        frame(touch(1, ball.x, ball.y - 500.0f));
        for (int i = 0; i < 90; ++i) frame(i == 30 ? std::vector<std::string>{"sendto", "setGems", g.gems} : std::vector<std::string>{});
    }
    return frames;
}

std::vector<std::string> Flatten(const std::vector<std::vector<std::string>>& frames) {
    std::vector<std::string> out;
    for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

std::vector<std::string> Alone(const Game& g, engine::Vec2 ball, const fs::path& dir) {
    return jvmtest::Join({CreateGame(g, dir, "alone"), StartUpTo(g), Flatten(Frames(g, ball)), {"finish"}});
}

std::string Trace(const fs::path& dir, const std::string& run, const Game& g) {
    return ReadFile(dir / (run + "-" + g.name + ".jsonl"));
}

std::vector<std::string> HostMessages(const std::string& trace, const std::string& method) {
    std::vector<std::string> args;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("ev", "") == "host_msg" && e.value("method", "") == method)
            args.push_back(e.value("arg", ""));
    }
    return args;
}

class SeveralGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ScratchFolder();
        ball = jvmtest::BallOnScreen(1080, 1920, dir);  // the default screen
        for (const Game& g : kGames) {
            const SwishResult run = jvmtest::Embed(Alone(g, ball, dir), dir, jvmtest::QuietHostClassPath());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const std::string trace = Trace(dir, "alone", g);
            ASSERT_FALSE(jvmtest::EventsNamed(jvmtest::ReadTrace((dir / ("alone-" + g.name + ".jsonl")).string()),
                                              "judged")
                             .empty())
                << g.name << " threw no ball";
            EXPECT_EQ(HostMessages(trace, "setGems"), (std::vector<std::string>{"120", g.gems, g.gems}));
        }
        ASSERT_NE(Trace(dir, "alone", kGames[0]), Trace(dir, "alone", kGames[1]));
    }
    void ExpectAsAlone(const std::string& run) {
        for (const Game& g : kGames) {
            SCOPED_TRACE(run + " " + g.name);
            jvmtest::ExpectSameLines(Trace(dir, "alone", g), Trace(dir, run, g));
            EXPECT_TRUE(Trace(dir, "alone", g) == Trace(dir, run, g));
        }
    }

    fs::path dir;
    engine::Vec2 ball;
};

TEST_F(SeveralGamesTest, InterleavedFrameByFrameOnTheHostsThreadEachPlaysAsAlone) {
    // The first game's launch state is sent before any game exists (the
    // three-argument send: it waits for the next game), the second's to its handle.
    std::vector<std::string> steps = jvmtest::Join({jvmtest::HostStartUp(kGames[0].hp, kGames[0].refillSeconds,
                                                                         kGames[0].timeToRefill),
                                                    CreateGame(kGames[0], dir, "interleaved"),
                                                    CreateGame(kGames[1], dir, "interleaved"), StartUpTo(kGames[1])});
    const auto first = Frames(kGames[0], ball);
    const auto second = Frames(kGames[1], ball);
    for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) steps = jvmtest::Join({steps, {"use", "0"}, first[i]});
        if (i < second.size()) steps = jvmtest::Join({steps, {"use", "1"}, second[i]});
    }
    steps = jvmtest::Join({steps, {"use", "0", "finish", "use", "1", "finish"}});
    const SwishResult run = jvmtest::Embed(steps, dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectAsAlone("interleaved");
}

TEST_F(SeveralGamesTest, EachDrivenByAThreadOfItsOwnPlaysAsAlone) {
    std::vector<std::string> steps{"parallel", std::to_string(kGames.size())};
    for (const Game& g : kGames) {
        const fs::path file = dir / (g.name + "-steps.txt");
        std::ofstream out(file);
        for (const auto& word :
             jvmtest::Join({CreateGame(g, dir, "threads"), StartUpTo(g), Flatten(Frames(g, ball)), {"finish"}}))
            out << word << '\n';
        steps.push_back(file.string());
    }
    const SwishResult run = jvmtest::Embed(steps, dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectAsAlone("threads");
}

// Without a handle: to the newest game still running, then the one before
// it, then (none running) to the next game made. A message to a finished
// game's handle is dropped in one line.
TEST(SeveralGamesRoutingTest, TheThreeArgumentSendGoesToTheNewestRunningGame) {
    const fs::path dir = ScratchFolder();
    const Game a{"a", 7, 10, 180, "-1", ""}, b{"b", 7, 10, 180, "-1", ""}, c{"c", 7, 10, 180, "-1", ""};
    const std::vector<std::string> steps = jvmtest::Join({
        CreateGame(a, dir, "route"), CreateGame(b, dir, "route"),
        {"send", "setGems", "1", "use", "0", "frames", "1", "use", "1", "frames", "1", "finish"},
        {"send", "setGems", "2", "use", "1", "sendto", "setGems", "3", "use", "0", "frames", "1", "finish"},
        {"send", "setGems", "4"}, CreateGame(c, dir, "route"), {"frames", "1", "finish"},
    });
    const SwishResult run = jvmtest::Embed(steps, dir, jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HostMessages(Trace(dir, "route", a), "setGems"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(HostMessages(Trace(dir, "route", b), "setGems"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(HostMessages(Trace(dir, "route", c), "setGems"), (std::vector<std::string>{"4"}));
    EXPECT_NE(run.err.find("1 host message sent to a game that is not running, dropped"), std::string::npos)
        << run.err;
}

// One activity for two interleaved games, answering each play later from
// its own thread to the game that made it (SwishGame.current() inside the
// call): each game gets its own count, 1, 2, ... in order, never the other's.
TEST(SeveralGamesRoutingTest, AHostAnswersLaterToTheGameThatCalled) {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = jvmtest::BallOnScreen(1080, 1920, dir);
    std::vector<std::string> steps =
        jvmtest::Join({CreateGame(kGames[0], dir, "later"), StartUpTo(kGames[0]), CreateGame(kGames[1], dir, "later"),
                       StartUpTo(kGames[1])});
    const auto first = Frames(kGames[0], ball);
    const auto second = Frames(kGames[1], ball);
    for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) steps = jvmtest::Join({steps, {"use", "0"}, first[i]});
        if (i < second.size()) steps = jvmtest::Join({steps, {"use", "1"}, second[i]});
    }
    // The last answers come from the host's thread: wait for them, then a frame each takes them in.
    steps = jvmtest::Join({steps, {"sleep", "300", "hostidle", "use", "0", "frames", "2", "finish", "use", "1",
                                   "frames", "2", "finish"}});
    const SwishResult run =
        jvmtest::Embed(steps, dir, std::string(SWISH_JAVA_HOSTILE) + "/pergame:" + jvmtest::QuietHostClassPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const Game& g : kGames) {
        SCOPED_TRACE(g.name);
        const std::string trace = Trace(dir, "later", g);
        std::size_t plays = 0;
        for (const auto& e : jvmtest::EventsNamed(jvmtest::ReadTrace((dir / ("later-" + g.name + ".jsonl")).string()),
                                                  "host_call"))
            plays += e.value("method", "") == "addGamePlayHP" ? 1 : 0;
        ASSERT_GE(plays, 2u);
        // Beside the launch state's 120 and the test's own sends, the host's answers.
        std::vector<std::string> answers;
        for (const auto& arg : HostMessages(trace, "setGems"))
            if (arg != "120" && arg != g.gems) answers.push_back(arg);
        std::vector<std::string> counts;
        for (std::size_t k = 1; k <= plays; ++k) counts.push_back(std::to_string(k));
        EXPECT_EQ(answers, counts);
    }
}

// The reference host, one activity for two live games, answers from its
// worker thread: each game gets the launch state at its acquisition, and
// only the game that played gets the answers to its calls (HP 9, then 8,
// the adverts' resumes, the rewards' gems), however the two games' frames
// interleave with the host's thread.
TEST(SeveralGamesRoutingTest, TheReferenceHostAnswersEachGameItself) {
    const fs::path dir = ScratchFolder();
    const engine::Vec2 ball = jvmtest::BallOnScreen(1080, 1920, dir);
    const Game player = kGames[0], watcher = kGames[1];
    // The second game comes once the first holds its launch state: the host decides to name
    // the game in its answers when a second game calls it, and until that game's first frame
    // an unnamed answer would go to it as the newest.
    std::vector<std::string> steps = jvmtest::Join({CreateGame(player, dir, "reference"), {"frames", "1"},
                                                    {"hostidle", "frames", "1"},
                                                    CreateGame(watcher, dir, "reference"), {"frames", "1"},
                                                    // both games hold the launch state before the first swipe
                                                    {"hostidle", "use", "0", "frames", "1", "use", "1", "frames", "1"}});
    for (const auto& frame : Frames(player, ball)) {
        std::vector<std::string> own;  // the test's own setGems stays out: the host's answers are counted
        // Before each throw, the answers to the last one (the HP, the advert's resume) have come,
        // and the ball they let the game place takes swipes: it comes a second of game time after
        // the resume and takes them a second later. Frames run unpaced and the host answers on
        // the real clock, so on a loaded machine the resume may come only at this wait.
        if (frame.size() > 2 && frame[0] == "touch" && frame[2] == "0")
            steps = jvmtest::Join({steps, {"sleep", "300", "hostidle", "use", "0", "frames", "90"}});
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (frame[i] == "sendto") i += 2;
            else own.push_back(frame[i]);
        steps = jvmtest::Join({steps, {"use", "0"}, own, {"use", "1", "frames", "1"}});
    }
    steps = jvmtest::Join({steps, {"sleep", "300", "hostidle", "use", "0", "frames", "2", "finish", "use", "1",
                                   "frames", "2", "finish"}});
    const SwishResult run = jvmtest::Embed(steps, dir, std::string(SWISH_JAVA_CLASSES) + ":" + SWISH_JAVA_TESTHOST);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> announced{"setMaxHp 10",        "setRefillPeriod 180", "hpNumSync 10",
                                             "hpTimeSync -1",      "setGems 0",           "setRewardedVideo ",
                                             "clearDoubleReward ", "setCountry US"};
    const auto received = [&](const Game& g) {
        std::vector<std::string> got;
        for (const auto& m : jvmtest::EventsNamed(
                 jvmtest::ReadTrace((dir / ("reference-" + g.name + ".jsonl")).string()), "host_msg"))
            got.push_back(m.value("method", "") + " " + m.value("arg", ""));
        return got;
    };
    const auto plays = [&](const Game& g) {
        std::size_t n = 0;
        for (const auto& e : jvmtest::EventsNamed(
                 jvmtest::ReadTrace((dir / ("reference-" + g.name + ".jsonl")).string()), "host_call"))
            n += e.value("method", "") == "addGamePlayHP" ? 1 : 0;
        return n;
    };
    ASSERT_EQ(plays(player), 2u);
    ASSERT_EQ(plays(watcher), 0u);
    // The plays' answers, the adverts' resumes and the rewards' gems (the seconds to the
    // refill follow the host's real clock: only their method is compared).
    std::vector<std::string> answered = announced;
    answered.insert(answered.end(), {"hpNumSync 9", "hpTimeSync", "gameResume ", "hpNumSync 8", "hpTimeSync",
                                     "gameResume ", "setGems 20", "setGems 40"});
    std::vector<std::string> got = received(player);
    for (std::size_t i = announced.size(); i < got.size(); ++i)
        if (got[i].rfind("hpTimeSync ", 0) == 0) got[i] = "hpTimeSync";
    // The host's answers to different calls race each other on its thread (a
    // reward's gems wait for its server delay, an advert's resume does not):
    // compared in order per method.
    const auto perMethod = [&](std::vector<std::string> v) {
        if (v.size() > announced.size())
            std::stable_sort(v.begin() + static_cast<std::ptrdiff_t>(announced.size()), v.end(),
                             [](const std::string& a, const std::string& b) {
                                 return a.substr(0, a.find(' ')) < b.substr(0, b.find(' '));
                             });
        return v;
    };
    EXPECT_EQ(perMethod(got), perMethod(answered));
    EXPECT_EQ(received(watcher), announced);
}

}  // namespace
