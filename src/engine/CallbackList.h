#pragma once
// An ordered list of parameterless callbacks. Invoke() runs a snapshot of the
// list as it stood when the run began: callbacks added or removed by a running
// callback take effect from the next run. Each Add returns an id for Remove.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class CallbackList {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void()>;

    Id Add(Callback cb);
    // Removes the callback with that id; unknown ids are ignored.
    void Remove(Id id);
    void Clear();
    // Clear, then Add: the list holds exactly this callback afterwards.
    Id Replace(Callback cb);
    void Invoke();
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry { Id id; Callback cb; };
    std::vector<Entry> entries_;
    std::vector<Entry> snapshot_;  // reused across runs: no allocation in steady state
    int depth_ = 0;
    Id next_ = 1;
};

}  // namespace engine
