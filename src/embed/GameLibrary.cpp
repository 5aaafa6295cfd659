// The game as a shared library for a Java host (libswish_jni_game.so): the
// JNI_OnLoad that adopts the loading VM and binds the natives of
// swish.platform.HostMessages and swish.platform.SwishGame.
//
// A game handle is a number naming an EmbeddedGame, owned by the Java side
// from create() to finish(), and checked against the live games on every
// call: a made-up handle is refused with an IllegalStateException, and so is
// a finished one on the game's own thread. Every native runs on the Java
// thread that calls it, which the VM has attached; pause() and resume()
// bracket the time the host app spends in the background (see
// EmbeddedGame). The game's main thread is the one that created it, and
// every call but touch() and mouse() must come from it for the life of the
// game. touch() and mouse() may come from any thread; from another thread
// than the game's, after finish(), they are ignored and counted (a view's
// last touches may still be on their way), as the UI thread cannot be asked
// to order itself with the game thread's finish.
//
// The game calls host methods inside its frames, on this same thread, and a
// host method may call back in: pause(), resume(), surfaceChanged(),
// HostMessages.send and the reading calls are fine there; frame(), runScript()
// and finish() are refused with an IllegalStateException, as they would run
// or free the scene under the frame that called out (also from a script's
// afterFrame hook). No C++ exception crosses back into Java: failures become
// a Java exception or a false result and a line on stderr.
#include "app/AppOptionsParser.h"
#include "embed/EmbeddedGame.h"
#include "embed/HostAssets.h"
#include "embed/LiveGames.h"
#include "engine/Assets.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/HostMessageQueue.h"
#include "engine/HostMessageRouter.h"
#include "engine/HostText.h"
#include "engine/jni/HostMessageBridge.h"
#include "engine/jni/JavaString.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/jni/JawtWindow.h"

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

embed::LiveGames& Live() {
    static embed::LiveGames games;
    return games;
}

embed::HostAssets& Assets() {
    static embed::HostAssets assets;
    return assets;
}

// One line on stderr; the text may carry the host's own (paths, options).
void Say(const std::string& line) {
    std::cerr << "swish: " << engine::HostText::Printable(line, 400) << '\n';
}

void ThrowJava(JNIEnv* env, const char* className, const std::string& message) {
    if (env->ExceptionCheck()) return;
    if (jclass cls = env->FindClass(className)) env->ThrowNew(cls, message.c_str());
}

// The live game of a main-thread call, or null with an IllegalStateException
// pending: also when the call comes from another thread than the one that
// created the game, whose GL context and frame state it would break.
embed::EmbeddedGame* Checked(JNIEnv* env, jlong handle) {
    embed::EmbeddedGame* game = Live().Find(handle);
    if (!game) {
        const bool finished = Live().StatusOf(handle) == embed::LiveGames::Status::Finished;
        ThrowJava(env, "java/lang/IllegalStateException",
                  !handle    ? "swish: the game handle is 0"
                  : finished ? "swish: no game with this handle (finished already)"
                             : "swish: no game with this handle (never created)");
        return nullptr;
    }
    if (game->owner() != std::this_thread::get_id()) {
        ThrowJava(env, "java/lang/IllegalStateException",
                  "swish: this call must come from the thread that created the game (only touch and mouse may "
                  "come from any thread)");
        return nullptr;
    }
    return game;
}

// Checked, and refused when `call` would run inside the game's own frame or
// script (a host method calling back in).
embed::EmbeddedGame* CheckedIdle(JNIEnv* env, jlong handle, const char* call) {
    embed::EmbeddedGame* game = Checked(env, handle);
    if (game && game->busy()) {
        ThrowJava(env, "java/lang/IllegalStateException",
                  std::string("swish: ") + call +
                      " called while the game's frame or script runs (from a host method the game called, or "
                      "runScript's afterFrame): call it after frame returns");
        return nullptr;
    }
    return game;
}

// An input event for a handle that is not live: from another thread than
// the finished game's, ignored and counted (the 1st, 10th, 100th ... time in
// a line); otherwise refused.
void NotLive(JNIEnv* env, jlong handle, const char* call) {
    std::thread::id owner;
    if (Live().StatusOf(handle, &owner) == embed::LiveGames::Status::Finished &&
        owner != std::this_thread::get_id()) {
        static std::atomic<std::uint64_t> ignored{0};
        static std::atomic<std::uint64_t> nextReport{1};
        const std::uint64_t count = ++ignored;
        std::uint64_t due = nextReport.load();
        if (count >= due && nextReport.compare_exchange_strong(due, due * 10))
            Say(std::to_string(count) + (count == 1 ? " touch or mouse event" : " touch and mouse events") +
                " for a finished game ignored so far (the last was a " + call + ")");
        return;
    }
    ThrowJava(env, "java/lang/IllegalStateException", std::string("swish: ") + call + " for a game that is not running");
}

