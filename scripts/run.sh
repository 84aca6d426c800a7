#!/usr/bin/env bash
# Sets up this machine with only what running needs (the `run` set of install-deps.sh),
# builds one snow program without the tests and benchmarks (the `run` preset) and runs it:
# in a window when there is a display (DISPLAY or WAYLAND_DISPLAY), otherwise under a
# private Xvfb server, where it presses the keys that show the scenes, saves a PNG
# screenshot of each and prints the paths. Arguments after the program's name go to it.
#
# usage: bash scripts/run.sh [snow_scenes|snow_house] [--passes-per-second N]
#        (default: snow_scenes, as fast as the machine draws)
set -euo pipefail

program="${1:-snow_scenes}"
case "$program" in
  snow_scenes | snow_house) ;;
  *)
    echo "usage: bash scripts/run.sh [snow_scenes|snow_house] [--passes-per-second N]" >&2
    exit 2
    ;;
esac
shift $(($# > 0 ? 1 : 0))

cd "$(dirname "$0")/.."
echo "run: installing what is missing of the run set (scripts/install-deps.sh run)"
bash scripts/install-deps.sh run
echo "run: configuring build/run (release, no tests, no benchmarks)"
cmake --preset run
echo "run: building $program only"
cmake --build --preset run --target "$program"
binary="build/run/programs/$program/$program"

if [[ $# -eq 0 ]]; then
  echo "run: $program draws as fast as this machine can, so the snow settles in seconds;"
  echo "run: to watch it fall, add a cap: bash scripts/run.sh $program --passes-per-second 60"
fi
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: starting $binary $* in a window; press keys in it to go on (space works)"
  exec "$binary" "$@"
fi
echo "run: no display: running $program under Xvfb; screenshots follow"
exec env PYTHONDONTWRITEBYTECODE=1 python3 scripts/show_under_xvfb.py "$binary" "$program" \
  build/run/screenshots "$@"
