// Snow programs, pass rate: parsing `--passes-per-second N` and pacing passes to it.
#include "pass_rate.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <thread>

namespace snow {

namespace {

// The option name is shared by the parser and the usage line, so the two cannot drift apart.
constexpr std::string_view PASS_RATE_OPTION = "--passes-per-second";

// from_chars must consume the whole text. "12x", "" and "+5" fail, and so does a value that
// overflows int32_t. "-3" parses but fails the range check, which keeps 1 to
// MAX_PASSES_PER_SECOND.
std::optional<int32_t> whole_number_in_range(std::string_view text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > MAX_PASSES_PER_SECOND) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PassRateSetting> parse_pass_rate(std::span<const char* const> arguments) {
    PassRateSetting setting;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        // Arguments must come as option/value pairs. Any other word fails, and so does the option
        // as the last argument. A repeated option keeps its last value. No arguments at all gives
        // the default 0, meaning uncapped.
        if (std::string_view(arguments[at]) != PASS_RATE_OPTION || at + 1 == arguments.size())
            return std::nullopt;
        std::optional<int32_t> rate = whole_number_in_range(arguments[++at]);
        if (!rate) return std::nullopt;
        setting.passes_per_second = *rate;
    }
    return setting;
}

std::string pass_rate_usage(const std::string& program) {
    return "usage: " + program + " [" + std::string(PASS_RATE_OPTION) + " N]   (N from 1 to " +
           std::to_string(MAX_PASSES_PER_SECOND) + "; unset: as fast as the machine draws)";
}

std::optional<PassRateSetting> pass_rate_from_command_line(int argc, const char* const* argv,
                                                           const std::string& program) {
    std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    // When argc is 0 there is no program name to skip, so the whole (empty) span is parsed.
    std::optional<PassRateSetting> setting = parse_pass_rate(arguments.subspan(argc > 0 ? 1 : 0));
    if (!setting) std::fprintf(stderr, "%s\n", pass_rate_usage(program).c_str());
    return setting;
}

PassPacer::PassPacer(PassRateSetting setting, Clock::time_point start)
    : passes_per_second_(setting.passes_per_second), start_(start) {}

PassPacer::Clock::time_point PassPacer::deadline_of(int64_t pass) const {
    // Uncapped, every deadline is the start itself, which is already past.
    if (passes_per_second_ == 0) return start_;
    // With a rate of 50, pass 3 gets the deadline start + 3 / 50 = start + 0.06 s.
    return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        static_cast<double>(pass) / passes_per_second_));
}

void PassPacer::pass_done() {
    ++passes_;
    // After a late pass, sleep_until returns at once for each deadline already past. Passes then
    // run unpaced until they are back on schedule.
    if (passes_per_second_ != 0) std::this_thread::sleep_until(deadline_of(passes_));
}

double PassPacer::measured_rate(Clock::time_point now) const {
    const std::chrono::duration<double> elapsed = now - start_;
    // A zero or negative elapsed time reports 0 rather than dividing by it.
    return elapsed.count() > 0 ? static_cast<double>(passes_) / elapsed.count() : 0.0;
}

}  // namespace snow
