// platform/threads: std::thread with a polled exit code and best-effort priority, the
// slow paths of the critical sections (another thread's entry, the favoured thread
// stepping aside, waiting and waking), and steady-clock time.
#include "platform/threads.h"

#include <linux/membarrier.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::threads {

// What the running thread writes: shared with it, so that a handle closed while the
// thread still runs (detached) leaves it a record to write its exit code to.
struct ThreadRecord {
    std::atomic<pid_t> kernel_id{0};  // set by the thread itself as it starts
    std::atomic<uint32_t> exit_code{STILL_ACTIVE};
};

struct Thread {
    std::thread worker;
    std::shared_ptr<ThreadRecord> record = std::make_shared<ThreadRecord>();
};

namespace {

std::atomic<std::size_t> thread_count{0};
std::atomic<std::size_t> section_count{0};

// Spins on a flag for about a microsecond before sleeping: a holder usually leaves
// within that.
constexpr int SPINS_BEFORE_SLEEP = 128;

void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Returns once flag is 0, with the holder's work visible.
void wait_until_clear(std::atomic<uint32_t>& flag) {
    for (int spin = 0; spin < SPINS_BEFORE_SLEEP; ++spin) {
        if (flag.load(std::memory_order_acquire) == 0) return;
        pause_briefly();
    }
    while (flag.load(std::memory_order_acquire) != 0)
        flag.wait(1, std::memory_order_acquire);
}

long membarrier(int command) {
    return syscall(SYS_membarrier, command, 0, 0);
}

// Registers the process for the expedited process-wide barrier once. Without it (an old
// kernel, a sandbox refusing the call, or PIXARO_NO_MEMBARRIER set to test the
// fallback), favoured threads fence instead.
void prepare_process_barrier() {
    static std::once_flag once;
    std::call_once(once, [] {
        long offered =
            std::getenv("PIXARO_NO_MEMBARRIER") != nullptr ? -1 : membarrier(MEMBARRIER_CMD_QUERY);
        bool usable = offered >= 0 && (offered & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
                      membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
        section_internals::favoured_thread_fences.store(!usable, std::memory_order_relaxed);
    });
}

// Makes every thread of the process pass a full memory barrier; where favoured threads
// fence themselves, a fence of this thread's own is the other half. The registered
// barrier cannot fail.
void process_barrier() {
    if (section_internals::favoured_thread_fences.load(std::memory_order_relaxed)) {
        section_internals::full_fence();
    } else {
        membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
    }
}

pid_t wait_for_kernel_id(const ThreadRecord& record) {
    pid_t id = 0;
    while ((id = record.kernel_id.load(std::memory_order_acquire)) == 0)
        std::this_thread::yield();
    return id;
}

// Under the normal Linux scheduler a thread's priority is its nice value. Lowering it
// needs privileges, so refusal is the usual case for a user and is not an error.
bool raise_thread_nice(pid_t id) {
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (errno != 0) return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice - 1) == 0;
}

}  // namespace

HTHREAD create_thread(ThreadEntry entry, void* argument) {
    auto* thread = new Thread;
    try {
        thread->worker = std::thread([record = thread->record, entry, argument] {
            record->kernel_id.store(static_cast<pid_t>(syscall(SYS_gettid)),
                                    std::memory_order_release);
            record->exit_code.store(entry(argument), std::memory_order_release);
        });
    } catch (const std::system_error&) {
        delete thread;
        return nullptr;
    }
    thread_count.fetch_add(1);
    return thread;
}

bool set_thread_priority(HTHREAD thread, Priority priority) {
    if (thread == nullptr) return false;
    if (priority == Priority::normal) return true;
    return raise_thread_nice(wait_for_kernel_id(*thread->record));
}

uint32_t get_exit_code_thread(HTHREAD thread) {
    return thread->record->exit_code.load(std::memory_order_acquire);
}

void close_handle(HTHREAD thread) {
    if (thread == nullptr) return;
    if (thread->record->exit_code.load(std::memory_order_acquire) == STILL_ACTIVE) {
        thread->worker.detach();
    } else {
        thread->worker.join();
    }
    delete thread;
    thread_count.fetch_sub(1);
}

std::size_t live_threads() {
    return thread_count.load();
}

void initialize_critical_section(CRITICAL_SECTION& section) {
    assert(section.impl == nullptr && "critical section initialised twice");
    section.impl = new CriticalSectionImpl;
    section_count.fetch_add(1);
}

void delete_critical_section(CRITICAL_SECTION& section) {
    if (section.impl == nullptr) return;
    delete section.impl;
    section.impl = nullptr;
    section_count.fetch_sub(1);
}

bool favour_calling_thread(CRITICAL_SECTION& section) {
    CriticalSectionImpl& lock = *section.impl;
    uintptr_t self = section_internals::current_thread_token();
    if (lock.other_holder.load(std::memory_order_relaxed) == self) return false;
    // With the other threads' mutex held and nobody favoured yet, nobody is inside.
    std::lock_guard<std::mutex> queue(lock.others);
    uintptr_t favoured = lock.favoured.load(std::memory_order_relaxed);
    if (favoured != 0) return favoured == self;
    prepare_process_barrier();
    lock.favoured.store(self, std::memory_order_release);
    return true;
}

namespace section_internals {

std::atomic<bool> favoured_thread_fences{true};

void step_aside(CriticalSectionImpl& lock) {
    do {
        lock.favoured_inside.store(0, std::memory_order_release);
        lock.favoured_inside.notify_one();
        wait_until_clear(lock.other_requests);
        lock.favoured_inside.store(1, std::memory_order_relaxed);
        section_internals::full_fence();
    } while (lock.other_requests.load(std::memory_order_acquire) != 0);
}

void wake_requester(CriticalSectionImpl& lock) {
    lock.favoured_inside.notify_one();
}

void enter_as_other(CriticalSectionImpl& lock) {
    uintptr_t self = current_thread_token();
    if (lock.other_holder.load(std::memory_order_relaxed) == self) {
        ++lock.other_depth;
        return;
    }
    lock.others.lock();
    if (lock.favoured.load(std::memory_order_acquire) != 0) {
        lock.other_requests.store(1, std::memory_order_relaxed);
        process_barrier();
        wait_until_clear(lock.favoured_inside);
    }
    lock.other_holder.store(self, std::memory_order_relaxed);
    lock.other_depth = 1;
}

void leave_as_other(CriticalSectionImpl& lock) {
    if (--lock.other_depth != 0) return;
    lock.other_holder.store(0, std::memory_order_relaxed);
    if (lock.other_requests.load(std::memory_order_relaxed) != 0) {
        lock.other_requests.store(0, std::memory_order_release);
        lock.other_requests.notify_one();
    }
    lock.others.unlock();
}

}  // namespace section_internals

bool critical_section_exists(const CRITICAL_SECTION& section) {
    return section.impl != nullptr;
}

std::size_t live_critical_sections() {
    return section_count.load();
}

void sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t get_tick_count() {
    using namespace std::chrono;
    auto since = steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(duration_cast<milliseconds>(since).count());
}

}  // namespace platform::threads
