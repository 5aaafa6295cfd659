#pragma once
// The native side of the Java class swish.platform.HostMessages:
//   static native void send(String object, String method, String arg)
// bound with RegisterNatives. A send from any Java thread posts one host
// message into the bound engine's queue, which delivers it on the main thread
// between frames in the order posted. A null string reads as "". While no
// queue is bound (from the moment the natives are registered until a game's
// engine binds its queue, and between one game and the next) sends wait in a
// queue of the bridge's own, bounded like every host-message queue, and Bind
// puts them, in order, in front of the bound queue's messages: a host app's
// start-up messages, sent right after System.load, reach the first frame.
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
    // Only unbinds `queue` if it is the one bound. Either way nothing it
    // holds is lost without a count: as the bound queue, its messages (and
    // its count of dropped ones) go back to the bridge's own queue for the
    // next game; otherwise they are counted as dropped by the queue bound
    // now (or the bridge's).
    static void Unbind(HostMessageQueue* queue);
};

}  // namespace engine::jni
