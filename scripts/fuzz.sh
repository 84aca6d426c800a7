#!/usr/bin/env bash
# Fuzzes the library for SECONDS: installs what is missing (scripts/install-deps.sh, which
# lists clang and its fuzzer runtime), configures and builds the fuzz preset's target, and
# runs it on the headless display over the seed corpus, printing libFuzzer's progress.
# New inputs go to build/fuzz/corpus; a failing input is saved in build/fuzz/artifacts.
#
# usage: scripts/fuzz.sh SECONDS
set -euo pipefail

say() { printf 'fuzz: %s\n' "$*"; }

if [[ $# -ne 1 || ! "$1" =~ ^[1-9][0-9]*$ ]]; then
  printf 'usage: %s SECONDS   (a whole number of seconds to fuzz for)\n' "$0" >&2
  exit 2
fi
readonly SECONDS_TO_RUN=$1
cd "$(dirname "$0")/.."
readonly BUILD=build/fuzz
readonly SEEDS=tests/fuzz/corpus

bash scripts/install-deps.sh
say "configuring and building the fuzz target in $BUILD"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target pixaro_fuzz

mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
say "fuzzing for $SECONDS_TO_RUN s over $SEEDS and $BUILD/corpus"
# One input may take a while when it opens large windows; a stuck one is a hang to report.
# Inputs of up to 256 bytes from the start (about 64 calls), so long call sequences are
# tried at once rather than after the length limit has slowly grown.
# Leaks are checked, except the memory that system libraries keep for good by design.
PIXARO_VIDEO=headless PIXARO_SCREEN=1920x1080 \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
  "$BUILD/tests/fuzz/pixaro_fuzz" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
  -max_len=256 -len_control=0 \
  -artifact_prefix="$BUILD/artifacts/" "$BUILD/corpus" "$SEEDS"
say "done: no failure found in $SECONDS_TO_RUN s"
