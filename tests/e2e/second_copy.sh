#!/usr/bin/env bash
# A second copy of the game, started while the first shows its window, ends at once with status 0,
# without a window or a message box, saying on standard error only that another copy runs; the first
# copy's client area is 640x480 and its caption "Tessel".
set -euo pipefail
exe=$1 sample=$2
if [[ -z ${DISPLAY:-} ]]; then echo "no display: run under scripts/xserver.sh"; exit 1; fi

game=$(mktemp -d)
first=""
cleanup() {
  if [[ -n $first ]]; then
    kill "$first" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
  fi
  rm -rf "$game"
}
trap cleanup EXIT
# A copy of the sample game, so that its save folder is written outside the build tree.
cp -r "$sample"/. "$game"/
export XDG_RUNTIME_DIR=$game/run
mkdir -p "$XDG_RUNTIME_DIR"

"$exe" "$game" >"$game/first.log" 2>&1 &
first=$!

window=""
for _ in $(seq 100); do
  # Other smoke tests may show windows with the same caption on this display: look at ours only.
  window=$(xdotool search --pid "$first" --name '^Tessel$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  kill -0 "$first" 2>/dev/null || { echo "first copy ended early"; cat "$game/first.log"; exit 1; }
  sleep 0.1
done
[[ -n $window ]] || { echo "no window named Tessel appeared"; exit 1; }

geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $geometry == 640x480 ]] || { echo "client area is $geometry, not 640x480"; exit 1; }

start=$(date +%s%N)
set +e
timeout 10 "$exe" "$game" >"$game/second.out" 2>"$game/second.err"
rc=$?
set -e
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[[ $rc -eq 0 ]] || { echo "second copy exited with $rc"; cat "$game/second.out" "$game/second.err"; exit 1; }
(( elapsed_ms < 5000 )) || { echo "second copy took ${elapsed_ms} ms"; exit 1; }
[[ ! -s $game/second.out ]] || { echo "second copy wrote on standard output:"; cat "$game/second.out"; exit 1; }
[[ $(cat "$game/second.err") == "tessel: another copy is already running" ]] ||
  { echo "second copy's standard error is not the one line that another copy runs:"; cat "$game/second.err"; exit 1; }
count=$(xdotool search --pid "$first" --name '^Tessel$' 2>/dev/null | wc -l)
[[ $count -eq 1 ]] || { echo "the first copy shows $count windows named Tessel"; exit 1; }
kill -0 "$first" 2>/dev/null || { echo "first copy is gone"; exit 1; }
echo "second copy ended after ${elapsed_ms} ms; first copy's client area $geometry"
