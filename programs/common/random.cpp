// Snow programs, random numbers: a 32-bit xorshift generator with unbiased bounding.
#include "random.h"

#include "platform/threads.h"

namespace snow {

namespace {

constexpr uint32_t FALLBACK_SEED = 0x9E3779B9u;  // xorshift would stay at 0 for ever

uint32_t generator_state = FALLBACK_SEED;

uint32_t next_random() {
    uint32_t x = generator_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    generator_state = x;
    return x;
}

}  // namespace

void seed_random_with(uint32_t seed) {
    generator_state = seed != 0 ? seed : FALLBACK_SEED;
}

void seed_random() {
    seed_random_with(platform::threads::get_tick_count());
}

// The generator never yields 0, so its values less one cover 0 to UINT32_MAX - 1, that
// is UINT32_MAX values; values from the largest multiple of n upwards are drawn again,
// so that every remainder is equally likely.
int32_t random_below(int32_t n) {
    if (n < 1) return 0;
    uint32_t bound = static_cast<uint32_t>(n);
    uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t value = 0;
    do {
        value = next_random() - 1;
    } while (value >= limit);
    return static_cast<int32_t>(value % bound);
}

}  // namespace snow
