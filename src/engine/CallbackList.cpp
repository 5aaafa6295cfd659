#include "engine/CallbackList.h"

#include <algorithm>

namespace engine {

CallbackList::Id CallbackList::Add(Callback cb) {
    const Id id = next_++;
    entries_.push_back({id, std::move(cb)});
    return id;
}

void CallbackList::Remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void CallbackList::Clear() { entries_.clear(); }

CallbackList::Id CallbackList::Replace(Callback cb) {
    Clear();
    return Add(std::move(cb));
}

void CallbackList::Invoke() {
    // A callback may change the list or even run it again; the outer run keeps
    // its own snapshot, so only the outermost run may use the shared buffer.
    if (depth_ > 0) {
        std::vector<Entry> local = entries_;
        ++depth_;
        for (auto& e : local)
            if (e.cb) e.cb();
        --depth_;
        return;
    }
    snapshot_.assign(entries_.begin(), entries_.end());
    ++depth_;
    for (std::size_t i = 0; i < snapshot_.size(); ++i)
        if (snapshot_[i].cb) snapshot_[i].cb();
    --depth_;
    snapshot_.clear();
}

}  // namespace engine
