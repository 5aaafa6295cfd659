#pragma once
// The values a game keeps in class-level variables (the singletons' slots,
// flags that host messages set, per-game lists), held by that game's engine
// instead of the process: two games in one process never see each other's.
// Each GameLocal gets a small index of its own the first time it is used;
// an engine keeps the values by that index, made on first access from the
// GameLocal's initial value.
//
// Only the thread driving the engine touches its values.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameLocals {
public:
    GameLocals() = default;
    GameLocals(const GameLocals&) = delete;
    GameLocals& operator=(const GameLocals&) = delete;
    ~GameLocals();

    // A fresh index for one GameLocal; safe from any thread.
    static std::size_t NewIndex();

    template <class T>
    T& Get(std::size_t index, const T& initial) {
        if (index >= values_.size()) values_.resize(index + 1);
        auto& value = values_[index];
        if (!value) value = std::make_unique<Holder<T>>(initial);
        return static_cast<Holder<T>*>(value.get())->value;
    }

    // Destroys every value (newest index first) while the engine's services
    // still live; a value made during this is destroyed too.
    void Clear();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(const T& initial) : value(initial) {}
        T value;
    };
    std::vector<std::unique_ptr<HolderBase>> values_;
};

}  // namespace engine
