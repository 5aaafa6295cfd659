#pragma once
// The native side of the Java class swish.platform.HostMessages:
//   static native void send(String object, String method, String arg)
//   static native void send(long game, String object, String method, String arg)
// bound with RegisterNatives. A send from any Java thread posts one host
// message into a bound engine's queue, which delivers it on that game's
// main thread between frames in the order posted. A null string reads as "".
//
// Which game: the four-argument send names it by its handle (resolved by
// whoever hands out handles, see SetGameResolver); a message for a game that
// is not running is dropped and counted in one line on stderr (at the first
// and each time the count has grown tenfold). The three-argument send goes
// to the game running the frame on the sending thread (a host answering
// inside a call the game made), else to the most recently bound queue still
// bound: with one game, always that game. While no queue is bound (from the
// moment the natives are registered until a game's engine binds its queue,
// and between one game and the next) sends wait in a queue of the bridge's
// own, bounded like every host-message queue, and Bind puts them, in order,
// in front of the bound queue's messages: a host app's start-up messages,
// sent right after System.load, reach the first frame.
//
// Bind and Unbind may run on any thread; a send running concurrently with
// Unbind finishes before Unbind returns, so the queue may be freed after it.
#include <jni.h>

#include <cstdint>
#include <string>

namespace engine {
class HostMessageQueue;
struct HostMessage;
}  // namespace engine

namespace engine::jni {

class HostMessageBridge {
public:
    static constexpr const char* kClassName = "swish/platform/HostMessages";

    // Posts `message` to the game with this handle; false when there is none.
    using GameResolver = bool (*)(std::int64_t game, HostMessage& message);

    // Registers the native methods; false with the reason in `error` when the
    // class is not on the class path (any pending exception is cleared).
    // The four-argument send is optional: a class without it still works.
    static bool Register(JNIEnv* env, std::string& error);
    static void Bind(HostMessageQueue* queue);
    // Only unbinds `queue` if it is bound. Either way nothing it holds is
    // lost without a count: when no other queue stays bound, its messages
    // (and its count of dropped ones) go back to the bridge's own queue for
    // the next game; otherwise they are counted as dropped by the newest
    // queue still bound.
    static void Unbind(HostMessageQueue* queue);
    // Without one, every four-argument send is dropped and counted.
    static void SetGameResolver(GameResolver resolver);
};

}  // namespace engine::jni
