#!/usr/bin/env bash
# The engine starts without FFmpeg: the executable does not link its libraries, and the sample
# game, running headless on the real clock through the start of its scene tour (its movie comes
# seconds later), has none of them mapped.
set -euo pipefail
exe=$1 sample=$2
ffmpeg='lib(av(codec|format|util)|sw(resample|scale))\.so'
if ldd "$exe" | grep -E "$ffmpeg"; then echo "the executable links FFmpeg"; exit 1; fi

game=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  rm -rf "$game"
}
trap cleanup EXIT
# A copy of the sample game, so that its save folder is written outside the build tree.
cp -r "$sample"/. "$game"/
# Its own lock and settings folders, so that a copy of the game running elsewhere on the machine
# does not make this one the second copy.
export XDG_RUNTIME_DIR=$game/run XDG_CONFIG_HOME=$game/config
mkdir -p "$XDG_RUNTIME_DIR"
TESSEL_BACKEND=headless "$exe" "$game" &
pid=$!
sleep 1.5
if ! kill -0 "$pid" 2>/dev/null; then echo "the engine ended early"; exit 1; fi
if grep -E "$ffmpeg" "/proc/$pid/maps"; then echo "FFmpeg was loaded at start"; exit 1; fi
echo "no FFmpeg library at start"
