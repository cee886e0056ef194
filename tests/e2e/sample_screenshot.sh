#!/usr/bin/env bash
# The sample game's first scene on a real window: screenshots of the window until its pixels
# show the room (wall, floor, lamp, the window's sky) with the two figures in it, or give up.
set -euo pipefail
exe=$1 sample=$2
if [[ -z ${DISPLAY:-} ]]; then echo "no display: run under scripts/xserver.sh"; exit 1; fi

game=$(mktemp -d)
pid=""
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$game"
}
trap cleanup EXIT
cp -r "$sample"/. "$game"/
export XDG_RUNTIME_DIR=$game/run XDG_CONFIG_HOME=$game/config
mkdir -p "$XDG_RUNTIME_DIR"
"$exe" "$game" >"$game/run.log" 2>&1 &
pid=$!

# The pixel's channels as "r g b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
near() {  # shot x y r g b: each channel within 12
  local got; got=($(pixel "$1" "$2" "$3"))
  for i in 0 1 2; do
    local want=${@:4+i:1} d=$(( ${got[i]} - ${@:4+i:1} ))
    (( d < 0 )) && d=$(( -d ))
    (( d <= 12 )) || { echo "($2,$3): ${got[*]}, want $4 $5 $6"; return 1; }
  done
}
dominant() {  # shot x y channel: that channel leads the other two by 40
  local got; got=($(pixel "$1" "$2" "$3"))
  local c=${got[$4]} a=${got[$(( ($4 + 1) % 3 ))]} b=${got[$(( ($4 + 2) % 3 ))]}
  (( c > a + 40 && c > b + 40 )) || { echo "($2,$3): ${got[*]}"; return 1; }
}

shot=$game/shot.png
report=""
for _ in $(seq 40); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "the engine ended:"; cat "$game/run.log"; exit 1; }
  win=$(xdotool search --pid "$pid" --name '^Tessel$' 2>/dev/null | head -n1 || true)
  [[ -n $win ]] || continue
  import -window "$win" "$shot" 2>/dev/null || continue
  if report=$(near "$shot" 330 250 208 189 161 && near "$shot" 330 110 255 240 170 &&
              near "$shot" 320 420 116 77 46 && dominant "$shot" 400 150 2 &&
              dominant "$shot" 110 300 2 && dominant "$shot" 530 300 0); then
    echo "the first scene is on the screen"
    exit 0
  fi
done
echo "the first scene never showed: $report"
cp "$shot" "${TMPDIR:-/tmp}/tessel-sample-screenshot.png" 2>/dev/null && echo "last screenshot: ${TMPDIR:-/tmp}/tessel-sample-screenshot.png"
exit 1
