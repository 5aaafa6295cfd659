#include "app/HeadlessRunner.h"

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/HostPacing.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"

#include <memory>
#include <ostream>

namespace app {

int HeadlessRunner::Run(const AppOptions& options, std::ostream& err) {
    ScenarioScript script;
    if (!GameSession::LoadScript(options, script, err)) return kExitUsage;

    std::string why;
    auto session = GameSession::Start(options, GameSession::DeviceClockFor(options, false), why);
    if (!session) {
        err << "swish: " << why << '\n';
        return kExitUsage;
    }

    engine::Engine& engine = session->engine();
    engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    engine::ScriptedGui gui(engine);
    engine.SetGui(&gui);

    ScenarioOptions run;
    run.hostReceiver = options.game.hostReceiverName;
    run.pressImguiButton = [&gui](const std::string& label) { gui.Press(label); };
    run.frameLimit = options.frames;
    run.secondsLimit = options.seconds;
    std::unique_ptr<HostPacing> pacing;
    if (options.game.host == scenes::HostMode::Jvm) pacing = HostPacing::Start(engine, options.unpaced);
    if (pacing)
        run.runFrame = [&engine, &pacing](float dt) {
            engine.Frame(dt);
            pacing->AfterFrame(dt);
        };
    ScenarioRunner runner(engine, std::move(run));
    engine.StartUp();  // line 1 sees the scene as its first frame will
    // The start-up acquired the host, which may answer at once: those answers
    // reach frame 1 on every run, not only when the host is quick.
    if (pacing) pacing->AfterFrame(0.0f);
    ScriptError error;
    const bool finished = runner.Run(script, error);
    engine.SetGui(nullptr);  // the gui goes before the session
    return session->EndRun(finished, error, options.scriptPath.value_or("script"), err);
}

}  // namespace app
