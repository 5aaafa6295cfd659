#include "engine/jni/HostMessageBridge.h"

#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/HostMessageQueue.h"
#include "engine/HostMessageRouter.h"
#include "engine/jni/JavaString.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine::jni {

namespace {

struct Binding {
    std::mutex mutex;
    std::vector<HostMessageQueue*> bound;  // in the order bound; the newest last
    // What the host sends while no game is bound (its start-up messages,
    // sent between System.load and SwishGame.create): handed to the next
    // queue bound, in front of anything else.
    HostMessageQueue early;
    std::atomic<HostMessageBridge::GameResolver> resolver{nullptr};
    std::atomic<std::uint64_t> toNoGame{0};
};

Binding& TheBinding() {
    // Leaked on purpose: Java threads may still send while statics are destroyed at exit.
    static auto* binding = new Binding;
    return *binding;
}

// The queue of the game whose frame runs on this thread, if it is bound.
HostMessageQueue* RunningHere(const Binding& binding) {
    Engine* running = CurrentEngine::Scoped();
    if (!running) return nullptr;
    HostMessageQueue* queue = &running->host().queue();
    return std::find(binding.bound.begin(), binding.bound.end(), queue) != binding.bound.end() ? queue : nullptr;
}

void JNICALL Send(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    HostMessage message{JavaString::FromJava(env, object), JavaString::FromJava(env, method),
                        JavaString::FromJava(env, arg)};
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    HostMessageQueue* queue = RunningHere(binding);
    if (!queue && !binding.bound.empty()) queue = binding.bound.back();
    (queue ? *queue : binding.early).Post(std::move(message));
}

void JNICALL SendTo(JNIEnv* env, jclass, jlong game, jstring object, jstring method, jstring arg) {
    HostMessage message{JavaString::FromJava(env, object), JavaString::FromJava(env, method),
                        JavaString::FromJava(env, arg)};
    Binding& binding = TheBinding();
    HostMessageBridge::GameResolver resolver = binding.resolver.load();
    if (resolver && resolver(game, message)) return;
    const std::uint64_t count = binding.toNoGame.fetch_add(1) + 1;
    bool report = count == 1;
    for (std::uint64_t tenfold = 10; tenfold <= count && !report; tenfold *= 10) report = count == tenfold;
    if (report)
        std::cerr << "swish: error: " << count << " host message" << (count == 1 ? "" : "s")
                  << " sent to a game that is not running, dropped\n";
}

}  // namespace

bool HostMessageBridge::Register(JNIEnv* env, std::string& error) {
    jclass cls = env->FindClass(kClassName);
    if (!cls) {
        env->ExceptionClear();
        error = std::string("class ") + kClassName + " not found on the class path";
        return false;
    }
    JNINativeMethod send{const_cast<char*>("send"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&Send)};
    const bool ok = env->RegisterNatives(cls, &send, 1) == JNI_OK;
    if (!ok) {
        env->ExceptionClear();
        error = std::string(kClassName) + " declares no static native send(String, String, String)";
    } else {
        // A host built against an older class has no addressed send; it plays one game.
        JNINativeMethod sendTo{const_cast<char*>("send"),
                               const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                               reinterpret_cast<void*>(&SendTo)};
        if (env->RegisterNatives(cls, &sendTo, 1) != JNI_OK) env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
    return ok;
}

void HostMessageBridge::Bind(HostMessageQueue* queue) {
    if (!queue) return;
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    if (std::find(binding.bound.begin(), binding.bound.end(), queue) != binding.bound.end()) return;
    binding.bound.push_back(queue);
    queue->AdoptEarlier(binding.early);
}

void HostMessageBridge::Unbind(HostMessageQueue* queue) {
    if (!queue) return;
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    binding.bound.erase(std::remove(binding.bound.begin(), binding.bound.end(), queue), binding.bound.end());
    if (binding.bound.empty()) {
        // Sent after the game's last frame, or while it finished, with no
        // other game running: no frame of its own will take them, so they
        // wait for the next game, in front of what is sent from now on, with
        // the count of those the queue dropped.
        binding.early.AdoptEarlier(*queue);
        return;
    }
    // Another game is running: what this one still holds was sent to it and
    // cannot reach it, so the newest running game counts it as dropped.
    binding.bound.back()->CountDropped(queue->DiscardAll());
}

void HostMessageBridge::SetGameResolver(GameResolver resolver) { TheBinding().resolver.store(resolver); }

}  // namespace engine::jni
