#include "engine/HostMessageQueue.h"

namespace engine {

void HostMessageQueue::Post(HostMessage message) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(message));
}

void HostMessageQueue::TakeAll(std::vector<HostMessage>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    // Swapping hands the buffers back and forth, so steady delivery allocates nothing.
    out.swap(pending_);
}

}  // namespace engine
