#!/usr/bin/env bash
# Sets up this machine, checks the C++ formatting against .clang-format, and runs the
# whole test suite three times: in the release build, under AddressSanitizer with
# UndefinedBehaviorSanitizer (asan preset), and under ThreadSanitizer (tsan preset);
# then it runs each fuzz target for 45 seconds (fuzz).
# Every step runs even after another has failed; the exit status is non-zero when any
# build, test or fuzz run failed, and the last line sums up the tests of all runs.
#
# usage: bash scripts/test.sh [STEP...]     (default: format release asan tsan fuzz)
#
# On CI's 2 cores the three builds and suites take well under its 90-minute limit (see
# the timings this script prints), so ThreadSanitizer runs the full suite, not only the
# threaded tests.
set -uo pipefail

cd "$(dirname "$0")/.."
presets=("$@")
[[ ${#presets[@]} -gt 0 ]] || presets=(format release asan tsan fuzz)

echo "test: installing what is missing of the run and test sets (scripts/install-deps.sh)"
bash scripts/install-deps.sh run test || exit 1

total_passed=0
total_failed=0
problems=()

say() { printf '\n==== test: %s\n' "$*"; }

# Adds the counts from ctest's closing line ("N% tests passed, F tests failed out of T").
count_results() {
  local log="$1" line failed out_of
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  [[ -n "$line" ]] || return 1
  failed="$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")"
  out_of="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")"
  total_failed=$((total_failed + failed))
  total_passed=$((total_passed + out_of - failed))
}

run_preset() {
  local preset="$1" started=$SECONDS log="build/$1/ctest.log"
  say "$preset: configure"
  if ! cmake --preset "$preset"; then
    problems+=("$preset: configure failed")
    return
  fi
  say "$preset: build"
  if ! cmake --build --preset "$preset"; then
    problems+=("$preset: build failed")
    return
  fi
  say "$preset: tests"
  ctest --preset "$preset" --parallel 2 --no-tests=error 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  count_results "$log" || problems+=("$preset: ctest printed no result line")
  [[ $status -eq 0 ]] || problems+=("$preset: ctest failed (status $status)")
  say "$preset: done in $((SECONDS - started)) s"
}

run_format_check() {
  say "format: every C++ file against .clang-format"
  bash scripts/check-format.sh || problems+=("format: files differ from .clang-format")
}

run_fuzzer() {
  local started=$SECONDS
  say "fuzz: 45 s of each target over its seed corpus"
  bash scripts/fuzz.sh 45 ||
    problems+=("fuzz: the fuzzer failed or found a fault (its input is in build/fuzz/artifacts)")
  say "fuzz: done in $((SECONDS - started)) s"
}

for preset in "${presets[@]}"; do
  if [[ "$preset" == format ]]; then
    run_format_check
  elif [[ "$preset" == fuzz ]]; then
    run_fuzzer
  else
    run_preset "$preset"
  fi
done

say "summary of ${presets[*]} in ${SECONDS} s"
for problem in "${problems[@]}"; do
  echo "FAILED: $problem"
done
echo "tests: ${total_passed} passed, ${total_failed} failed"
[[ ${#problems[@]} -eq 0 ]]
