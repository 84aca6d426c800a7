#!/usr/bin/env bash
# Sets up this machine, builds the release preset and runs one snow program: in a window
# when there is a display (DISPLAY or WAYLAND_DISPLAY), otherwise under a private Xvfb
# server, where it presses the keys that show the scenes, saves a PNG screenshot of each
# and prints the paths.
#
# usage: bash scripts/run.sh [snow_scenes|snow_house]     (default: snow_scenes)
set -euo pipefail

program="${1:-snow_scenes}"
case "$program" in
  snow_scenes | snow_house) ;;
  *)
    echo "usage: bash scripts/run.sh [snow_scenes|snow_house]" >&2
    exit 2
    ;;
esac

cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "run: building $program (release preset)"
cmake --preset release
cmake --build --preset release --target "$program"
binary="build/release/programs/$program/$program"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: starting $binary in a window; press keys in it to go on (space works)"
  exec "$binary"
fi
echo "run: no display: running $program under Xvfb; screenshots follow"
exec env PYTHONDONTWRITEBYTECODE=1 python3 scripts/show_under_xvfb.py "$binary" "$program" \
  build/release/screenshots
