// The game as a shared library for a Java host (libswish_jni_game.so): the
// JNI_OnLoad that adopts the loading VM and binds the natives of
// swish.platform.HostMessages and swish.platform.SwishGame.
//
// A game handle is a pointer to a LibraryGame, owned by the Java side from
// create() to finish(). pause() and resume() bracket the time the host app
// spends in the background: frames asked for in between do not run, and the
// first frame after resume() reads the device clock afresh (the real clock,
// or a --device-time clock moved on by that frame's whole time), so refills
// that fell due meanwhile are caught up. Every native runs on the Java thread that calls it,
// which the VM has attached; the game's main thread is whichever thread makes
// these calls, and it must be the same one for the life of a game. No C++
// exception crosses back into Java: failures become a Java exception
// (create) or a false result and a line on stderr.
#include "app/AppOptionsParser.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/HostText.h"
#include "engine/jni/HostMessageBridge.h"
#include "engine/jni/JavaString.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/null/NullRenderBackend.h"
#include "engine/null/ScriptedGui.h"

#include <jni.h>

#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct LibraryGame {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<engine::ScriptedGui> gui;
    std::string hostReceiver;
    bool paused = false;
};

// One line on stderr; the text may carry the host's own (paths, options).
void Say(const std::string& line) {
    std::cerr << "swish: " << engine::HostText::Printable(line, 400) << '\n';
}

LibraryGame* FromHandle(jlong handle) { return reinterpret_cast<LibraryGame*>(handle); }

void ThrowJava(JNIEnv* env, const char* className, const std::string& message) {
    if (env->ExceptionCheck()) return;
    if (jclass cls = env->FindClass(className)) env->ThrowNew(cls, message.c_str());
}

jlong JNICALL Create(JNIEnv* env, jclass, jobjectArray options) {
    try {
        std::vector<std::string> args{"swish"};  // frames are the Java side's to drive
        const jsize count = options ? env->GetArrayLength(options) : 0;
        for (jsize i = 0; i < count; ++i) {
            auto text = static_cast<jstring>(env->GetObjectArrayElement(options, i));
            args.push_back(engine::jni::JavaString::FromJava(env, text));
            if (text) env->DeleteLocalRef(text);
        }
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::ostringstream out;
        std::ostringstream err;
        app::ParseOutcome parsed = app::AppOptionsParser::Parse(static_cast<int>(argv.size()), argv.data(), out, err);
        if (!parsed.options) {
            ThrowJava(env, "java/lang/IllegalArgumentException", err.str().empty() ? out.str() : err.str());
            return 0;
        }
        app::AppOptions& o = *parsed.options;
        o.game.host = scenes::HostMode::Jvm;  // the Java side is the host app
        std::string why;
        auto game = std::make_unique<LibraryGame>();
        // The host app's device: its real clock, unless the host asked for a fixed one.
        game->session = app::GameSession::Start(o, app::GameSession::DeviceClockFor(o, true), why);
        if (!game->session) {
            ThrowJava(env, "java/lang/IllegalArgumentException", why);
            return 0;
        }
        engine::Engine& engine = game->session->engine();
        engine.SetRenderer(std::make_unique<engine::NullRenderBackend>());
        game->gui = std::make_unique<engine::ScriptedGui>(engine);
        engine.SetGui(game->gui.get());
        game->hostReceiver = o.game.hostReceiverName;
        return reinterpret_cast<jlong>(game.release());
    } catch (const std::exception& e) {
        ThrowJava(env, "java/lang/IllegalStateException", std::string("swish: ") + e.what());
        return 0;
    }
}

jfloat JNICALL FrameTime(JNIEnv*, jclass, jlong handle) {
    LibraryGame* game = FromHandle(handle);
    return game ? game->session->engine().FixedFrameTime() : 0.0f;
}

void JNICALL Frame(JNIEnv*, jclass, jlong handle, jfloat seconds) {
    LibraryGame* game = FromHandle(handle);
    if (!game || game->paused) return;
    try {
        game->session->engine().Frame(seconds);
    } catch (const std::exception& e) {
        Say(std::string("frame failed: ") + e.what());
    }
}

void JNICALL Pause(JNIEnv*, jclass, jlong handle) {
    LibraryGame* game = FromHandle(handle);
    if (!game || game->paused) return;
    try {
        engine::Engine& engine = game->session->engine();
        game->paused = true;
        if (engine.trace().enabled()) engine.trace().Emit("app_pause");
        // The app may be killed in the background without another word: the
        // saves are on disk before the host app goes on.
        engine.prefs().Save();
        engine.prefs().Flush();
    } catch (const std::exception& e) {
        Say(std::string("pause failed: ") + e.what());
    }
}

