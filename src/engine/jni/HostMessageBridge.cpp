#include "engine/jni/HostMessageBridge.h"

#include "engine/HostMessageQueue.h"
#include "engine/jni/JavaString.h"

#include <mutex>

namespace engine::jni {

namespace {

struct Binding {
    std::mutex mutex;
    HostMessageQueue* queue = nullptr;
    // What the host sends while no game is bound (its start-up messages,
    // sent between System.load and SwishGame.create): handed to the next
    // queue bound, in front of anything else.
    HostMessageQueue early;
};

Binding& TheBinding() {
    // Leaked on purpose: Java threads may still send while statics are destroyed at exit.
    static auto* binding = new Binding;
    return *binding;
}

void JNICALL Send(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    HostMessage message{JavaString::FromJava(env, object), JavaString::FromJava(env, method),
                        JavaString::FromJava(env, arg)};
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    (binding.queue ? *binding.queue : binding.early).Post(std::move(message));
}

}  // namespace

bool HostMessageBridge::Register(JNIEnv* env, std::string& error) {
    jclass cls = env->FindClass(kClassName);
    if (!cls) {
        env->ExceptionClear();
        error = std::string("class ") + kClassName + " not found on the class path";
        return false;
    }
    JNINativeMethod method{const_cast<char*>("send"),
                           const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&Send)};
    const bool ok = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    if (!ok) {
        env->ExceptionClear();
        error = std::string(kClassName) + " declares no static native send(String, String, String)";
    }
    env->DeleteLocalRef(cls);
    return ok;
}

void HostMessageBridge::Bind(HostMessageQueue* queue) {
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    binding.queue = queue;
    if (queue) queue->AdoptEarlier(binding.early);
}

void HostMessageBridge::Unbind(HostMessageQueue* queue) {
    if (!queue) return;
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    if (binding.queue == queue) {
        binding.queue = nullptr;
        // Sent after the game's last frame, or while it finished: no frame of
        // its own will take them, so they wait for the next game, in front of
        // what is sent from now on, with the count of those the queue dropped.
        binding.early.AdoptEarlier(*queue);
        return;
    }
    // Another game took the binding since: what this one still holds was
    // sent to it and cannot reach it, so the bound game counts it as dropped.
    (binding.queue ? *binding.queue : binding.early).CountDropped(queue->DiscardAll());
}

}  // namespace engine::jni
