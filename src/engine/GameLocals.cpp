#include "engine/GameLocals.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::size_t> nextIndex{0};
}  // namespace

std::size_t GameLocals::NewIndex() { return nextIndex.fetch_add(1, std::memory_order_relaxed); }

GameLocals::~GameLocals() { Clear(); }

void GameLocals::Clear() {
    // A value's destructor may reach another GameLocal; each one goes on its own.
    while (!values_.empty()) {
        std::unique_ptr<HolderBase> last = std::move(values_.back());
        values_.pop_back();
        last.reset();
    }
}

}  // namespace engine
