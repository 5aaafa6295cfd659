#pragma once
// Messages from the host app: object name, method name, one string argument.
// Post() is safe from any thread; messages are delivered on the main thread
// between frames, in the order posted, by HostMessageRouter.
//
// The queue is bounded, so a host that floods it cannot take the process's
// memory: at most kCapacity messages and kCapacityBytes of their text wait
// at a time. A message past either bound is dropped and counted (TakeDropped);
// the messages kept stay in the order posted.
#include <cstddef>
#include <cstdint>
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
    static constexpr std::size_t kCapacity = 10000;
    static constexpr std::size_t kCapacityBytes = std::size_t{32} << 20;

    // False when the queue is full and the message was dropped.
    bool Post(HostMessage message);
    // Moves every queued message into `out` (cleared first).
    void TakeAll(std::vector<HostMessage>& out);
    // The number of messages dropped since the last call.
    std::uint64_t TakeDropped();
    // Puts every message of `earlier` (posted before any of this queue's
    // own) in front of this queue's, within the bounds, and takes over its
    // count of dropped messages; `earlier` is left empty. Two queues must not
    // adopt each other at the same time.
    void AdoptEarlier(HostMessageQueue& earlier);
    // Empties the queue; returns how many messages it held and had dropped
    // uncounted, for another queue to count (CountDropped).
    std::uint64_t DiscardAll();
    void CountDropped(std::uint64_t count);

private:
    static std::size_t SizeOf(const HostMessage& m) { return m.object.size() + m.method.size() + m.arg.size(); }

    std::mutex mutex_;
    std::vector<HostMessage> pending_;
    std::size_t pendingBytes_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace engine
