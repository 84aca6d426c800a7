#!/usr/bin/env bash
# Fuzzes the library: runs each fuzz target for SECONDS on the headless display over its
# seed corpus in tests/fuzz/corpus/TARGET, printing libFuzzer's progress and final figures.
# Installs what is missing first (scripts/install-deps.sh lists clang and its fuzzer
# runtime), then configures and builds the targets:
#   draw     drawing call sequences with property checks (fuzz preset: ASan and UBSan),
#            its time shared among the four start drivers (256, 16, mono, desktop);
#   text     long texts in every font, direction and size (fuzz preset);
#   threads  keys, close requests and exposes from another thread while the program
#            draws (fuzz-tsan preset: ThreadSanitizer).
# New inputs go to build/fuzz/corpus/TARGET; a failing input is saved in
# build/fuzz/artifacts/TARGET, and the line to run it again alone is printed.
#
# usage: scripts/fuzz.sh SECONDS [TARGET...]    (targets: draw text threads; default all)
set -euo pipefail

say() { printf 'fuzz: %s\n' "$*"; }

if [[ $# -lt 1 || ! "$1" =~ ^[1-9][0-9]*$ ]]; then
  printf 'usage: %s SECONDS [draw|text|threads ...]   (seconds to fuzz each target for)\n' \
    "$0" >&2
  exit 2
fi
readonly SECONDS_PER_TARGET=$1
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(draw text threads)
cd "$(dirname "$0")/.."
readonly OUT=build/fuzz

preset_of() { [[ "$1" == threads ]] && echo fuzz-tsan || echo fuzz; }

# The longest input each target reads: drawing sequences of up to 64 operations, texts
# of up to 4 KB, two threads' worth of operations. Inputs have that length from the start
# (-len_control=0), so long sequences and texts are tried at once.
max_len_of() {
  case "$1" in
    draw) echo 1024 ;;
    text) echo 4096 ;;
    threads) echo 1024 ;;
    *)
      printf 'fuzz: unknown target %s (draw, text or threads)\n' "$1" >&2
      exit 2
      ;;
  esac
}

for target in "${targets[@]}"; do max_len_of "$target" >/dev/null; done

bash scripts/install-deps.sh run test
for target in "${targets[@]}"; do
  preset=$(preset_of "$target")
  say "configuring and building pixaro_fuzz_$target (preset $preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "pixaro_fuzz_$target"
done

# A run that has not ended this long after its time is stuck (libFuzzer checks its time
# only between inputs, and a crash handler can block): it is stopped, and counts as failed.
readonly GRACE_SECONDS=120

# Runs one target for a number of seconds with a start driver. Leaks are checked, except
# the memory that system libraries keep for good by design; a data race stops the run.
# The thread checker does not judge libFuzzer's crash handler, which writes the failing
# input from inside the signal: that report would only hide the fault that raised it.
run_target() {
  local target="$1" seconds="$2" driver="$3" status=0
  local binary corpus="$OUT/corpus/$target" artifacts="$OUT/artifacts/$target/"
  binary="build/$(preset_of "$target")/tests/fuzz/pixaro_fuzz_$target"
  mkdir -p "$corpus" "$artifacts"
  say "$target: $seconds s from the $driver driver's graph over tests/fuzz/corpus/$target and $corpus"
  PIXARO_VIDEO=headless PIXARO_SCREEN=1920x1080 PIXARO_FUZZ_DRIVER="$driver" \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
    TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0:suppressions=$PWD/tests/fuzz/tsan.supp" \
    timeout --kill-after=10 $((seconds + GRACE_SECONDS)) \
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -max_len="$(max_len_of "$target")" -len_control=0 -artifact_prefix="$artifacts" \
    "$corpus" "tests/fuzz/corpus/$target" || status=$?
  [[ $status -eq 0 ]] && return 0
  if [[ $status -eq 124 || $status -eq 137 ]]; then
    say "$target did not end within $GRACE_SECONDS s of its time and was stopped: look above for"
    say "  the input it was running or the fault it was reporting"
  fi
  say "$target found a fault; run it again with:"
  say "  PIXARO_VIDEO=headless PIXARO_FUZZ_DRIVER=$driver $binary ${artifacts}FILE"
  return 1
}

failed=0
for target in "${targets[@]}"; do
  if [[ "$target" == draw ]]; then
    share=$(((SECONDS_PER_TARGET + 3) / 4))
    for driver in 256 16 mono desktop; do
      run_target draw "$share" "$driver" || failed=1
    done
  else
    run_target "$target" "$SECONDS_PER_TARGET" 256 || failed=1
  fi
done
[[ $failed -eq 0 ]] || exit 1
say "done: no failure found in $SECONDS_PER_TARGET s of each of ${targets[*]}"
