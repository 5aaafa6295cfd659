/*
 * Each Put copies the whole map and swaps the shared pointer under the lock, so a snapshot already
 * handed out is not written again and needs no lock to read.
 */
#include "embed/HostAssets.h"

#include <algorithm>

namespace embed {

void HostAssets::Put(std::string name, engine::Assets::Bytes bytes, bool remove) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A game holds the map it was created with; the next one gets a new map.
    auto next = std::make_shared<engine::Assets::ByName>(current_ ? *current_ : engine::Assets::ByName{});
    if (remove) next->erase(name);
    else (*next)[std::move(name)] = std::move(bytes);
    current_ = std::move(next);
}

std::shared_ptr<const engine::Assets::ByName> HostAssets::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

bool HostAssets::ValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.size() > 1024) return false;
    // "a/b" gives "a" and "b", then start 4 ends the loop. For "a/" start 2 equals the size, and
    // <= still lets the empty last part be refused.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace embed
