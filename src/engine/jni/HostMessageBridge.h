#pragma once
// The native side of the Java class swish.platform.HostMessages:
//   static native void send(String object, String method, String arg)
// bound with RegisterNatives. A send from any Java thread posts one host
// message into the bound engine's queue, which delivers it on the main thread
// between frames in the order posted. A null string reads as "". While no
// queue is bound (before the engine is built, after it is gone) a send is
// dropped: there is no main thread to report it to.
//
// Bind and Unbind may run on any thread; a send running concurrently with
// Unbind finishes before Unbind returns, so the queue may be freed after it.
#include <jni.h>

#include <string>

namespace engine {
class HostMessageQueue;
}

namespace engine::jni {

class HostMessageBridge {
public:
    static constexpr const char* kClassName = "swish/platform/HostMessages";

    // Registers the native method; false with the reason in `error` when the
    // class is not on the class path (any pending exception is cleared).
    static bool Register(JNIEnv* env, std::string& error);
    static void Bind(HostMessageQueue* queue);
    // Only unbinds `queue` if it is the one bound.
    static void Unbind(HostMessageQueue* queue);
};

}  // namespace engine::jni
