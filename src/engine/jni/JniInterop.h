#pragma once
// engine::JavaInterop over JNI. Classes (as global references) and method ids
// are looked up once per class and method and cached, failed look-ups too, so
// a missing method costs one log line and no further Java call.
//
// Every call runs inside its own JNI local frame, so the local references it
// makes are freed when it returns. A Java exception thrown by a call, or left
// pending by anyone before it, is cleared before anything else is called, and
// reported with one "error: " line per class and method for the life of this
// object; the call then reports failure and the game goes on without it.
//
// Main thread only: the thread that runs the engine's frames (under
// --host jvm the thread that created the VM; in library mode the Java thread
// that drives the frames). The Log must outlive this object. Classes are
// found with FindClass, that is through the class loader of the Java code
// that called into the game on this thread (the driver, in library mode); a
// thread with no Java code on its stack sees the system class path only.
//
// Given a host-message queue, it binds swish.platform.HostMessages.send to
// it for its own lifetime (see HostMessageBridge); the engine drops its
// interop before its router, so no send reaches a freed queue.
#include "engine/JavaInterop.h"
#include "engine/jni/JniObject.h"

#include <jni.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class HostMessageQueue;
class Log;
}

namespace engine::jni {

class JniInterop final : public JavaInterop {
public:
    explicit JniInterop(Log& log, HostMessageQueue* queue = nullptr);
    ~JniInterop() override;
    JniInterop(const JniInterop&) = delete;
    JniInterop& operator=(const JniInterop&) = delete;

    JavaRef NewObject(std::string_view className) override;
    JavaRef CallStaticObject(const JavaRef& through, std::string_view method) override;
    JavaCallResult CallVoid(const JavaRef& target, std::string_view method,
                            std::optional<std::string_view> arg) override;

private:
    struct ClassEntry {
        jclass cls = nullptr;                                // global reference; null: not found
        std::map<std::string, jmethodID, std::less<>> methods;  // by name + signature; null: missing
    };

    // Null when there is no VM or the thread cannot be attached (logged once).
    JNIEnv* Env();
    // By dotted name, found through FindClass; null entry class when missing.
    ClassEntry& ClassNamed(JNIEnv* env, const std::string& dottedName);
    // The class of a live object; the entry is made from the object itself.
    ClassEntry& ClassOf(JNIEnv* env, const JniObject& object);
    jmethodID Method(JNIEnv* env, ClassEntry& entry, const std::string& key, std::string_view name,
                     const char* signature);
    jmethodID StaticObjectMethod(JNIEnv* env, ClassEntry& entry, const std::string& className,
                                 std::string_view name);
    // The dotted class name of a class reference; empty on failure.
    std::string NameOf(JNIEnv* env, jclass cls);
    // Clears a pending exception; true if there was one, reported once under `what`.
    bool TakeException(JNIEnv* env, const std::string& what);
    void ReportOnce(const std::string& key, const std::string& line);

    Log* log_;
    HostMessageQueue* queue_;
    std::map<std::string, ClassEntry, std::less<>> classes_;
    std::set<std::string, std::less<>> reported_;
    jmethodID classGetName_ = nullptr;
    jmethodID throwableToString_ = nullptr;
    jclass throwableClass_ = nullptr;
};

}  // namespace engine::jni
