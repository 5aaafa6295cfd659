#pragma once
// Heap allocations counted in a benchmark binary, only while the work under
// measurement runs. Including this header replaces the global operator new
// and delete, so it goes into exactly one source file of a binary. A binary
// that also wants what reaches malloc without operator new (a library's own
// allocator) replaces malloc itself and calls CountMalloc(); operator new
// takes glibc's malloc directly so that it is not counted twice.
//
// Main thread only: the counts are process-wide while counting is on.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

extern "C" void* __libc_malloc(std::size_t size);

namespace bench {

inline std::atomic<bool> gCounting{false};
inline std::atomic<long> gAllocations{0};  // through operator new
inline std::atomic<long> gMallocs{0};      // through malloc, not operator new

inline void CountMalloc() {
    if (gCounting.load(std::memory_order_relaxed)) gMallocs.fetch_add(1, std::memory_order_relaxed);
}

// Counts the allocations of `work` through operator new; `mallocs`, if
// given, gets those that reached malloc some other way.
template <class F>
long Allocations(F&& work, long* mallocs = nullptr) {
    gAllocations = 0;
    gMallocs = 0;
    gCounting = true;
    work();
    gCounting = false;
    if (mallocs) *mallocs += gMallocs.load();
    return gAllocations.load();
}

// A steady frame: `frame` runs 30 times, past any one-time work, then once
// per benchmark iteration with its allocations counted; their mean is the
// counter allocs_per_frame.
template <class F>
void MeasureFrameAllocations(benchmark::State& state, F&& frame) {
    for (int i = 0; i < 30; ++i) frame();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        allocations += Allocations(frame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (bench::gCounting.load(std::memory_order_relaxed)) bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
