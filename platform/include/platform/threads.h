// platform/threads: threads with a priority request and a pollable exit code, a
// re-entrant lock (critical section), sleep and a millisecond tick count.
// Built on the C++ standard library and POSIX scheduling. Every thread and every
// critical section is created and deleted explicitly and counted.
#pragma once

#include <cstddef>
#include <cstdint>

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
struct CriticalSectionImpl;
struct CRITICAL_SECTION {
    CriticalSectionImpl* impl = nullptr;
};

void initialize_critical_section(CRITICAL_SECTION& section);
void delete_critical_section(CRITICAL_SECTION& section);
void enter_critical_section(CRITICAL_SECTION& section);
void leave_critical_section(CRITICAL_SECTION& section);
bool critical_section_exists(const CRITICAL_SECTION& section);
std::size_t live_critical_sections();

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
