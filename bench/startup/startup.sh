#!/usr/bin/env bash
# startup.sh BUILD_DIR [RUNS]: the engine's first presented frame on the sample game and its peak
# memory, beside a bare SDL program that opens a 640x480 window and presents one frame. Without a
# display it runs under Xvfb; without a sound device SDL's dummy driver stands in.
# Targets: first frame within 1.5x of the bare program, peak RSS under 40 MB.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
probe=("$build/bench/startup/startup_probe" "$runs" "$build/bench/startup/libfirst_present_shim.so"
       -- "$build/host/tessel" "$build/sample/game" -- "$build/bench/startup/bare_sdl_window"
       -- "$build/bench/startup/bare_sdl_window" --surface)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A lock folder of its own, so that a copy of the game running elsewhere does not make the measured
# one the second copy.
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
echo "targets: first frame ratio <= 1.5, engine peak RSS < 40 MB"
if [[ -n ${DISPLAY:-} ]]; then
  "${probe[@]}"
else
  "$(dirname "$0")/../../scripts/xserver.sh" "${probe[@]}"
fi
