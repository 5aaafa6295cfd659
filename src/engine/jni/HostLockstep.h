#pragma once
// Keeps a Java host in step with a game whose time is not the real clock (a
// headless run): after every frame the host's clock moves on by the frame's
// time and the game waits until the host has sent every answer due by then,
// so each answer lands in the same frame on every run, however loaded the
// machine. A host offers this with three public methods of its activity
// class:
//   static Object runningOrNull()      the activity once the game acquired it, else null
//   void advanceClock(String seconds)  moves the host's clock on
//   void awaitIdle()                   returns once every answer due has been sent
// The activity is asked for only after a frame: asking earlier could make the
// host announce itself before the game asked for it.
//
// Free of JNI types, so app code may include it. Main thread only (the
// thread that runs the frames, attached to the VM).
#include <memory>
#include <string>
#include <string_view>

namespace engine::jni {

class HostLockstep {
public:
    // The hooks of the class `activityClass` (dotted name), found on the
    // system class path; null, with what is missing in `why`, when the VM,
    // the class or one of the hooks is not there.
    static std::unique_ptr<HostLockstep> Find(std::string_view activityClass, std::string& why);
    ~HostLockstep();
    HostLockstep(const HostLockstep&) = delete;
    HostLockstep& operator=(const HostLockstep&) = delete;

    // Sets the Java system property `key` to `value` unless it has a value
    // already (given on the VM's command line); false with `why` on failure.
    static bool SetPropertyUnlessSet(std::string_view key, std::string_view value, std::string& why);

    // After a frame of `seconds`: nothing until runningOrNull() gives the
    // activity, then advanceClock and awaitIdle. False, with the exception's
    // text in `why`, when a hook threw (the exception is cleared).
    bool AfterFrame(float seconds, std::string& why);

private:
    struct Hooks;
    explicit HostLockstep(std::unique_ptr<Hooks> hooks);
    std::unique_ptr<Hooks> hooks_;
};

}  // namespace engine::jni
