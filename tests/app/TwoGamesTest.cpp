// Several games in one process, each a whole scripted session as the
// headless binary plays it: interleaved frame by frame on one thread (each
// session's own script runner on a stack of its own, switched after every
// frame), and each on a thread of its own. Every game's trace is the one the
// binary writes for it alone, byte for byte. The games differ in variant,
// framework, host flags and scene, so a state shared between them shows.
#include "app/AppOptionsParser.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/SwishProcess.h"
#include "engine/Engine.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <ucontext.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace fs = std::filesystem;

namespace {

struct GameCase {
    std::string name;
    std::vector<std::string> options;  // beside the common ones
};

const std::vector<GameCase>& Cases() {
    const std::string scenarios = std::string(SWISH_SOURCE_DIR) + "/scripts/scenarios/";
    static const std::vector<GameCase> cases{
        {"classic", {"--seed", "7", "--script", scenarios + "classic_session.jsonl"}},
        {"exceptscript",
         {"--seed", "3", "--variant", "result-panel", "--framework", "exceptscript", "--double-reward", "on",
          "--country", "JP", "--script", scenarios + "exceptscript-session.jsonl"}},
        {"arcade", {"--seed", "5", "--scene", "arcade", "--script", scenarios + "arcade-session.jsonl"}},
        {"result-panel",
         {"--seed", "3", "--variant", "result-panel", "--script", scenarios + "result-panel-session.jsonl"}},
    };
    return cases;
}

std::vector<std::string> Arguments(const GameCase& c, const fs::path& dir, const std::string& run) {
    std::vector<std::string> args{"--headless", "--device-time", "2026-12-23T10:00:00",
                                  "--prefs", (dir / (run + "-" + c.name + ".prefs.json")).string(),
                                  "--trace", (dir / (run + "-" + c.name + ".jsonl")).string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    return args;
}

// The trace of each case played alone by the binary.
std::vector<std::string> AloneTraces(const fs::path& dir) {
    std::vector<std::string> traces;
    for (const GameCase& c : Cases()) {
        const SwishResult run = RunSwish(Arguments(c, dir, "alone"), dir);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        traces.push_back(ReadFile(dir / ("alone-" + c.name + ".jsonl")));
        EXPECT_GT(traces.back().size(), 10000u) << c.name << " played hardly anything";
    }
    return traces;
}

// One session as the headless runner plays it, with `afterFrame` run after
// each of its frames; true when it ran to the end of its script.
bool Play(const std::vector<std::string>& args, const std::function<void()>& afterFrame, std::string& failure) {
    std::vector<const char*> argv{"swish"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream err;
    app::ParseOutcome parsed = app::AppOptionsParser::Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    if (!parsed.options) {
        failure = err.str();
        return false;
    }
    const app::AppOptions& options = *parsed.options;
    app::ScenarioScript script;
    if (!app::GameSession::LoadScript(options, script, err)) {
        failure = err.str();
        return false;
    }
    auto session = app::GameSession::Start(options, app::GameSession::DeviceClockFor(options, false), failure);
    if (!session) return false;
    engine::Engine& engine = session->engine();
    engine.log().SetEcho(false);
    engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    engine::ScriptedGui gui(engine);
    engine.SetGui(&gui);
    app::ScenarioOptions run;
    run.hostReceiver = options.game.hostReceiverName;
    run.pressImguiButton = [&gui](const std::string& label) { gui.Press(label); };
    run.runFrame = [&](float dt) {
        engine.Frame(dt);
        afterFrame();
    };
    app::ScenarioRunner runner(engine, std::move(run));
    engine.StartUp();
    app::ScriptError error;
    const bool finished = runner.Run(script, error);
    engine.SetGui(nullptr);
    const int code = session->EndRun(finished, error, "script", err);
    if (code != 0) failure = err.str();
    return code == 0;
}

// A session on a stack of its own, on the thread that resumes it: Resume runs
// it until its next frame is done (or it ends), Yield (inside) goes back.
class Fiber {
public:
    explicit Fiber(std::function<void(Fiber&)> body) : body_(std::move(body)), stack_(kStackBytes) {
        getcontext(&context_);
        context_.uc_stack.ss_sp = stack_.data();
        context_.uc_stack.ss_size = stack_.size();
        context_.uc_link = &caller_;
        auto* self = this;
        makecontext(&context_, reinterpret_cast<void (*)()>(&Fiber::Entry), 2,
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(self) >> 32),
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(self) & 0xffffffffu));
    }
    bool done() const { return done_; }
    void Resume() {
        Switch(caller_, context_, stack_.data(), stack_.size());
    }
    void Yield() { Switch(context_, caller_, callerStack_, callerStackSize_); }

private:
    static constexpr std::size_t kStackBytes = std::size_t{16} << 20;

    static void Entry(unsigned high, unsigned low) {
        auto* self = reinterpret_cast<Fiber*>((static_cast<std::uintptr_t>(high) << 32) | low);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_finish_switch_fiber(nullptr, &self->callerStack_, &self->callerStackSize_);
#endif
        self->body_(*self);
        self->done_ = true;
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_start_switch_fiber(nullptr, self->callerStack_, self->callerStackSize_);
#endif
    }
    void Switch(ucontext_t& from, ucontext_t& to, const void* toStack, std::size_t toSize) {
#if defined(__SANITIZE_ADDRESS__)
        void* fake = nullptr;
        __sanitizer_start_switch_fiber(&fake, toStack, toSize);
        swapcontext(&from, &to);
        __sanitizer_finish_switch_fiber(fake, &callerStack_, &callerStackSize_);
#else
        (void)toStack;
        (void)toSize;
        swapcontext(&from, &to);
#endif
    }

    std::function<void(Fiber&)> body_;
    std::vector<char> stack_;
    ucontext_t context_{};
    ucontext_t caller_{};
    const void* callerStack_ = nullptr;
    std::size_t callerStackSize_ = 0;
    bool done_ = false;
};

void ExpectSameTraces(const std::vector<std::string>& alone, const fs::path& dir, const std::string& run) {
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const std::string& name = Cases()[i].name;
        const std::string together = ReadFile(dir / (run + "-" + name + ".jsonl"));
        EXPECT_TRUE(together == alone[i]) << name << ": the trace " << run << " (" << together.size()
                                          << " bytes) differs from the one alone (" << alone[i].size() << " bytes)";
    }
}

