// pixaro-bench, reporting: best-of-runs timing, ratio and pass lines, and the count of
// figures over their budget.
#include "report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "pixaro/pixaro.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Runs of each figure, of which the fastest counts: enough that a quiet one is among them
// while the host is busy now and then.
constexpr int RUNS = 15;
int over_budget = 0;

const char* verdict(bool within) {
    if (!within) ++over_budget;
    return within ? "ok" : "OVER";
}

double elapsed_us(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One run of pass, in microseconds.
double pass_us(const std::function<void()>& pass) {
    auto start = Clock::now();
    pass();
    return elapsed_us(start);
}

// Times `count` runs of pass; the times come back sorted.
std::vector<double> sorted_pass_times(int count, const std::function<void()>& pass) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(pass_us(pass));
    std::sort(times.begin(), times.end());
    return times;
}

struct PassTimes {
    std::vector<double> program;
    std::vector<double> hand_written;
    std::vector<double> ratios;  // of each program pass to the hand-written one beside it
};

// Times the program's pass and the hand-written one by turns, the latter from a copy of
// where the program's passes left off, so that a slower spell of the machine weighs on
// both alike, and takes the ratio of each pair. All three come back sorted.
PassTimes interleaved_pass_times(int count, const std::function<void()>& pass,
                                 const HandWrittenPass& hand_written) {
    hand_written.copy_scene();
    PassTimes times;
    for (int i = 0; i < count; ++i) {
        times.program.push_back(pass_us(pass));
        times.hand_written.push_back(pass_us(hand_written.pass));
        times.ratios.push_back(times.program.back() / times.hand_written.back());
    }
    std::sort(times.program.begin(), times.program.end());
    std::sort(times.hand_written.begin(), times.hand_written.end());
    std::sort(times.ratios.begin(), times.ratios.end());
    return times;
}

// One run of body(i), i from 0 to reps - 1: nanoseconds per repetition.
double ns_per_rep(int reps, const std::function<void(int)>& body) {
    auto start = Clock::now();
    for (int i = 0; i < reps; ++i)
        body(i);
    return elapsed_us(start) * 1000.0 / reps;
}

double median(const std::vector<double>& sorted) {
    return sorted[sorted.size() / 2];
}

}  // namespace

double best_ns_per_rep(int reps, const std::function<void(int)>& body) {
    double best = 1e300;
    for (int run = 0; run < RUNS; ++run)
        best = std::min(best, ns_per_rep(reps, body));
    return best;
}

BestTimes best_ns_per_rep_by_turns(int reps, const std::function<void(int)>& body,
                                   const std::function<void(int)>& baseline) {
    BestTimes best{1e300, 1e300};
    for (int run = 0; run < RUNS; ++run) {
        best.value_ns = std::min(best.value_ns, ns_per_rep(reps, body));
        best.baseline_ns = std::min(best.baseline_ns, ns_per_rep(reps, baseline));
    }
    return best;
}

void report_ratio(const char* figure, double value_ns, double baseline_ns, double budget) {
    double ratio = value_ns / baseline_ns;
    std::printf("%-34s %10.1f ns  baseline %10.1f ns  ratio %5.2f  (budget <= %.1f) %s\n", figure,
                value_ns, baseline_ns, ratio, budget, verdict(ratio <= budget));
}

void report_ratio_only(const char* figure, double value_ns, double baseline_ns) {
    std::printf("%-34s %10.1f ns  baseline %10.1f ns  ratio %5.2f\n", figure, value_ns, baseline_ns,
                value_ns / baseline_ns);
}

void report_program_pass(const ProgramPass& bench, const std::function<void()>& set_up,
                         const std::function<void()>& pass, const HandWrittenPass* hand_written) {
    int16_t driver = bench.driver, mode = bench.mode;
    pixaro::gr_open(driver, mode, bench.title);
    if (!pixaro::gr_is_open()) {
        std::printf("%-34s cannot open the graph (result %d) %s\n", bench.figure,
                    pixaro::gr_last_result(), verdict(false));
        return;
    }
    set_up();
    for (int i = 0; i < bench.warmup_passes; ++i)
        pass();
    PassTimes times = hand_written != nullptr
                          ? interleaved_pass_times(bench.timed_passes, pass, *hand_written)
                          : PassTimes{sorted_pass_times(bench.timed_passes, pass), {}, {}};
    double program = median(times.program);
    std::printf("%-34s %10.1f us  fastest %6.1f us  (budget <= %.0f us) %s\n", bench.figure,
                program, times.program.front(), bench.budget_us,
                verdict(program <= bench.budget_us));
    if (hand_written != nullptr) {
        double ratio = median(times.ratios);
        std::printf("%-34s %10.1f us  fastest %6.1f us  ratio %5.2f  (budget <= %.1f) %s\n",
                    "  the same pass on a byte array", median(times.hand_written),
                    times.hand_written.front(), ratio, hand_written->budget_ratio,
                    verdict(ratio <= hand_written->budget_ratio));
    }
    pixaro::gr_close();
}

int figures_over_budget() {
    return over_budget;
}

}  // namespace bench
