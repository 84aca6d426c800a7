// Tests of the snow programs' shared runtime facility: random numbers below a bound,
// seeded from the tick count or a fixed seed, and the one-line messages for a failed open.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pixaro/pixaro.h"
#include "platform/threads.h"
#include "random.h"
#include "startup.h"

namespace {

std::vector<int32_t> draws(int32_t n, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(snow::random_below(n));
    return values;
}

TEST(RandomTest, EveryValueBelowTheBoundComesUpAboutEquallyOften) {
    snow::seed_random_with(7);
    for (int32_t n : {1, 2, 3, 50, 319, 320}) {
        constexpr int per_value = 400;
        std::vector<int> counts(static_cast<size_t>(n), 0);
        for (int32_t value : draws(n, n * per_value)) {
            ASSERT_TRUE(value >= 0 && value < n) << "n " << n << " gave " << value;
            ++counts[static_cast<size_t>(value)];
        }
        auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
        // With 400 expected per value, four standard deviations are 80.
        EXPECT_GT(*fewest, per_value - 80) << "n " << n << ": value " << fewest - counts.begin();
        EXPECT_LT(*most, per_value + 80) << "n " << n << ": value " << most - counts.begin();
    }
}

TEST(RandomTest, BoundsBelowOneGiveZero) {
    for (int32_t n : {0, -1, INT32_MIN})
        EXPECT_EQ(snow::random_below(n), 0) << "n " << n;
}

TEST(RandomTest, ASeedRepeatsItsSequenceAndZeroIsUsable) {
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu}) {
        snow::seed_random_with(seed);
        std::vector<int32_t> first = draws(1000, 50);
        snow::seed_random_with(seed);
        EXPECT_EQ(draws(1000, 50), first) << "seed " << seed;
        EXPECT_GT(*std::max_element(first.begin(), first.end()), 0) << "seed " << seed;
    }
}

TEST(RandomTest, SeedingFromTheTickCountDiffersFromRunToRun) {
    snow::seed_random();
    std::vector<int32_t> first = draws(1 << 30, 4);
    uint32_t tick = platform::threads::get_tick_count();
    while (platform::threads::get_tick_count() == tick)
        platform::threads::sleep(1);
    snow::seed_random();
    EXPECT_NE(draws(1 << 30, 4), first) << "two seeds a tick apart gave the same numbers";
}

TEST(StartupTest, EachFailedOpenHasOneLineNamingTheReasonAndWhatToDo) {
    struct MessageCase {
        int16_t result;
        const char* reason;  // words the message must hold; "" for a working graph
        const char* remedy;
    };
    const MessageCase cases[] = {
        {pixaro::GR_OK, "", ""},
        {pixaro::GR_NO_OPENGL, "", ""},
        {pixaro::GR_NO_WINDOW, "no display", "DISPLAY"},
        {pixaro::GR_FONT_NOT_FOUND, "fonts", "install"},
        {pixaro::GR_NO_FONT, "fonts", "install"},
        {pixaro::GR_BAD_MODE, "screen is too small", "larger"},
        {pixaro::GR_BAD_DRIVER, "error -2, the driver code is not one of the drivers", "report"},
        {pixaro::GR_BAD_PARAM, "PIXARO_KEYS", "unset"},
    };
    for (const MessageCase& c : cases) {
        std::string message = snow::open_failure_message(c.result);
        if (*c.reason == '\0') {
            EXPECT_EQ(message, "") << "result " << c.result;
            continue;
        }
        EXPECT_NE(message.find(c.reason), std::string::npos)
            << "result " << c.result << ": expected \"" << c.reason << "\" in: " << message;
        EXPECT_NE(message.find(c.remedy), std::string::npos)
            << "result " << c.result << ": expected \"" << c.remedy << "\" in: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "result " << c.result;
    }
}

TEST(StartupTest, NoWindowNamesAnUnknownDisplaySetting) {
    ASSERT_EQ(setenv("PIXARO_VIDEO", "bogus", 1), 0);
    std::string message = snow::open_failure_message(pixaro::GR_NO_WINDOW);
    ASSERT_EQ(setenv("PIXARO_VIDEO", "headless", 1), 0);
    EXPECT_EQ(message,
              "cannot open a window: PIXARO_VIDEO=bogus names no display; the valid values are "
              "sdl and headless");
}

}  // namespace