jlong CreateGame(JNIEnv* env, jobjectArray options, embed::Picture picture, jint width, jint height,
                 const embed::HostView& view = {}) {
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
        std::string why;
        auto game = embed::EmbeddedGame::Create(*parsed.options, picture, width, height, Assets().Snapshot(), why, view);
        if (!game) {
            ThrowJava(env, "java/lang/IllegalArgumentException", "swish: " + why);
            return 0;
        }
        return static_cast<jlong>(Live().Add(game.release()));
    } catch (const std::exception& e) {
        ThrowJava(env, "java/lang/IllegalStateException", std::string("swish: ") + e.what());
        return 0;
    }
}

jlong JNICALL Create(JNIEnv* env, jclass, jobjectArray options) {
    return CreateGame(env, options, embed::Picture::None, 0, 0);
}

jlong JNICALL CreateOffscreen(JNIEnv* env, jclass, jobjectArray options, jint width, jint height) {
    return CreateGame(env, options, embed::Picture::Offscreen, width, height);
}

jlong JNICALL CreateWithWindow(JNIEnv* env, jclass, jobjectArray options, jint width, jint height) {
    return CreateGame(env, options, embed::Picture::Window, width, height);
}

jlong JNICALL CreateInView(JNIEnv* env, jclass, jobjectArray options, jobject view) {
    engine::jni::NativeWindow window;
    std::string why;
    if (!engine::jni::JawtWindow::Find(env, view, window, why)) {
        ThrowJava(env, "java/lang/IllegalArgumentException", "swish: cannot draw into the view: " + why);
        return 0;
    }
    return CreateGame(env, options, embed::Picture::View, 0, 0, {window.display, window.window});
}

void JNICALL PutAsset(JNIEnv* env, jclass, jstring name, jbyteArray bytes) {
    if (!name) {
        ThrowJava(env, "java/lang/NullPointerException", "swish: putAsset needs a name");
        return;
    }
    try {
        std::string text = engine::jni::JavaString::FromJava(env, name);
        if (!embed::HostAssets::ValidName(text)) {
            ThrowJava(env, "java/lang/IllegalArgumentException",
                      "swish: \"" + engine::HostText::Printable(text, 120) +
                          "\" is not an asset name (a path below the asset folder, as strings/ja.json)");
            return;
        }
        engine::Assets::Bytes data;
        if (bytes) {
            data.resize(static_cast<std::size_t>(env->GetArrayLength(bytes)));
            if (!data.empty())
                env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(data.size()), reinterpret_cast<jbyte*>(data.data()));
        }
        Assets().Put(std::move(text), std::move(data), bytes == nullptr);
    } catch (const std::exception& e) {
        ThrowJava(env, "java/lang/IllegalStateException", std::string("swish: ") + e.what());
    }
}

jfloat JNICALL FrameTime(JNIEnv* env, jclass, jlong handle) {
    embed::EmbeddedGame* game = Checked(env, handle);
    return game ? game->engine().FixedFrameTime() : 0.0f;
}

void JNICALL Frame(JNIEnv* env, jclass, jlong handle, jfloat seconds) {
    embed::EmbeddedGame* game = CheckedIdle(env, handle, "frame");
    if (!game) return;
    try {
        game->Frame(seconds);
    } catch (const std::exception& e) {
        Say(std::string("frame failed: ") + e.what());
    }
}

void JNICALL Pause(JNIEnv* env, jclass, jlong handle) {
    embed::EmbeddedGame* game = Checked(env, handle);
    if (!game) return;
    try {
        game->Pause();
    } catch (const std::exception& e) {
        Say(std::string("pause failed: ") + e.what());
    }
}

void JNICALL Resume(JNIEnv* env, jclass, jlong handle) {
    if (embed::EmbeddedGame* game = Checked(env, handle)) game->Resume();
}

// Android's MotionEvent action codes, so a host may pass getActionMasked() on.
bool PhaseOf(jint code, engine::TouchPhase& phase) {
    switch (code) {
        case 0: case 5: phase = engine::TouchPhase::Began; return true;     // DOWN, POINTER_DOWN
        case 1: case 6: phase = engine::TouchPhase::Ended; return true;     // UP, POINTER_UP
        case 2: phase = engine::TouchPhase::Moved; return true;             // MOVE
        case 3: phase = engine::TouchPhase::Canceled; return true;          // CANCEL
        default: return false;
    }
}

