#pragma once
// Delivers queued host messages to the receiver registered under the object
// name, emitting "host_msg" for each message that reaches a receiver (before
// it runs). A message to an unknown object or method is dropped with an error
// line (host text made printable and shortened, see HostText; repeats of the
// same fault rate-limited, see Log::RepeatedError). Messages the bounded
// queue dropped are counted at the next delivery: "host_msg_dropped" in the
// trace for each frame with drops, and an error line at the first drop and
// whenever the total has grown tenfold since the last line.
// Messages posted while delivering wait for the next frame. A receiver must
// unregister before it is freed (OnDestroy). Main thread only (the queue
// itself takes posts from any thread).
#include "engine/HostMessageQueue.h"

#include <cstdint>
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
    void ReportDropped();

    Engine* engine_;
    std::uint64_t droppedTotal_ = 0;
    std::uint64_t nextDropReport_ = 1;
    HostMessageQueue queue_;
    std::map<std::string, HostMessageReceiver*, std::less<>> receivers_;
    std::vector<HostMessage> batch_;
};

}  // namespace engine
