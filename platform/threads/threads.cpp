// platform/threads: std::thread with a polled exit code and best-effort priority,
// std::recursive_mutex behind the critical-section calls, and steady-clock time.
#include "platform/threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform::threads {

struct Thread {
    std::thread worker;
    std::atomic<pid_t> kernel_id{0};  // set by the thread itself as it starts
    std::atomic<uint32_t> exit_code{STILL_ACTIVE};
};

struct CriticalSectionImpl {
    std::recursive_mutex mutex;
};

namespace {

std::atomic<std::size_t> thread_count{0};
std::atomic<std::size_t> section_count{0};

pid_t wait_for_kernel_id(const Thread& thread) {
    pid_t id = 0;
    while ((id = thread.kernel_id.load(std::memory_order_acquire)) == 0)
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
        thread->worker = std::thread([thread, entry, argument] {
            thread->kernel_id.store(static_cast<pid_t>(syscall(SYS_gettid)),
                                    std::memory_order_release);
            thread->exit_code.store(entry(argument), std::memory_order_release);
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
    return raise_thread_nice(wait_for_kernel_id(*thread));
}

uint32_t get_exit_code_thread(HTHREAD thread) {
    return thread->exit_code.load(std::memory_order_acquire);
}

void close_handle(HTHREAD thread) {
    if (thread == nullptr) return;
    if (thread->exit_code.load(std::memory_order_acquire) == STILL_ACTIVE) {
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

void enter_critical_section(CRITICAL_SECTION& section) {
    assert(section.impl != nullptr && "enter on a deleted critical section");
    section.impl->mutex.lock();
}

void leave_critical_section(CRITICAL_SECTION& section) {
    section.impl->mutex.unlock();
}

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
