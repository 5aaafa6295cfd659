/*
 * Drives a running Java object in step with the engine's frames through JNI. Find looks up the
 * class and its three hooks once and keeps them; each AfterFrame then hands over the frame's
 * seconds and calls awaitIdle. The object is fetched by the first AfterFrame that finds one and is
 * held from then on. Java exceptions are cleared and turned into text, and failures are reported
 * through a false or null result with the reason in why.
 */
#include "engine/jni/HostLockstep.h"

#include "engine/HostText.h"
#include "engine/jni/JavaString.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/jni/JniReflection.h"

#include <jni.h>

#include <algorithm>
#include <charconv>

namespace engine::jni {

struct HostLockstep::Hooks {
    jclass activityClass = nullptr;  // global references
    jobject running = nullptr;
    jmethodID runningOrNull = nullptr;
    jmethodID advanceClock = nullptr;
    jmethodID awaitIdle = nullptr;
};

namespace {

// The pending exception's text, cleared; empty when there was none.
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // JNI allows few calls while an exception is pending, so it is cleared before the lookups
    // below.
    env->ExceptionClear();
    std::string text = "an exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // If toString is not found, throws or returns null, the general text above stands.
        if (!env->ExceptionCheck() && described) text = JavaString::FromJava(env, described);
        if (described) env->DeleteLocalRef(described);
    }
    // Drops whatever the lookups or toString itself threw, so the caller goes on with nothing
    // pending.
    env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return HostText::Printable(text);
}

}  // namespace

HostLockstep::HostLockstep(std::unique_ptr<Hooks> hooks) : hooks_(std::move(hooks)) {}

HostLockstep::~HostLockstep() {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) return;
    // Still null when no AfterFrame got an object from runningOrNull.
    if (hooks_->running) env->DeleteGlobalRef(hooks_->running);
    if (hooks_->activityClass) env->DeleteGlobalRef(hooks_->activityClass);
}

std::unique_ptr<HostLockstep> HostLockstep::Find(std::string_view activityClass, std::string& why) {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) {
        why = "no Java VM on this thread";
        return nullptr;
    }
    std::string slashed(activityClass);
    // FindClass wants slashes: "a.b.Main" becomes "a/b/Main".
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    jclass cls = env->FindClass(slashed.c_str());
    if (!cls) {
        env->ExceptionClear();
        why = "no class " + HostText::Printable(activityClass);
        return nullptr;
    }
    auto hooks = std::make_unique<Hooks>();
    hooks->runningOrNull = JniReflection::PublicStaticObjectMethod(env, cls, "runningOrNull");
    hooks->advanceClock = env->GetMethodID(cls, "advanceClock", "(Ljava/lang/String;)V");
    // A failed lookup leaves its error pending, which must be gone before the next lookup; the
    // null method ID is what records the failure.
    env->ExceptionClear();  // NoSuchMethodError
    hooks->awaitIdle = env->GetMethodID(cls, "awaitIdle", "()V");
    env->ExceptionClear();
    // Gathers every missing hook, so one message names them all.
    std::string missing;
    const auto need = [&missing](bool there, const char* hook) {
        if (!there) missing += (missing.empty() ? "" : ", ") + std::string(hook);
    };
    need(hooks->runningOrNull, "static Object runningOrNull()");
    need(hooks->advanceClock, "void advanceClock(String)");
    need(hooks->awaitIdle, "void awaitIdle()");
    if (!missing.empty()) {
        env->DeleteLocalRef(cls);
        why = HostText::Printable(activityClass) + " has no " + missing;
        return nullptr;
    }
    // The local reference ends with this native call, while the global one also keeps the class
    // loaded and so its method IDs valid.
    hooks->activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    return std::unique_ptr<HostLockstep>(new HostLockstep(std::move(hooks)));
}

bool HostLockstep::SetPropertyUnlessSet(std::string_view key, std::string_view value, std::string& why) {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) {
        why = "no Java VM on this thread";
        return false;
    }
    // The frame releases all local references made below at once, including the results of the two
    // calls, which no variable holds.
    if (env->PushLocalFrame(8) != JNI_OK) {
        why = TakeException(env);
        return false;
    }
    jclass system = env->FindClass("java/lang/System");
    // Each step runs only if the one before it succeeded, so a failure falls through to
    // TakeException with its exception still pending.
    jmethodID get = system ? env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;")
                           : nullptr;
    jmethodID set = get ? env->GetStaticMethodID(system, "setProperty",
                                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
                        : nullptr;
    jstring jkey = set ? JavaString::ToJava(env, key) : nullptr;
    // Null from getProperty means unset. A property that has a value, even an empty one, is left
    // alone and counts as success, but a null that came with an exception must not lead to
    // setProperty.
    if (jkey && !env->CallStaticObjectMethod(system, get, jkey) && !env->ExceptionCheck()) {
        jstring jvalue = JavaString::ToJava(env, value);
        if (jvalue) env->CallStaticObjectMethod(system, set, jkey, jvalue);
    }
    why = TakeException(env);
    // A null key without an exception would otherwise leave why empty and pass for success.
    if (why.empty() && !jkey) why = "java.lang.System cannot be reached";
    env->PopLocalFrame(nullptr);
    return why.empty();
}

bool HostLockstep::AfterFrame(float seconds, std::string& why) {
    JNIEnv* env = JavaVirtualMachine::Env();
    if (!env) {
        why = "no Java VM on this thread";
        return false;
    }
    Hooks& h = *hooks_;
    if (!h.running) {
        jobject running = env->CallStaticObjectMethod(h.activityClass, h.runningOrNull);
        why = TakeException(env);
        if (!why.empty()) return false;
        // Nothing is running yet: not a failure, and the next frame asks again.
        if (!running) return true;
        // Held across frames, so later calls skip the lookup and stay with this object.
        h.running = env->NewGlobalRef(running);
        env->DeleteLocalRef(running);
    }
    // The shortest text that reads back as the same float, as Java's Float.toString gives it.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    // to_chars writes no terminating zero, so the length comes from its end pointer; 0.5f gives
    // the three characters "0.5".
    jstring jseconds = JavaString::ToJava(env, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
    if (jseconds) {
        env->CallVoidMethod(h.running, h.advanceClock, jseconds);
        env->DeleteLocalRef(jseconds);
    }
    // Also catches a failed string conversion that left an exception. awaitIdle is called only
    // after the clock was advanced without one.
    why = TakeException(env);
    if (!why.empty()) return false;
    env->CallVoidMethod(h.running, h.awaitIdle);
    why = TakeException(env);
    return why.empty();
}

}  // namespace engine::jni
