#include "engine/jni/JavaLogSink.h"

#include "engine/Log.h"
#include "engine/jni/JavaString.h"
#include "engine/jni/JavaVirtualMachine.h"

#include <jni.h>

#include <memory>

namespace engine::jni {

namespace {

// The class as a global reference, for as long as a sink holds it.
struct GameLogClass {
    jclass cls = nullptr;
    jmethodID emit = nullptr;
    ~GameLogClass() {
        if (JNIEnv* env = JavaVirtualMachine::Env()) env->DeleteGlobalRef(cls);
    }
};

int JavaLevel(Log::Level level) {
    switch (level) {
        case Log::Level::Warning: return JavaLogSink::kWarn;
        case Log::Level::Error: return JavaLogSink::kError;
        case Log::Level::Debug: break;
    }
    return JavaLogSink::kDebug;
}

}  // namespace

void JavaLogSink::Install(Log& log) {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) return;
    jclass found = env->FindClass("swish/platform/GameLog");
    if (!found) {
        env->ExceptionClear();  // NoClassDefFoundError: a class path without it
        return;
    }
    auto gameLog = std::make_shared<GameLogClass>();
    gameLog->emit = env->GetStaticMethodID(found, "emit", "(ILjava/lang/String;)Z");
    if (!gameLog->emit) {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        return;
    }
    gameLog->cls = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    log.SetHostSink([gameLog](Log::Level level, std::string_view text) {
        JNIEnv* env = JavaVirtualMachine::Env();
        // Nothing may be called with an exception pending; the line then goes to stderr.
        if (!env || env->ExceptionCheck()) return false;
        jstring jtext = JavaString::ToJava(env, text);
        bool took = false;
        if (jtext) {
            took = env->CallStaticBooleanMethod(gameLog->cls, gameLog->emit, JavaLevel(level), jtext) == JNI_TRUE;
            env->DeleteLocalRef(jtext);
        }
        if (env->ExceptionCheck()) {  // an Error from the sink, or no memory for the text
            env->ExceptionClear();
            took = false;
        }
        return took;
    });
}

}  // namespace engine::jni