void JNICALL Touch(JNIEnv* env, jclass, jlong handle, jint id, jint code, jfloat x, jfloat y) {
    const bool live = Live().WithGame(handle, [&](embed::EmbeddedGame& game) {
        engine::TouchPhase phase;
        if (PhaseOf(code, phase)) game.inbox().PostTouch(id, phase, x, y);
        else game.inbox().Reject();
    });
    if (!live) NotLive(env, handle, "touch");
}

void JNICALL Mouse(JNIEnv* env, jclass, jlong handle, jint action, jfloat x, jfloat y) {
    const bool live = Live().WithGame(handle, [&](embed::EmbeddedGame& game) {
        switch (action) {
            case 0: game.inbox().PostMouseDown(x, y); break;
            case 1: game.inbox().PostMouseUp(); break;
            case 2: game.inbox().PostMouseMove(x, y); break;
            default: game.inbox().Reject(); break;
        }
    });
    if (!live) NotLive(env, handle, "mouse");
}

void JNICALL SurfaceChanged(JNIEnv* env, jclass, jlong handle, jint width, jint height) {
    embed::EmbeddedGame* game = Checked(env, handle);
    if (!game) return;
    constexpr int kMax = embed::EmbeddedGame::kMaxSurfaceSide;
    if (width < 1 || height < 1 || width > kMax || height > kMax) {
        ThrowJava(env, "java/lang/IllegalArgumentException",
                  "swish: a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels: each side must be 1 to " + std::to_string(kMax));
        return;
    }
    game->SurfaceChanged(width, height);
}

jintArray JNICALL PictureSize(JNIEnv* env, jclass, jlong handle) {
    embed::EmbeddedGame* game = Checked(env, handle);
    if (!game) return nullptr;
    int size[2] = {0, 0};
    game->PictureSize(size[0], size[1]);
    jintArray out = env->NewIntArray(2);
    if (out) env->SetIntArrayRegion(out, 0, 2, reinterpret_cast<const jint*>(size));
    return out;
}

jboolean JNICALL ReadPixels(JNIEnv* env, jclass, jlong handle, jintArray argb) {
    embed::EmbeddedGame* game = Checked(env, handle);
    if (!game) return JNI_FALSE;
    if (!argb) {
        ThrowJava(env, "java/lang/NullPointerException", "swish: readPixels needs an array");
        return JNI_FALSE;
    }
    try {
        // Checked against the picture's size now, not the last frame's: an
        // array for the size before surfaceChanged is refused at once.
        int width = 0, height = 0;
        game->PictureSize(width, height);
        const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const jsize length = env->GetArrayLength(argb);
        if (static_cast<std::size_t>(length) < needed) {
            ThrowJava(env, "java/lang/IllegalArgumentException",
                      "swish: readPixels needs " + std::to_string(needed) + " ints for " + std::to_string(width) +
                          " x " + std::to_string(height) + " pixels, the array has " + std::to_string(length));
            return JNI_FALSE;
        }
        std::string why;
        // The frame goes straight into the Java array: pinned while the GPU's
        // copy is read into it (the collector waits that long, a millisecond
        // or less), so no JNI call until it is released.
        void* pinned = env->GetPrimitiveArrayCritical(argb, nullptr);
        if (!pinned) return JNI_FALSE;  // the VM's OutOfMemoryError is pending
        bool read = false;
        try {
            read = game->ReadPixelsInto(static_cast<std::uint32_t*>(pinned), static_cast<std::size_t>(length), width,
                                        height, why);
        } catch (...) {
            env->ReleasePrimitiveArrayCritical(argb, pinned, JNI_ABORT);
            throw;
        }
        env->ReleasePrimitiveArrayCritical(argb, pinned, read ? 0 : JNI_ABORT);
        if (read) return JNI_TRUE;
        Say("readPixels: " + why);
        return JNI_FALSE;
    } catch (const std::exception& e) {
        Say(std::string("readPixels failed: ") + e.what());
        return JNI_FALSE;
    }
}

jboolean JNICALL CloseRequested(JNIEnv* env, jclass, jlong handle) {
    embed::EmbeddedGame* game = Checked(env, handle);
    return game && game->closeRequested() ? JNI_TRUE : JNI_FALSE;
}

