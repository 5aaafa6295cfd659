// A waiting scene's steady frame allocates nothing on the heap: every list
// the loop walks reuses its capacity, and waiting routines only compare.
#include "support/EngineFixture.h"

#include "engine/Component.h"
#include "engine/Routine.h"

#include <atomic>
#include <cstdlib>
#include <new>

// AddressSanitizer supplies its own operator new/delete to track every block;
// replacing them for the whole test binary would blind it, so the counting
// hook exists only in builds without it.
#if defined(__SANITIZE_ADDRESS__)
#define SWISH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWISH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef SWISH_COUNTS_ALLOCATIONS
#define SWISH_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

#if SWISH_COUNTS_ALLOCATIONS
// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Counts heap allocations made while gCounting is set; otherwise plain malloc.
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort's buffer uses it), so that every
// delete below frees what malloc gave.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class Idler : public engine::Behaviour<Idler> {
public:
    int frames = 0;
    bool open = false;
    engine::Routine Forever() {
        for (;;) co_await engine::NextFrame{};
    }
    engine::Routine Later() { co_await engine::WaitSeconds(1000.0f); }
    engine::Routine Gate() { co_await engine::WaitUntil([this] { return open; }); }

protected:
    void Start() override {
        StartRoutine(Forever());
        StartRoutine(Later());
        StartRoutine(Gate());
    }
    void Update() override { ++frames; }
    void FixedUpdate() override { transform().Translate({0, 0, 0.001f}); }
};

class SteadyFrameTest : public EngineFixture {};

TEST_F(SteadyFrameTest, AWaitingSceneAllocatesNothingPerFrame) {
    if (!SWISH_COUNTS_ALLOCATIONS) {
        GTEST_SKIP() << "AddressSanitizer owns operator new here, so allocations cannot be counted";
    }
    for (int i = 0; i < 8; ++i) {
        auto& parent = scene().CreateObject("idler");
        parent.AddComponent<Idler>();
        scene().CreateObject("child", &parent).AddComponent<Idler>();
    }
    scene().FlushAwake();
    engine().trace().Close();  // as in an untraced run
    steps(10);
    ASSERT_EQ(scene().routines().Count(), 48u);

    gAllocations = 0;
    gCounting = true;
    steps(60);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(scene().routines().Count(), 48u);
}

}  // namespace
