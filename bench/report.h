// pixaro-bench, reporting: times a figure and prints it beside its baseline or its
// budget. Every figure over its budget is counted, so the program's exit status says
// whether the whole budget was met.
#pragma once

#include <functional>

namespace bench {

// The best time of one repetition of body(i), i from 0 to reps - 1, over several runs,
// in nanoseconds.
double best_ns_per_rep(int reps, const std::function<void(int)>& body);

// A figure against a baseline measured in the same run, and its budget for the ratio.
void report_ratio(const char* figure, double value_ns, double baseline_ns, double budget);
// A figure against its baseline, for information: no budget applies.
void report_ratio_only(const char* figure, double value_ns, double baseline_ns);
// Times `passes` runs of one program pass and judges the median against its budget.
void report_pass(const char* figure, int passes, double budget_us,
                 const std::function<void()>& pass);

int figures_over_budget();

}  // namespace bench
