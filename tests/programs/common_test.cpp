// Tests of the snow programs' shared runtime facility: random numbers below a bound,
// seeded from the tick count or a fixed seed, the one-line messages for a failed open, and
// the `--passes-per-second` setting with the pacer's deadlines.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "pass_rate.h"
#include "pixaro/pixaro.h"
#include "platform/threads.h"
#include "random.h"
#include "startup.h"

namespace {

// The values depend on the last seed given to the shared generator, so the calls must be in this
// order.
std::vector<int32_t> draws(int32_t n, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(snow::random_below(n));
    return values;
}

TEST(RandomTest, EveryValueBelowTheBoundComesUpAboutEquallyOften) {
    // A fixed seed makes the counts the same on every run; a bound of 1 must put all 400 draws on
    // 0.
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
    // Zero, negative bounds and INT32_MIN are all treated as "below one" and give 0, not a
    // negative remainder.
    for (int32_t n : {0, -1, INT32_MIN})
        EXPECT_EQ(snow::random_below(n), 0) << "n " << n;
}

TEST(RandomTest, ASeedRepeatsItsSequenceAndZeroIsUsable) {
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu}) {
        snow::seed_random_with(seed);
        std::vector<int32_t> first = draws(1000, 50);
        snow::seed_random_with(seed);
        EXPECT_EQ(draws(1000, 50), first) << "seed " << seed;
        // A nonzero draw among fifty shows that each seed, 0 included, does not leave the
        // generator stuck at zero.
        EXPECT_GT(*std::max_element(first.begin(), first.end()), 0) << "seed " << seed;
    }
}

TEST(RandomTest, SeedingFromTheTickCountDiffersFromRunToRun) {
    snow::seed_random();
    std::vector<int32_t> first = draws(1 << 30, 4);
    uint32_t tick = platform::threads::get_tick_count();
    // Sleeping a millisecond at a time until the tick count changes makes the second seeding read
    // a different tick; four draws below 2^30 then repeat only by an unlikely chance.
    while (platform::threads::get_tick_count() == tick)
        platform::threads::sleep(1);
    snow::seed_random();
    EXPECT_NE(draws(1 << 30, 4), first) << "two seeds a tick apart gave the same numbers";
}

TEST(StartupTest, EachFailedOpenHasOneLineNamingTheReasonAndWhatToDo) {
    struct MessageCase {
        int16_t result;
        // Only GR_OK and GR_NO_OPENGL expect no message; every other result needs its reason, its
        // remedy and no line break.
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
    // The variable is set back to headless before the check, so a failing comparison does not
    // leave the bogus display for later tests.
    ASSERT_EQ(setenv("PIXARO_VIDEO", "headless", 1), 0);
    EXPECT_EQ(message,
              "cannot open a window: PIXARO_VIDEO=bogus names no display; the valid values are "
              "sdl and headless");
}

TEST(PassRateTest, CommandLinesGiveTheCapOrAreRefused) {
    struct ArgumentCase {
        std::vector<const char*> arguments;  // without the program name
        int32_t passes_per_second;           // -1: refused
    };
    // Accepted caps run from 1 to 1000, the last occurrence wins, and no arguments means 0, no
    // cap; a missing, empty, non-numeric, out-of-range or overflowing value, an "=" form, extra
    // words and unknown options are all refused.
    const ArgumentCase cases[] = {
        {{}, 0},
        {{"--passes-per-second", "60"}, 60},
        {{"--passes-per-second", "1"}, 1},
        {{"--passes-per-second", "1000"}, 1000},
        {{"--passes-per-second", "5", "--passes-per-second", "7"}, 7},
        {{"--passes-per-second"}, -1},
        {{"--passes-per-second", "0"}, -1},
        {{"--passes-per-second", "-60"}, -1},
        {{"--passes-per-second", "1001"}, -1},
        {{"--passes-per-second", "99999999999"}, -1},
        {{"--passes-per-second", "60x"}, -1},
        {{"--passes-per-second", ""}, -1},
        {{"--passes-per-second", "60", "extra"}, -1},
        {{"--passes-per-second=60"}, -1},
        {{"--help"}, -1},
        {{"60"}, -1},
    };
    for (const ArgumentCase& c : cases) {
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(argument) + " ";
        std::optional<snow::PassRateSetting> setting = snow::parse_pass_rate(c.arguments);
        if (c.passes_per_second < 0) {
            EXPECT_FALSE(setting.has_value()) << line;
        } else {
            ASSERT_TRUE(setting.has_value()) << line;
            EXPECT_EQ(setting->passes_per_second, c.passes_per_second) << line;
        }
    }
}

TEST(PassRateTest, UsageLineNamesTheProgramAndTheSetting) {
    std::string usage = snow::pass_rate_usage("snow_scenes");
    // rfind from position 0 matches only at the start, so the usage line must begin with these
    // words.
    EXPECT_EQ(usage.rfind("usage: snow_scenes [--passes-per-second N]", 0), 0u) << usage;
    EXPECT_EQ(usage.find('\n'), std::string::npos) << usage;
}

TEST(PassRateTest, DeadlinesAreCountedFromTheStartAtTheRate) {
    using namespace std::chrono;
    // A fixed start at 1000 s keeps the arithmetic exact: pass n is due at start + n / 60 s, so
    // 6000 passes land exactly on 100 s rather than on a sum of rounded per-pass steps.
    const snow::PassPacer::Clock::time_point start{seconds(1000)};
    const snow::PassPacer capped({60}, start);
    EXPECT_EQ(capped.deadline_of(60), start + seconds(1));
    EXPECT_EQ(capped.deadline_of(6000), start + seconds(100)) << "no rounding drift";
    // One sixtieth of a second need not be a whole number of clock ticks, hence the tolerance
    // instead of an exact match.
    EXPECT_NEAR(duration<double>(capped.deadline_of(1) - start).count(), 1.0 / 60, 1e-9);
    const snow::PassPacer uncapped({0}, start);
    EXPECT_EQ(uncapped.deadline_of(1000), start) << "no cap: never a wait";
}

TEST(PassRateTest, UncappedPacerCountsPassesWithoutWaiting) {
    const auto start = snow::PassPacer::Clock::now();
    snow::PassPacer pacer({}, start);
    for (int pass = 0; pass < 5; ++pass)
        pacer.pass_done();
    EXPECT_EQ(pacer.passes(), 5);
    // Five passes over two seconds give 2.5 per second; with no time elapsed the rate is 0 rather
    // than a division by zero.
    EXPECT_DOUBLE_EQ(pacer.measured_rate(start + std::chrono::seconds(2)), 2.5);
    EXPECT_EQ(pacer.measured_rate(start), 0.0) << "no time passed: no rate";
}

}  // namespace
