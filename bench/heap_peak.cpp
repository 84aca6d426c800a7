// pixaro-bench, heap peak: replaces the global operator new and delete to count the bytes
// held (as malloc sizes them) and the most held at once since a reset.
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts each live block at malloc_usable_size, not at the size asked for, so the figures include
// malloc's rounding up.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> held_at_reset{0};

void* counted_allocation(std::size_t size) {
    // A request for zero bytes still gets its own non-null block, as operator new must return one.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    // fetch_add returns the count before the addition, so the block's size is added again to get
    // the total now held.
    std::size_t now = held.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                      malloc_usable_size(block);
    std::size_t seen = peak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads seen, so the loop ends once peak is at least now:
    // the peak only rises.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block;
}

void counted_release(void* block) noexcept {
    if (block == nullptr) return;
    held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void operator delete(void* block) noexcept {
    counted_release(block);
}
void operator delete[](void* block) noexcept {
    counted_release(block);
}
// The size passed is ignored, because the block was counted at its usable size.
void operator delete(void* block, std::size_t) noexcept {
    counted_release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    counted_release(block);
}

namespace bench {

void reset_heap_peak() {
    std::size_t now = held.load(std::memory_order_relaxed);
    held_at_reset.store(now, std::memory_order_relaxed);
    // Growth restarts at zero: with 5000 bytes held at the reset and a later peak of 8000,
    // heap_peak_growth returns 3000.
    peak.store(now, std::memory_order_relaxed);
}

std::size_t heap_peak_growth() {
    return peak.load(std::memory_order_relaxed) - held_at_reset.load(std::memory_order_relaxed);
}

}  // namespace bench
