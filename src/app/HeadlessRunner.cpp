#include "app/HeadlessRunner.h"

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"

#include <ostream>

namespace app {

int HeadlessRunner::Run(const AppOptions& options, std::ostream& err) {
    ScenarioScript script;
    if (options.scriptPath) {
        ScriptError error;
        if (!ScenarioScript::Load(*options.scriptPath, script, error)) {
            err << "swish: " << error.Describe(*options.scriptPath) << '\n';
            return kExitUsage;
        }
    }

    const double clockStart = options.deviceTime ? *options.deviceTime : engine::MakeRealClock()->NowSeconds();
    std::string why;
    auto session = GameSession::Start(options, engine::MakeVirtualClock(clockStart), why);
    if (!session) {
        err << "swish: " << why << '\n';
        return kExitUsage;
    }

    ScenarioOptions run;
    run.hostReceiver = options.game.hostReceiverName;
    run.frameLimit = options.frames;
    run.secondsLimit = options.seconds;
    ScenarioRunner runner(session->engine(), std::move(run));

    ScriptError error;
    if (!runner.Run(script, error)) {
        err << "swish: " << error.Describe(options.scriptPath.value_or("script")) << '\n';
        return kExitRunFailed;
    }
    session->Finish();
    return kExitOk;
}

}  // namespace app
