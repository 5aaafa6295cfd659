#pragma once
// One scripted headless game session in this process, as the swish binary
// runs it (GameSession, null renderer, scripted immediate-mode UI, scenario
// runner), with a hook after every frame. Under --host jvm the hook keeps the
// reference host in step with the game: after each frame the host's manual
// clock moves on by the frame's time and the run waits until every answer
// due by then has been sent, so the answers land in the next frame, always
// the same one.
#include "JvmTestSupport.h"

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/JavaInterop.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"
#include "hostflags/JavaConfig.h"
#include "hostflags/SystemState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace jvmtest {

struct SessionResult {
    std::vector<nlohmann::json> trace;
    std::vector<std::string> hostCalls;  // as the reference host recorded them (jvm only)
};

inline double FixedEpoch() {
    double epoch = 0;
    engine::ParseIso8601("2026-12-23T10:00:00", epoch);
    return epoch;
}

// Sets a Java system property before the reference host first reads it.
inline void SetJavaProperty(const std::string& key, const std::string& value) {
    JNIEnv* env = engine::jni::JavaVirtualMachine::Env();
    ASSERT_NE(env, nullptr);
    jclass system = env->FindClass("java/lang/System");
    jmethodID set = env->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring k = env->NewStringUTF(key.c_str());
    jstring v = env->NewStringUTF(value.c_str());
    env->CallStaticObjectMethod(system, set, k, v);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(k);
    env->DeleteLocalRef(v);
    env->DeleteLocalRef(system);
}

// `adjust`, when given, changes the options before the session starts
// (another seed, variant or framework); `javaProperties` are set for the
// reference host before it starts (it reads them once per process).
inline SessionResult RunSession(scenes::HostMode host, const std::string& scriptPath,
                                const std::filesystem::path& scratch, const std::string& name,
                                const std::function<void(app::AppOptions&)>& adjust = {},
                                const std::vector<std::pair<std::string, std::string>>& javaProperties = {}) {
    SessionResult result;
    app::AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.deviceTime = FixedEpoch();
    options.prefsPath = (scratch / (name + "-prefs.json")).string();
    options.tracePath = (scratch / (name + "-trace.jsonl")).string();
    options.game.host = host;
    options.game.classpath = ReferenceClassPath();
    if (adjust) adjust(options);

    app::ScenarioScript script;
    app::ScriptError scriptError;
    EXPECT_TRUE(app::ScenarioScript::Load(scriptPath, script, scriptError)) << scriptError.Describe(scriptPath);

    std::string error;
    auto session = app::GameSession::Start(options, engine::MakeVirtualClock(FixedEpoch()), error);
    EXPECT_NE(session, nullptr) << error;
    if (!session) return result;
    engine::Engine& engine = session->engine();
    engine.log().SetEcho(false);
    engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
    engine::ScriptedGui gui(engine);
    engine.SetGui(&gui);

    engine::JavaRef activity;
    app::ScenarioOptions run;
    run.hostReceiver = options.game.hostReceiverName;
    run.pressImguiButton = [&gui](const std::string& label) { gui.Press(label); };
    if (host == scenes::HostMode::Jvm) {
        SetJavaProperty("quillfern.host.clock", "manual");
        for (const auto& [key, value] : javaProperties) SetJavaProperty(key, value);
        run.runFrame = [&](float dt) {
            engine.Frame(dt);
            engine::JavaInterop* java = engine.java();
            // The activity the game acquired, through the lockstep hook: acquiring it here would
            // be a second acquisition, which the host answers with its state again.
            if (!activity)
                activity = java->CallStaticObject(java->NewObject(quillfern::core::JavaConfig::ACTIVITY_PATH),
                                                  "runningOrNull");
            std::ostringstream seconds;
            seconds.precision(9);
            seconds << dt;
            java->CallVoid(activity, "advanceClock", seconds.str());
            java->CallVoid(activity, "awaitIdle", std::nullopt);
        };
    }
    app::ScenarioRunner runner(engine, std::move(run));
    EXPECT_TRUE(runner.Run(script, scriptError)) << scriptError.Describe(scriptPath);
    if (activity) {
        const auto callLog = scratch / (name + "-calls.txt");
        EXPECT_TRUE(engine.java()->CallVoid(activity, "writeCallLog", callLog.string()));
        std::ifstream in(callLog);
        for (std::string line; std::getline(in, line);) result.hostCalls.push_back(line);
    }
    engine.SetGui(nullptr);
    session->Finish();
    activity.reset();
    session.reset();
    result.trace = ReadTrace(*options.tracePath);
    return result;
}

}  // namespace jvmtest
