#!/usr/bin/env bash
# The settings dialog of the real engine on a real X display, with its sound heard. The game plays
# music and waits for a click; a right click opens the system menu (checked against the menu's
# picture), the mouse picks "settings", the settings dialog shows (its text and the BGM thumb at
# 3 seen in a screenshot), the thumb is dragged to 5 (seen there) and OK is clicked. The mix goes
# to a file through SDL's disk audio driver, and sox measures the music's level before the menu
# opened and after the dialog closed: it must have risen by the engine's gain law for 3 to 5.
# Usage: settings_volume_smoke.sh TESSEL SAMPLE_GAME ACDASM ARCTOOL GPSTOOL GEOMETRY SCRIPT_FOLDER WORKDIR
set -u
source "$(dirname "$0")/../../support/smoke_common.sh"
smoke_require Xvfb
smoke_own_display TESSEL_SETTINGS_SMOKE_DISPLAY "$@"
exe=$1 sample=$2 acdasm=$3 arctool=$4 gpstool=$5 geometry=$6 scripts=$7 work=$8
smoke_require xdotool xwininfo import convert compare identify sox
smoke_prepare "$work"
smoke_end_engine_on_exit
fail() { smoke_engine_fail "$@"; }

# The sample game's data with this test's script, and the system menu's picture as the game has it.
smoke_game_with_scripts "$sample" "$acdasm" "$scripts"
smoke_system_menu_picture "$arctool" "$gpstool"
read -r mw mh < <(identify -format "%w %h" "$work/smenu.png")
"$geometry" >"$work/geometry" || fail "no settings dialog geometry"

# The mix, 16-bit stereo at 22050 Hz, written by SDL as it plays.
mix=$work/mix.raw
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$mix
"$exe" "$work/game" >"$work/run.log" 2>&1 &
pid=$!
smoke_find_window "$pid" "Tessel" || fail "no game window"
game=$win gx=$wx gy=$wy

frames() { echo $(( $(stat -c %s "$mix" 2>/dev/null || echo 0) / 4 )); }
# The RMS amplitude (0 to 1) of the mix from frame $1, $2 frames long.
rms() {
  sox -t raw -r 22050 -e signed -b 16 -c 2 "$mix" -n trim "$1s" "$2s" stat 2>&1 |
    awk '/^RMS +amplitude/ {print $3}'
}
# Waits (up to 15 s) until the mix holds $1 frames.
wait_frames() {
  for _ in $(seq 300); do
    (( $(frames) >= $1 )) && return 0
    kill -0 "$pid" 2>/dev/null || fail "the engine ended"
    sleep 0.05
  done
  fail "the mix stopped at $(frames) frames, waiting for $1"
}
shot() { import -window "$1" "$work/shot.png" 2>/dev/null; }
# Waits (up to 5 s) until the check given as arguments holds on a new screenshot of the game.
until_shot() {
  for _ in $(seq 25); do
    kill -0 "$pid" 2>/dev/null || fail "the engine ended"
    shot "$game" && "$@" && return 0
    sleep 0.2
  done
  return 1
}
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# The menu is centred on the 640 x 480 view; item i's row of the picture starts at
# 19 + (h - 38) i / 5 and is (h - 36) / 5 high; column c (of three) is the normal or lit look.
item_top() { echo $(( 19 + (mh - 38) * $1 / 5 )); }
item_h=$(( (mh - 36) / 5 ))
menu_x=$(( 320 - mw / 6 )) menu_y=$(( 240 - mh / 2 ))
# The screenshot shows item $1 of the menu in look $2: at most 2 % of its pixels differ from the
# picture's cell laid over them (its green colour key shows what is under it).
menu_item() {
  local top; top=$(item_top "$1")
  convert "$work/shot.png" -crop "$((mw / 3))x$item_h+$menu_x+$((menu_y + top))" +repage "$work/cell.png"
  convert "$work/cell.png" \( "$work/smenu.png" -crop "$((mw / 3))x$item_h+$(($2 * mw / 3))+$top" +repage \
    -transparent lime \) -composite "$work/want.png"
  local differ; differ=$(compare -metric AE -fuzz 6% "$work/cell.png" "$work/want.png" null: 2>&1)
  (( ${differ%%.*} * 50 <= mw / 3 * item_h ))
}

# The music: once a quarter second of it is in the mix, the two seconds after that (one period
# of its tremolo) are its level before the change.
rate=22050
for _ in $(seq 200); do
  now=$(frames)
  if (( now > rate / 4 )); then
    level=$(rms $((now - rate / 4)) $((rate / 4)))
    awk -v l="$level" 'BEGIN { exit !(l > 0.002) }' && break
  fi
  kill -0 "$pid" 2>/dev/null || fail "the engine ended"
  sleep 0.05
