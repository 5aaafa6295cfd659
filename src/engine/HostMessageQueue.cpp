/*
 * Keeps host messages in a bounded list, with a byte total and a drop count guarded by the same
 * mutex. Post adds a message or counts a drop; TakeAll empties the list but leaves the count for
 * TakeDropped, while DiscardAll clears both and returns their sum.
 */
#include "engine/HostMessageQueue.h"

#include <utility>

namespace engine {

bool HostMessageQueue::Post(HostMessage message) {
    const std::size_t bytes = SizeOf(message);
    std::lock_guard lock(mutex_);
    // pendingBytes_ never exceeds kCapacityBytes, so this subtraction cannot wrap.
    if (pending_.size() >= kCapacity || bytes > kCapacityBytes - pendingBytes_) {
        ++dropped_;
        return false;
    }
    pendingBytes_ += bytes;
    pending_.push_back(std::move(message));
    return true;
}

void HostMessageQueue::TakeAll(std::vector<HostMessage>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    // Swapping hands the buffers back and forth, so steady delivery allocates nothing.
    out.swap(pending_);
    pendingBytes_ = 0;
}

std::uint64_t HostMessageQueue::TakeDropped() {
    std::lock_guard lock(mutex_);
    return std::exchange(dropped_, 0);
}

std::uint64_t HostMessageQueue::DiscardAll() {
    std::lock_guard lock(mutex_);
    const std::uint64_t count = pending_.size() + std::exchange(dropped_, 0);
    pending_.clear();
    pendingBytes_ = 0;
    return count;
}

void HostMessageQueue::CountDropped(std::uint64_t count) {
    std::lock_guard lock(mutex_);
    dropped_ += count;
}

void HostMessageQueue::AdoptEarlier(HostMessageQueue& earlier) {
    // Without this, scoped_lock would be given the same mutex twice.
    if (&earlier == this) return;
    std::scoped_lock lock(mutex_, earlier.mutex_);
    std::vector<HostMessage> merged;
    std::size_t bytes = 0;
    std::uint64_t dropped = dropped_ + earlier.dropped_;
    merged.reserve(earlier.pending_.size() + pending_.size());
    // Earlier messages claim room first: with 9,999 short ones there and 3 here, one of these fits
    // and two count as dropped.
    for (auto* from : {&earlier.pending_, &pending_}) {
        for (HostMessage& m : *from) {
            const std::size_t size = SizeOf(m);
            if (merged.size() >= kCapacity || size > kCapacityBytes - bytes) {
                ++dropped;
                // Goes on because a smaller message further along may still fit the byte bound.
                continue;
            }
            bytes += size;
            merged.push_back(std::move(m));
        }
    }
    earlier.pending_.clear();
    earlier.pendingBytes_ = 0;
    earlier.dropped_ = 0;
    pending_ = std::move(merged);
    pendingBytes_ = bytes;
    dropped_ = dropped;
}

}  // namespace engine