void JNICALL Resume(JNIEnv*, jclass, jlong handle) {
    LibraryGame* game = FromHandle(handle);
    if (!game || !game->paused) return;
    game->paused = false;
    engine::Engine& engine = game->session->engine();
    if (engine.trace().enabled()) engine.trace().Emit("app_resume");
}

jboolean JNICALL RunScript(JNIEnv* env, jclass, jlong handle, jstring path, jobject afterFrame) {
    LibraryGame* game = FromHandle(handle);
    if (!game) return JNI_FALSE;
    try {
        const std::string file = engine::jni::JavaString::FromJava(env, path);
        app::ScenarioScript script;
        app::ScriptError error;
        if (!app::ScenarioScript::Load(file, script, error)) {
            Say(error.Describe(file));
            return JNI_FALSE;
        }
        app::ScenarioOptions run;
        run.hostReceiver = game->hostReceiver;
        engine::ScriptedGui* gui = game->gui.get();
        run.pressImguiButton = [gui](const std::string& label) { gui->Press(label); };
        engine::Engine& engine = game->session->engine();
        jmethodID runMethod = nullptr;
        if (afterFrame) {
            jclass runnable = env->FindClass("java/lang/Runnable");
            runMethod = runnable ? env->GetMethodID(runnable, "run", "()V") : nullptr;
            if (runnable) env->DeleteLocalRef(runnable);
        }
        bool hookFailed = false;
        run.runFrame = [&](float dt) {
            engine.Frame(dt);
            if (!runMethod || hookFailed) return;
            env->CallVoidMethod(afterFrame, runMethod);
            if (env->ExceptionCheck()) {
                // Reported once; the script goes on without the hook.
                env->ExceptionDescribe();
                env->ExceptionClear();
                hookFailed = true;
            }
        };
        app::ScenarioRunner runner(engine, std::move(run));
        const bool finished = runner.Run(script, error);
        if (engine.trace().failed()) {  // the runner stopped on it
            Say(engine.trace().error());
            return JNI_FALSE;
        }
        if (!finished) {
            Say(error.Describe(file));
            return JNI_FALSE;
        }
        return JNI_TRUE;
    } catch (const std::exception& e) {
        Say(std::string("script failed: ") + e.what());
        return JNI_FALSE;
    }
}

void JNICALL Finish(JNIEnv*, jclass, jlong handle) {
    std::unique_ptr<LibraryGame> game(FromHandle(handle));
    if (!game) return;
    try {
        game->session->Finish();
        game->session->engine().SetGui(nullptr);  // the gui goes before the session
        game->gui.reset();
        game->session.reset();
    } catch (const std::exception& e) {
        Say(std::string("finish failed: ") + e.what());
    }
}

bool RegisterGame(JNIEnv* env) {
    jclass cls = env->FindClass("swish/platform/SwishGame");
    if (!cls) {
        env->ExceptionClear();
        std::cerr << "swish: class swish.platform.SwishGame not found; the game cannot be driven\n";
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("create"), const_cast<char*>("([Ljava/lang/String;)J"), reinterpret_cast<void*>(&Create)},
        {const_cast<char*>("frameTime"), const_cast<char*>("(J)F"), reinterpret_cast<void*>(&FrameTime)},
        {const_cast<char*>("frame"), const_cast<char*>("(JF)V"), reinterpret_cast<void*>(&Frame)},
        {const_cast<char*>("runScript"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/Runnable;)Z"), reinterpret_cast<void*>(&RunScript)},
        {const_cast<char*>("pause"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Pause)},
        {const_cast<char*>("resume"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Resume)},
        {const_cast<char*>("finish"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Finish)},
    };
    const bool ok = env->RegisterNatives(cls, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
    if (!ok) {
        env->ExceptionClear();
        std::cerr << "swish: swish.platform.SwishGame does not declare the game's natives\n";
    }
    env->DeleteLocalRef(cls);
    return ok;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
    engine::jni::JavaVirtualMachine::Adopt(vm);
    std::string why;
    // Without HostMessages the game still runs; the host app just cannot answer.
    if (!engine::jni::HostMessageBridge::Register(env, why)) std::cerr << "swish: " << why << '\n';
    return RegisterGame(env) ? JNI_VERSION_1_8 : JNI_ERR;
}
