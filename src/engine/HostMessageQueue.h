#pragma once
// Messages from the host app: object name, method name, one string argument.
// Post() is safe from any thread; messages are delivered on the main thread
// between frames, in the order posted, by HostMessageRouter.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct HostMessage {
    std::string object;
    std::string method;
    std::string arg;
};

class HostMessageQueue {
public:
    void Post(HostMessage message);
    // Moves every queued message into `out` (cleared first).
    void TakeAll(std::vector<HostMessage>& out);

private:
    std::mutex mutex_;
    std::vector<HostMessage> pending_;
};

}  // namespace engine
