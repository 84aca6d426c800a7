// pixaro-bench, reporting: times a figure and prints it beside its baseline or its
// budget. Every figure over its budget is counted, so the program's exit status says
// whether the whole budget was met.
#pragma once

#include <cstdint>
#include <functional>

namespace bench {

// The best time of one repetition of body(i), i from 0 to reps - 1, over several runs,
// in nanoseconds.
double best_ns_per_rep(int reps, const std::function<void(int)>& body);
// The same for a figure and its baseline, their runs taken by turns so that a slower
// spell of the machine weighs on both alike.
struct BestTimes {
    double value_ns;
    double baseline_ns;
};
BestTimes best_ns_per_rep_by_turns(int reps, const std::function<void(int)>& body,
                                   const std::function<void(int)>& baseline);

// A figure against a baseline measured in the same run, and its budget for the ratio.
void report_ratio(const char* figure, double value_ns, double baseline_ns, double budget);
// A figure against its baseline, for information: no budget applies.
void report_ratio_only(const char* figure, double value_ns, double baseline_ns);
// One snow program's flake pass, timed over its own scene on the headless display.
struct ProgramPass {
    const char* figure;
    int16_t driver;
    int16_t mode;
    const char* title;
    int warmup_passes;  // run first, untimed, so that snow gathers as in the program
    int timed_passes;
    double budget_us;  // for the median pass
};

// The same pass written by hand on plain memory, without a lock or the library: the
// physical limit the program's pass is judged against.
struct HandWrittenPass {
    std::function<void()> copy_scene;  // takes the picture and flakes the program's passes left
    std::function<void()> pass;
    double budget_ratio;  // for the program's median over the hand-written median
};

// Opens the program's graph, sets its scene up, runs the warm-up passes, then times the
// timed ones and judges their median against the budget. Given a hand-written pass, it
// starts that from where the warm-up left off, times it by turns with the program's
// passes, and judges the median of the ratios of the pairs. A graph that does not open
// counts as over budget.
void report_program_pass(const ProgramPass& bench, const std::function<void()>& set_up,
                         const std::function<void()>& pass,
                         const HandWrittenPass* hand_written = nullptr);

int figures_over_budget();

}  // namespace bench
