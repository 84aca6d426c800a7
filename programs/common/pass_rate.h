// Snow programs, pass rate: the optional command-line setting `--passes-per-second N`,
// which caps how many flake passes a program runs each second, and the pacer that keeps a
// loop of passes to that rate. Without the setting a program runs its passes as fast as
// it always has.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace snow {

inline constexpr int32_t MAX_PASSES_PER_SECOND = 1000;

// What the command line asked for: a cap in passes per second, or 0 for none.
struct PassRateSetting {
    int32_t passes_per_second = 0;
};

// The setting from a program's arguments (without the program name), or nothing when an
// argument is unknown, the value is missing, not a whole number or outside 1 to 1000.
std::optional<PassRateSetting> parse_pass_rate(std::span<const char* const> arguments);
// The usage line of a program taking the setting.
std::string pass_rate_usage(const std::string& program);
// Parses argv; on a bad command line prints the usage line to standard error and returns
// nothing, and the program then exits with status 2.
std::optional<PassRateSetting> pass_rate_from_command_line(int argc, const char* const* argv,
                                                           const std::string& program);

// Keeps passes to the cap: pass k (from 1) may not end before start + k / rate. Deadlines
// are counted from the start, so waits that oversleep do not add up.
class PassPacer {
  public:
    using Clock = std::chrono::steady_clock;

    PassPacer(PassRateSetting setting, Clock::time_point start);
    // When pass number `pass` (from 1) may end at the earliest.
    Clock::time_point deadline_of(int64_t pass) const;
    // Counts one finished pass and, under a cap, sleeps until its deadline.
    void pass_done();
    int64_t passes() const { return passes_; }
    // Passes per second since the start, for the report a capped run prints.
    double measured_rate(Clock::time_point now) const;

  private:
    int32_t passes_per_second_;
    Clock::time_point start_;
    int64_t passes_ = 0;
};

}  // namespace snow
