#!/usr/bin/env bash
# The sample game's town map on a real window under X: the walk driven by key presses (xdotool),
# a screenshot of the window after each move checked by its pixels. The town script runs from
# the start (the sample's scene tour is left out): the corridor north of the start with the shop
# and sub-screen B on its middle cell, the crossing, a turn to the east and the walk of three
# cells to the square, whose picture the event shows.
# Usage: town_walk_smoke.sh APP SAMPLE_GAME ACDASM SCRIPT_DIR WORKDIR
set -u
source "$(dirname "$0")/../../support/smoke_common.sh"
smoke_own_display TESSEL_TOWN_SMOKE_DISPLAY "$@"
app=$1 sample=$2 acdasm=$3 scripts=$4 work=$5
smoke_prepare "$work" xdotool xwininfo import convert
log=$work/log
pid=""
fail() { smoke_app_fail "$@"; }

# The game: the sample's folder with a start script that goes to the town at once.
game=$work/game
cp -r "$sample" "$game"
mkdir -p "$work/script"
cp "$scripts/town.txt" "$work/script/"
printf 'change "town"\n' >"$work/script/autorun.txt"
"$acdasm" build "$work/script" "$game/script/01" >/dev/null || fail "the scripts do not build"
export XDG_CONFIG_HOME=$work/config

# The pixel's channels as "r g b"; near: each channel within 12 of the wanted one.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
near() {  # shot x y r g b
  local got; got=($(pixel "$1" "$2" "$3"))
  for i in 0 1 2; do
    local d=$(( ${got[i]} - ${@:4+i:1} ))
    (( d < 0 )) && d=$(( -d ))
    (( d <= 12 )) || { echo "($2,$3) is ${got[*]}, not $4 $5 $6"; return 1; }
  done
}

# Colour families of the view's pictures (sample/generator/TownMapData.cpp): house walls, road,
# side streets, the facade across a crossing.
is() {  # shot x y family
  local c; c=($(pixel "$1" "$2" "$3"))
  local r=${c[0]} g=${c[1]} b=${c[2]} ok=1
  case $4 in
    houses) (( r >= 100 && r > g + 35 && r > b + 45 )) || ok=0 ;;
    road) (( r >= 90 && r <= 140 && r - g < 12 && g - r < 12 && b - g < 14 && g - b < 14 )) || ok=0 ;;
    street) (( r > 170 && g > 150 && b >= 110 && b <= 155 )) || ok=0 ;;
    facade) (( b > r + 40 && b > g + 30 )) || ok=0 ;;
  esac
  (( ok )) || { echo "($2,$3) is ${c[*]}, not $4"; return 1; }
}
check() { local why; why=$("$@") || fail "screenshot $n: $why"; }

"$app" "$game" >"$log" 2>&1 &
pid=$!
smoke_find_window "$pid" Tessel || fail "no window"
# Keys go to the window under the pointer; the pointer rests over the sky, away from the pad.
xdotool mousemove $((wx + 320)) $((wy + 100))

n=0
shot() { n=$((n + 1)); import -window "$win" "$work/shot$n.png" 2>/dev/null || fail "no screenshot $n"; }
# Presses a key and waits for the walker's report (the move's animation has ended by then).
press() {
  local key=$1 want=$2 lines
  lines=$(grep -c '^walk' "$log")
  xdotool key "$key"
  for _ in $(seq 100); do
    (( $(grep -c '^walk' "$log") > lines )) && break
    sleep 0.1
  done
  local got; got=$(grep '^walk' "$log" | tail -n1)
  [[ $got == "walk $want" ]] || fail "after $key: '$got', not 'walk $want'"
  sleep 0.4
  shot
}

# The start, south of the corridor facing north: house walls beside it, the crossing two cells
# ahead (its facade across the far band), the display: pad, gauge at 85, the arrow pointing east.
for _ in $(seq 50); do
  sleep 0.2
  shot
  near "$work/shot$n.png" 537 375 60 60 80 >/dev/null && break
done
s=$work/shot$n.png
check near "$s" 537 375 60 60 80
check near "$s" 60 45 244 195 58
check near "$s" 327 216 255 230 60
check is "$s" 40 430 houses
check is "$s" 520 345 houses
check is "$s" 320 320 road
check is "$s" 150 266 facade
check is "$s" 500 266 facade

# Up: one step onto the corridor's middle cell, whose event opens the shop (sub-screen A).
press Up "3 2 0 13"
check near "$work/shot$n.png" 30 30 230 210 170
# Enter: back in the walk, the event again lays sub-screen B over it; the crossing one cell ahead.
press Return "3 2 0 14"
s=$work/shot$n.png
check is "$s" 100 311 facade
check is "$s" 100 370 street
check is "$s" 40 430 houses
check near "$s" 537 375 60 60 80
# Up: the walk goes on (sub-screen B left) and stops at the crossing, open both ways.
press Up "3 1 0 11"
s=$work/shot$n.png
check is "$s" 40 381 facade
check is "$s" 625 381 facade
check is "$s" 40 470 street
# Right: facing east, the street runs on; the corridor the walker came by opens on the right.
press Right "3 1 1 11"
s=$work/shot$n.png
check is "$s" 625 420 street
check is "$s" 40 430 houses
check is "$s" 100 345 houses
check is "$s" 320 320 road
# Up: three cells along the street to the square, whose event shows its picture and a message
# that waits for a click.
press Up "6 1 1 1"
s=$work/shot$n.png
check near "$s" 320 100 165 205 247
check near "$s" 320 330 120 190 230
echo "walked three cells and turned; every screenshot shows what it should"
kill "$pid"; wait "$pid" 2>/dev/null
exit 0