jboolean JNICALL RunScript(JNIEnv* env, jclass, jlong handle, jstring path, jobject afterFrame) {
    embed::EmbeddedGame* game = CheckedIdle(env, handle, "runScript");
    if (!game) return JNI_FALSE;
    try {
        const std::string file = engine::jni::JavaString::FromJava(env, path);
        jmethodID runMethod = nullptr;
        if (afterFrame) {
            jclass runnable = env->FindClass("java/lang/Runnable");
            runMethod = runnable ? env->GetMethodID(runnable, "run", "()V") : nullptr;
            if (runnable) env->DeleteLocalRef(runnable);
        }
        bool hookFailed = false;
        auto hook = [&] {
            if (!runMethod || hookFailed) return;
            env->CallVoidMethod(afterFrame, runMethod);
            if (env->ExceptionCheck()) {
                // Reported once; the script goes on without the hook.
                env->ExceptionDescribe();
                env->ExceptionClear();
                hookFailed = true;
            }
        };
        std::string why;
        if (!game->RunScript(file, hook, why)) {
            Say(why);
            return JNI_FALSE;
        }
        return JNI_TRUE;
    } catch (const std::exception& e) {
        Say(std::string("script failed: ") + e.what());
        return JNI_FALSE;
    }
}

void JNICALL Finish(JNIEnv* env, jclass, jlong handle) {
    if (!CheckedIdle(env, handle, "finish")) return;
    // Out of the registry first: an input thread's touch can no longer reach it.
    std::unique_ptr<embed::EmbeddedGame> game(Live().Remove(handle));
    try {
        game->Finish();
        game.reset();
    } catch (const std::exception& e) {
        Say(std::string("finish failed: ") + e.what());
    }
}

// The game whose frame runs on this thread (a host method the game called
// asks), 0 outside every frame.
jlong JNICALL Current(JNIEnv*, jclass) {
    engine::Engine* running = engine::CurrentEngine::Scoped();
    if (!running) return 0;
    return Live().HandleOf([&](embed::EmbeddedGame& g) { return &g.engine() == running; });
}

// HostMessages.send(game, ...): into that game's queue, under the registry's
// lock, so a game being finished is either reached whole or not at all.
bool PostToGame(std::int64_t handle, engine::HostMessage& message) {
    return Live().WithGame(handle, [&](embed::EmbeddedGame& game) { game.engine().host().queue().Post(std::move(message)); });
}

template <typename F>
JNINativeMethod Native(const char* name, const char* signature, F* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

bool RegisterGame(JNIEnv* env) {
    jclass cls = env->FindClass("swish/platform/SwishGame");
    if (!cls) {
        env->ExceptionClear();
        std::cerr << "swish: class swish.platform.SwishGame not found; the game cannot be driven\n";
        return false;
    }
    const JNINativeMethod methods[] = {
        Native("create", "([Ljava/lang/String;)J", &Create),
        Native("createOffscreen", "([Ljava/lang/String;II)J", &CreateOffscreen),
        Native("createWithWindow", "([Ljava/lang/String;II)J", &CreateWithWindow),
        Native("createInView", "([Ljava/lang/String;Ljava/lang/Object;)J", &CreateInView),
        Native("putAsset", "(Ljava/lang/String;[B)V", &PutAsset),
        Native("frameTime", "(J)F", &FrameTime),
        Native("frame", "(JF)V", &Frame),
        Native("touch", "(JIIFF)V", &Touch),
        Native("mouse", "(JIFF)V", &Mouse),
        Native("surfaceChanged", "(JII)V", &SurfaceChanged),
        Native("pictureSize", "(J)[I", &PictureSize),
        Native("readPixels", "(J[I)Z", &ReadPixels),
        Native("closeRequested", "(J)Z", &CloseRequested),
        Native("runScript", "(JLjava/lang/String;Ljava/lang/Runnable;)Z", &RunScript),
        Native("pause", "(J)V", &Pause),
        Native("resume", "(J)V", &Resume),
        Native("finish", "(J)V", &Finish),
        Native("current", "()J", &Current),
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
    if (vm->GetEnv(reinterpret_cast<void**>(&env), engine::jni::JavaVirtualMachine::kJniVersion) != JNI_OK) return JNI_ERR;
    engine::jni::JavaVirtualMachine::Adopt(vm);
    std::string why;
    // Without HostMessages the game still runs; the host app just cannot answer.
    if (!engine::jni::HostMessageBridge::Register(env, why)) std::cerr << "swish: " << why << '\n';
    engine::jni::HostMessageBridge::SetGameResolver(&PostToGame);
    return RegisterGame(env) ? engine::jni::JavaVirtualMachine::kJniVersion : JNI_ERR;
}
