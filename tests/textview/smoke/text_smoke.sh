#!/usr/bin/env bash
# The text of the game on the SDL backend under X: a message typed and clicked through, the
# system menu opened with a right click, the text hidden with its first item and shown again with
# a click, then a choice of buttons made by keyboard. Every step is checked on screenshots of the
# window, by its pixels.
# Usage: text_smoke.sh TESSEL SAMPLE_GAME ACDASM SCRIPT_FOLDER WORKDIR
set -u
source "$(dirname "$0")/../../support/smoke_common.sh"
smoke_own_display TESSEL_TEXT_SMOKE_DISPLAY "$@"
exe=$1 sample=$2 acdasm=$3 scripts=$4 work=$5
smoke_prepare "$work" xdotool xwininfo import convert
smoke_end_engine_on_exit
fail() { smoke_engine_fail "$@"; }

# The sample game's pictures with this test's script.
smoke_game_with_scripts "$sample" "$acdasm" "$scripts"
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
"$exe" "$work/game" >"$work/run.log" 2>&1 &
pid=$!
smoke_find_window "$pid" "Tessel" || fail "no game window"

shot() { import -window "$win" "$work/shot.png" 2>/dev/null; }
# The brightest value (0 to 255) of the grey image of a rectangle x y w h.
brightest() { convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format "%[fx:int(255*maxima)]" info:; }
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
near() {  # x y r g b: each channel within 16
  local got d i; got=($(pixel "$1" "$2"))
  for i in 0 1 2; do
    d=$(( ${got[i]} - ${@:3+i:1} )); (( d < 0 )) && d=$(( -d ))
    (( d <= 16 )) || return 1
  done
}
# Waits (up to 8 s) until the check given as arguments holds on a new screenshot.
until_shot() {
  for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || fail "the engine ended"
    shot && "$@" && return 0
    sleep 0.2
  done
  return 1
}
lit() { (( $(brightest "$@") > 235 )); }
dark() { (( $(brightest "$@") < 200 )); }
click() { xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}"; }
key() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --window "$win" "$1"; }

# The message window (584 wide, centred, from y 345): the first line's text at x 86, y 362; the
# second sentence starts at column 16 (x 390) after the click.
until_shot lit 86 362 300 29 || fail "no text in the message window"
dark 390 362 180 29 || fail "the text went on before the click"
click 320 200
until_shot lit 390 362 180 29 || fail "the click did not continue the message"

# The system menu: 450 x 163, its normal look centred (items from y 178); the first item hovered.
click 320 181 3
until_shot near 260 230 40 40 90 || fail "the right click did not open the system menu"
near 260 190 90 90 170 || fail "the hovered item is not highlighted"
click 320 181
until_shot near 320 420 116 77 46 || fail "hiding the text did not take the window away"
click 320 200
until_shot lit 86 362 300 29 || fail "the click did not show the window again"

# Enter continues; the page break clears the window; then the choice's buttons (320 x 40, at
# y 140 and 280, their upper halves normal).
key Return
until_shot dark 390 362 180 29 || fail "Enter did not turn the page"
key Return
until_shot near 161 141 170 180 220 || fail "no choice buttons"
near 161 281 170 180 220 || fail "no second button"
key Down
key Down
until_shot near 161 281 255 230 140 || fail "the keys did not highlight the second button"
near 161 141 170 180 220 || fail "the first button stayed highlighted"
key Return
# The street by day: its sky behind the message.
until_shot near 330 100 117 170 245 || fail "the keyboard's choice did not lead to the street"
echo "text smoke test passed"
