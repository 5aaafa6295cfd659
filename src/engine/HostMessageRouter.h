#pragma once
// Delivers queued host messages to the receiver registered under the object
// name, emitting "host_msg" for each message that reaches a receiver (before
// it runs). An unknown object or method gets one error line and is dropped.
// Messages posted while delivering wait for the next frame. A receiver must
// unregister before it is freed (OnDestroy). Main thread only (the queue
// itself takes posts from any thread).
#include "engine/HostMessageQueue.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class HostMessageReceiver;

class HostMessageRouter {
public:
    explicit HostMessageRouter(Engine& engine) : engine_(&engine) {}

    HostMessageQueue& queue() { return queue_; }
    // A second receiver under the same name replaces the first.
    void Register(std::string objectName, HostMessageReceiver* receiver);
    void Unregister(const HostMessageReceiver* receiver);
    // Called by the main loop at the start of a frame.
    void Deliver();

private:
    Engine* engine_;
    HostMessageQueue queue_;
    std::map<std::string, HostMessageReceiver*, std::less<>> receivers_;
    std::vector<HostMessage> batch_;
};

}  // namespace engine
