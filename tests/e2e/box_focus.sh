#!/usr/bin/env bash
# Without a window manager the game window has the input focus back when a box or a dialog over it
# closes, so the keys reach the game again: the box the game shows at once (the music it names is
# missing), answered by Enter, and the settings dialog, opened from the system menu by the mouse
# and closed by Escape.
# Usage: box_focus.sh TESSEL SAMPLE_GAME ACDASM ARCTOOL GPSTOOL BOX_SCRIPT WORKDIR
set -u
source "$(dirname "$0")/../support/smoke_common.sh"
smoke_require Xvfb
smoke_own_display TESSEL_BOX_FOCUS_DISPLAY "$@"
exe=$1 sample=$2 acdasm=$3 arctool=$4 gpstool=$5 scripts=$6 work=$7
smoke_require xdotool xwininfo identify
smoke_prepare "$work"
smoke_end_engine_on_exit
fail() { smoke_engine_fail "$@"; }

smoke_game_with_scripts "$sample" "$acdasm" "$scripts"
# The system menu's item i is hit 25 i + 12 rows below 258 - h / 2, h the height of its picture.
smoke_system_menu_picture "$arctool" "$gpstool"
menu_h=$(identify -format %h "$work/smenu.png")
settings_y=$(( 258 - menu_h / 2 + 25 * 2 + 12 ))

export XDG_CONFIG_HOME=$work/config
"$exe" "$work/game" >"$work/run.log" 2>&1 &
pid=$!

# The game's window: the engine's visible window 640 pixels wide (the box may show before it).
game=""
for _ in $(seq 50); do
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 640$' && game=$id
  done
  [[ -n $game ]] && break
  sleep 0.1
done
[[ -n $game ]] || fail "no game window"

# The engine's visible window other than the game's, waiting up to $1 tenths of a second.
other_window() {
  local id
  for _ in $(seq "$1"); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [[ $id != "$game" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Waits up to five seconds for window $1 to be gone.
gone() {
  for _ in $(seq 50); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  return 1
}
# Waits up to two seconds for the focus to be on the game's window; says where it is otherwise.
problems=()
focus_back() {
  local focus=""
  for _ in $(seq 20); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ $focus == "$game" ]] && { echo "the focus is back on the game after $1"; return 0; }
    sleep 0.1
  done
  problems+=("after $1 the focus is on ${focus:-no window}, not on the game's window $game")
}

box=$(other_window 50) || fail "no box for the missing music"
xdotool windowfocus --sync "$box" key Return
gone "$box" || fail "Enter did not close the box"
focus_back "the box"

# The menu opens only once the message is typed out: right click and pick "settings" until the
# dialog shows (a click while the message is typed continues it; one that missed the menu leaves
# it open, and the next right click closes it).
dialog=""
for _ in $(seq 10); do
  kill -0 "$pid" 2>/dev/null || fail "the engine ended"
  xdotool mousemove --window "$game" 100 100 click 3
  sleep 0.5
  xdotool mousemove --window "$game" 320 "$settings_y"
  sleep 0.3
  xdotool click 1
  dialog=$(other_window 15) && break
done
[[ -n $dialog ]] || fail "the system menu did not open the settings dialog"
sleep 0.3
xdotool windowfocus --sync "$dialog" key Escape
gone "$dialog" || fail "Escape did not close the settings dialog"
focus_back "the settings dialog"

(( ${#problems[@]} == 0 )) || fail "$(printf '%s; ' "${problems[@]}")"
echo "box focus smoke test passed"
