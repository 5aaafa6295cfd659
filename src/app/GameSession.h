#pragma once
// The set-up every runner shares: an engine configured from the command line,
// with the trace open (first, so that it sees everything that follows), the
// given device clock, the preference file loaded, the host installed and the
// chosen scene built. Backends that the scene already uses while it is built
// (the audio device: the music starts on creation) are attached by the
// runner's `prepare` step; the others (renderer, immediate-mode UI) may
// follow Start. The runner then drives Engine::Frame; EndRun() (or, outside
// a runner, Finish()) is the clean exit.
#include "app/AppOptions.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class DeviceClock;
class Engine;
}  // namespace engine

namespace app {

class ScenarioScript;
struct ScriptError;

class GameSession {
public:
    // Null with a one-line reason in `error` when the run cannot start (the
    // trace cannot be written, the host cannot be had, the scene is unknown).
    // `prepare`, when given, gets the new engine right after its trace opens,
    // before anything logs (a window run routes its log there) and before the
    // scene is built (a window run attaches its audio device there).
    static std::unique_ptr<GameSession> Start(const AppOptions& options, std::unique_ptr<engine::DeviceClock> clock,
                                              std::string& error,
                                              const std::function<void(engine::Engine&)>& prepare = {});
    ~GameSession();

    // Which device clock a run has: --device-time always gives a virtual
    // clock from that time; without it, a window or library run reads the
    // real clock (`realByDefault`) and a headless run a virtual clock from
    // engine::kFixedHeadlessTime, so that its trace never depends on when it ran.
    static std::unique_ptr<engine::DeviceClock> DeviceClockFor(const AppOptions& options, bool realByDefault);

    // The script a run was given (--script), checked line by line, into
    // `script`; none leaves it empty. False, with one "swish: ..." line on
    // `err`, when it cannot be read or a line is bad: the run does not start.
    static bool LoadScript(const AppOptions& options, ScenarioScript& script, std::ostream& err);

    engine::Engine& engine() { return *engine_; }
    // Saves the preferences and waits until they are on disk; call once, on a clean exit only.
    void Finish();
    // The end of a runner's run, once its frames have stopped and before the
    // session goes: `finished` and `error` are what ScenarioRunner::Run gave
    // (true for a run without a script), `script` names the script in its
    // error. A trace that failed on the way outranks the script's line, since
    // the runner stops on it; the preferences are still saved then. Whatever
    // went wrong is one "swish: ..." line on `err`; returns the exit code.
    int EndRun(bool finished, const ScriptError& error, std::string_view script, std::ostream& err);

private:
    explicit GameSession(std::unique_ptr<engine::Engine> engine);
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
