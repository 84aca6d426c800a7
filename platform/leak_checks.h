// platform, leak checks: marks memory that a system library allocates for the life of
// the process by design, so that the leak checker of a sanitized build reports only
// memory somebody should have freed. Without a leak checker it only makes the call.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define PLATFORM_LEAK_CHECKS 1
#endif
#endif

#ifdef PLATFORM_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// Makes one call into a system library that keeps state for good (a screen, a bus
// connection): what the calling thread allocates during it is never reported as leaked,
// and neither is what that memory points to. Not for objects somebody owns and frees.
template <typename Call>
decltype(auto) keeping_for_the_process(Call&& call) {
#ifdef PLATFORM_LEAK_CHECKS
    __lsan::ScopedDisabler not_leaks;
#endif
    return call();
}

}  // namespace platform
