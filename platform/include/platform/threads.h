// platform/threads: threads with a priority request and a pollable exit code, a
// re-entrant lock (critical section) that may favour one thread, sleep and a
// millisecond tick count. The lock's entry and exit are inline: they are the hottest
// calls of the drawing library.
// Built on the C++ standard library and POSIX scheduling. Every thread and every
// critical section is created and deleted explicitly and counted.
#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace platform::threads {

// ---- Threads ---------------------------------------------------------------
inline constexpr uint32_t STILL_ACTIVE = 259;  // exit code of a thread that still runs

enum class Priority { normal, above_normal };

struct Thread;
using HTHREAD = Thread*;
using ThreadEntry = uint32_t (*)(void* argument);

HTHREAD create_thread(ThreadEntry entry, void* argument);     // runs at once; null on failure
bool set_thread_priority(HTHREAD thread, Priority priority);  // best effort: false if refused
uint32_t get_exit_code_thread(HTHREAD thread);  // STILL_ACTIVE until the entry returned
void close_handle(HTHREAD thread);  // joins a finished thread (or detaches a running one)
std::size_t live_threads();         // threads started and not yet closed

// ---- Critical sections -------------------------------------------------------
// A re-entrant lock: the thread that holds it may enter it again. It exists between
// initialize_critical_section and delete_critical_section.
//
// A section may favour one thread, the one that takes it thousands of times for every
// time another does (a program drawing, against its window's repaint). The favoured
// thread enters and leaves with plain stores and compiler barriers: it announces itself
// inside, then looks whether another thread asked for the section. Any other thread
// announces its request and then makes every thread of the process pass a full memory
// barrier (the kernel's process-wide barrier), after which it sees the favoured thread
// inside, or the favoured thread sees the request and steps aside at its next entry. So
// the other thread pays a system call per entry and never waits longer than the favoured
// thread's current hold. Where the kernel lacks that barrier, the favoured thread puts a
// full fence between announcing and looking. Other threads queue among themselves on a
// mutex. Every handover is a release store seen by an acquire load, so sanitizers see
// the order between holders. Waiters spin briefly, then sleep until woken.
struct CriticalSectionImpl {
    std::atomic<uintptr_t> favoured{0};        // token of the favoured thread; 0: none
    std::atomic<uint32_t> favoured_inside{0};  // 1 while the favoured thread holds it
    std::atomic<uint32_t> other_requests{0};   // 1 while another thread wants or holds it
    uint32_t favoured_depth = 0;               // entries of the favoured thread
    std::atomic<uintptr_t> other_holder{0};    // token of another thread holding it
    uint32_t other_depth = 0;                  // entries of that thread
    std::mutex others;                         // queues the threads not favoured
};
struct CRITICAL_SECTION {
    CriticalSectionImpl* impl = nullptr;
};

void initialize_critical_section(CRITICAL_SECTION& section);
void delete_critical_section(CRITICAL_SECTION& section);
// Makes the calling thread the favoured one. It must not hold the section, and a
// section favours at most one thread in its life: false if it already favours another.
bool favour_calling_thread(CRITICAL_SECTION& section);
inline void enter_critical_section(CRITICAL_SECTION& section);
inline void leave_critical_section(CRITICAL_SECTION& section);
bool critical_section_exists(const CRITICAL_SECTION& section);
std::size_t live_critical_sections();

namespace section_internals {

// Distinct for every live thread, and read without a call: the thread's control block.
inline uintptr_t current_thread_token() {
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
}

// Set when the kernel offers no process-wide barrier: the favoured thread then fences.
extern std::atomic<bool> favoured_thread_fences;

// A full memory barrier. ThreadSanitizer does not model fences, so under it a sequentially
// consistent read-modify-write stands in, a full barrier on the processors it runs on.
inline void full_fence() {
#if defined(__SANITIZE_THREAD__)
    static std::atomic<uint32_t> word{0};
    word.fetch_add(0, std::memory_order_seq_cst);
#else
    std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

// Orders the favoured thread's announcement before its look at the other side's: the
// process-wide barrier another thread raises does it, or a fence where there is none.
inline void favoured_barrier() {
    if (favoured_thread_fences.load(std::memory_order_relaxed)) [[unlikely]] {
        full_fence();
    } else {
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
}

void step_aside(CriticalSectionImpl& lock);      // favoured thread: another asked first
void wake_requester(CriticalSectionImpl& lock);  // favoured thread: another waits for it
void enter_as_other(CriticalSectionImpl& lock);  // any thread not favoured
void leave_as_other(CriticalSectionImpl& lock);

}  // namespace section_internals

inline void enter_critical_section(CRITICAL_SECTION& section) {
    assert(section.impl != nullptr && "enter on a deleted critical section");
    CriticalSectionImpl& lock = *section.impl;
    if (lock.favoured.load(std::memory_order_relaxed) != section_internals::current_thread_token())
        [[unlikely]] {
        section_internals::enter_as_other(lock);
        return;
    }
    if (lock.favoured_depth++ != 0) [[unlikely]]
        return;
    lock.favoured_inside.store(1, std::memory_order_relaxed);
    section_internals::favoured_barrier();
    if (lock.other_requests.load(std::memory_order_acquire) != 0) [[unlikely]] {
        section_internals::step_aside(lock);
    }
}

inline void leave_critical_section(CRITICAL_SECTION& section) {
    CriticalSectionImpl& lock = *section.impl;
    if (lock.favoured.load(std::memory_order_relaxed) != section_internals::current_thread_token())
        [[unlikely]] {
        section_internals::leave_as_other(lock);
        return;
    }
    if (--lock.favoured_depth != 0) [[unlikely]]
        return;
    lock.favoured_inside.store(0, std::memory_order_release);
    section_internals::favoured_barrier();
    if (lock.other_requests.load(std::memory_order_relaxed) != 0) [[unlikely]] {
        section_internals::wake_requester(lock);
    }
}

// Holds a critical section for one scope.
class SectionGuard {
  public:
    explicit SectionGuard(CRITICAL_SECTION& section) : section_(section) {
        enter_critical_section(section_);
    }
    ~SectionGuard() { leave_critical_section(section_); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;

  private:
    CRITICAL_SECTION& section_;
};

// ---- Time --------------------------------------------------------------------
void sleep(uint32_t milliseconds);
uint32_t get_tick_count();  // milliseconds since an arbitrary start, wrapping at 2^32

}  // namespace platform::threads