done
awk -v l="${level:-0}" 'BEGIN { exit !(l > 0.002) }' || fail "no music in the mix"
before_at=$now
wait_frames $((before_at + 2 * rate))
before=$(rms "$before_at" $((2 * rate)))
shot "$game" && cp "$work/shot.png" "$work/game.png"

# The system menu, opened by a right click beside it (tried again while the text is still being
# typed, when the menu does not open), then "settings" (item 2) hovered and clicked.
opened=0
for _ in $(seq 10); do
  xdotool mousemove --window "$game" 100 100 click 3
  if until_shot menu_item 2 0; then opened=1; break; fi
done
(( opened )) || fail "the right click did not open the system menu"
menu_item 0 0 || fail "the menu's first item is not drawn"
cp "$work/shot.png" "$work/menu.png"
item_y=$(( menu_y + $(item_top 2) + item_h / 2 ))
xdotool mousemove --window "$game" 320 "$item_y"
until_shot menu_item 2 1 || fail "the settings item is not lit under the mouse"
menu_item 1 0 || fail "the backlog item is lit too"
xdotool click 1

# The settings dialog: its size, its text, the BGM thumb at 3 (the first start's setting).
smoke_find_window "$pid" '設定' "$game" || fail "no settings dialog"
dialog=$win
read -r _ sw sh < <(grep '^settings-size' "$work/geometry")
[[ "$ww $wh" == "$sw $sh" ]] || fail "the settings dialog is ${ww}x${wh}, its layout ${sw}x${sh}"
sleep 0.3
shot "$dialog" || fail "no screenshot of the settings dialog"
cp "$work/shot.png" "$work/settings.png"
colours=$(convert "$work/settings.png" -format %k info:)
(( colours > 8 )) || fail "the settings dialog shows no text ($colours colours)"
read -r _ ty _ _ _ at3 _ at5 < <(grep '^bgm-track' "$work/geometry")
[[ $(pixel "$work/settings.png" "$at3" "$ty") != "240,240,240" ]] || fail "no BGM thumb at position 3"
[[ $(pixel "$work/settings.png" "$at5" "$ty") != "0,120,215" ]] || fail "the BGM thumb is at 5 already"

# The thumb dragged to 5 and seen there, then OK.
smoke_drag_along $((wx + at3)) $((wx + at5)) $((wy + ty))
sleep 0.3
shot "$dialog" || fail "no screenshot after the drag"
cp "$work/shot.png" "$work/settings-dragged.png"
[[ $(pixel "$work/settings-dragged.png" "$at5" "$ty") == "0,120,215" ]] || fail "the thumb is not at position 5"
[[ $(pixel "$work/settings-dragged.png" "$at3" "$ty") != "0,120,215" ]] || fail "the thumb stayed at position 3"
read -r _ okl okt okr okb < <(grep '^ok-button' "$work/geometry")
xdotool mousemove $((wx + (okl + okr) / 2)) $((wy + (okt + okb) / 2)) click 1
closed=0
for _ in $(seq 50); do
  xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || { closed=1; break; }
  sleep 0.1
done
(( closed )) || fail "OK did not close the settings dialog"

# A second on, two seconds of the music at its new level; the game shows its text again
# and keeps the setting.
after_at=$(( $(frames) + rate ))
wait_frames $((after_at + 2 * rate))
after=$(rms "$after_at" $((2 * rate)))
# The screen as before the menu: at most 1 % of its pixels differ (the blinking click mark).
as_before() {
  local differ; differ=$(compare -metric AE -fuzz 6% "$work/shot.png" "$work/game.png" null: 2>&1)
  (( ${differ%%.*} * 100 <= 640 * 480 ))
}
until_shot as_before || fail "the game's screen did not come back after the dialog"
grep -qs '^vol_bgm=5$' "$work/config/tessel/"* || fail "vol_bgm=5 was not stored"

# The music's volume is 68.8 s - 4300 hundredths of a decibel for setting s (trunc), so 3 to 5
# raises it by 13.76 dB: 4.87 times the amplitude.
echo "music RMS before $before, after $after"
awk -v a="$before" -v b="$after" 'BEGIN {
  want = 10 ^ ((int(50 * 0.8 * 86 - 4300) - int(30 * 0.8 * 86 - 4300)) / 2000)
  got = b / a
  printf "ratio %.3f, the gain law gives %.3f\n", got, want
  exit !(got > want * 0.88 && got < want * 1.12)
}' || fail "the music's level did not follow the setting"
echo "settings volume smoke test passed"
