// Snow programs, random numbers: a uniform pseudo-random integer below n, seeded once
// per run from the millisecond tick count (or with a fixed seed, for tests).
#pragma once

#include <cstdint>

namespace snow {

void seed_random();                    // seeds from the millisecond tick count
void seed_random_with(uint32_t seed);  // a fixed seed makes a run repeatable
int32_t random_below(int32_t n);       // 0 to n - 1 for n >= 1; 0 for n < 1

}  // namespace snow
