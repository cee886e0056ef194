#!/usr/bin/env bash
# The sample game's transitions tour on a real window: a copy of the game whose start script goes
# straight to it, screenshots of the window until one shows the middle of its cross-fade from the
# room to the street (every checked pixel well between the two pictures' colours), then one that
# shows the street in 20-pixel blocks.
# Usage: transitions_screenshot.sh TESSEL SAMPLE_GAME ACDASM ARCTOOL GPSTOOL SCRIPT_SOURCES
set -euo pipefail
exe=$1 sample=$2 acdasm=$3 arctool=$4 gpstool=$5 sources=$6
source "$(dirname "$0")/../support/smoke_common.sh"
smoke_own_display TESSEL_TRANSITIONS_INNER "$@"
work=${TMPDIR:-/tmp}/tessel-transitions-smoke.$$
smoke_prepare "$work" xdotool import convert
pid=""
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

game=$work/game
cp -r "$sample"/. "$game"/
mkdir -p "$work/script" "$work/pictures"
cp "$sources"/*.txt "$work/script"/
printf 'change "transitions"\n' >"$work/script/autorun.txt"
"$acdasm" build "$work/script" "$game/script/01" >/dev/null
# The two pictures as the game paints them.
"$arctool" extract "$game/data/00" "$work/pictures" >/dev/null
"$gpstool" decode "$work/pictures/room.gps" "$work/room.png"
"$gpstool" decode "$work/pictures/street.gps" "$work/street.png"
export XDG_CONFIG_HOME=$work/config
"$exe" "$game" >"$work/run.log" 2>&1 &
pid=$!

# Points where the room and the street differ, and their channels there.
points=(200,100 500,300 100,400 600,50 320,200)
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
declare -A from to
for p in "${points[@]}"; do
  from[$p]=$(pixel "$work/room.png" "${p%,*}" "${p#*,}")
  to[$p]=$(pixel "$work/street.png" "${p%,*}" "${p#*,}")
done

# Every point between its two colours: the channel that changes most at least a fifth of the way
# from each end, the others within 6 of the span between.
between() {
  local shot=$1 p got a b i best=0 bi=0
  for p in "${points[@]}"; do
    got=($(pixel "$shot" "${p%,*}" "${p#*,}")); a=(${from[$p]}); b=(${to[$p]})
    best=0
    for i in 0 1 2; do
      local d=$(( ${b[i]} - ${a[i]} )); (( d < 0 )) && d=$(( -d ))
      (( d > best )) && { best=$d; bi=$i; }
    done
    (( best >= 40 )) || continue
    for i in 0 1 2; do
      local lo=${a[i]} hi=${b[i]}
      (( lo > hi )) && { lo=${b[i]}; hi=${a[i]}; }
      if (( i == bi )); then
        (( ${got[i]} >= lo + best / 5 && ${got[i]} <= hi - best / 5 )) || return 1
      else
        (( ${got[i]} >= lo - 6 && ${got[i]} <= hi + 6 )) || return 1
      fi
    done
  done
}

# The block at (160,180)-(180,200), where the street shows the sky over a roof, is one colour,
# and not that of the roof's block below it.
blocks() {
  local shot=$1 first got p
  first=$(pixel "$shot" 160 180)
  for p in 179,180 160,199 179,199 170,190 165,195; do
    got=$(pixel "$shot" "${p%,*}" "${p#*,}")
    [[ $got == "$first" ]] || return 1
  done
  [[ $(pixel "$shot" 170 210) != "$first" ]]
}
[[ $(pixel "$work/street.png" 165 181) != $(pixel "$work/street.png" 165 195) ]] || { echo "the street has no roof edge there"; exit 1; }

smoke_find_window "$pid" Tessel || { echo "no window:"; cat "$work/run.log"; exit 1; }
shot=$work/shot.png
fade=0 mosaic=0
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || { echo "the engine ended:"; cat "$work/run.log"; exit 1; }
  import -window "$win" "$shot" 2>/dev/null || { sleep 0.05; continue; }
  if (( fade == 0 )) && between "$shot"; then
    fade=1
    echo "the middle of the cross-fade is on the screen"
  elif (( fade == 1 )) && blocks "$shot"; then
    mosaic=1
    echo "the street in blocks is on the screen"
    break
  fi
  sleep 0.05
done
(( fade == 1 && mosaic == 1 )) && exit 0
echo "cross-fade seen: $fade, mosaic seen: $mosaic"
cp "$shot" "${TMPDIR:-/tmp}/tessel-transitions-screenshot.png" 2>/dev/null && echo "last screenshot: ${TMPDIR:-/tmp}/tessel-transitions-screenshot.png"
exit 1