TEST(TwoGames, InterleavedFrameByFrameOnOneThreadEachPlaysAsAlone) {
    const fs::path dir = ScratchFolder();
    const std::vector<std::string> alone = AloneTraces(dir);

    std::vector<std::unique_ptr<Fiber>> fibers;
    std::vector<std::string> failures(Cases().size());
    std::vector<int> played(Cases().size(), 0);
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        fibers.push_back(std::make_unique<Fiber>([&, i](Fiber& self) {
            const bool ok = Play(Arguments(Cases()[i], dir, "interleaved"), [&] {
                ++played[i];
                self.Yield();
            }, failures[i]);
            if (!ok && failures[i].empty()) failures[i] = "the session did not end cleanly";
        }));
    }
    // Round robin, one frame each, until every session has ended; each
    // starts while the ones before it are already playing.
    bool anyLeft = true;
    while (anyLeft) {
        anyLeft = false;
        for (auto& fiber : fibers)
            if (!fiber->done()) {
                fiber->Resume();
                anyLeft = true;
            }
    }
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        EXPECT_EQ(failures[i], "") << Cases()[i].name;
        EXPECT_GT(played[i], 100) << Cases()[i].name;
    }
    ExpectSameTraces(alone, dir, "interleaved");
}

TEST(TwoGames, EachOnAThreadOfItsOwnPlaysAsAlone) {
    const fs::path dir = ScratchFolder();
    const std::vector<std::string> alone = AloneTraces(dir);

    std::vector<std::string> failures(Cases().size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < Cases().size(); ++i)
        threads.emplace_back([&, i] {
            if (!Play(Arguments(Cases()[i], dir, "threads"), [] { std::this_thread::yield(); }, failures[i]) &&
                failures[i].empty())
                failures[i] = "the session did not end cleanly";
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < Cases().size(); ++i) EXPECT_EQ(failures[i], "") << Cases()[i].name;
    ExpectSameTraces(alone, dir, "threads");
}

}  // namespace
