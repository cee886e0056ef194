# What the SDL smoke scripts share; sourced by them.

# The X servers of the tests (xserver_start, xserver_stop; scripts/xserver.sh).
smoke_xserver=$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh
source "$smoke_xserver"

# Runs the calling script again on an X display of its own (other smoke tests may run at the same
# time on a shared one, and their windows would cover ours). marker names the variable that marks
# the inner run; the script's arguments follow.
smoke_own_display() {
  local marker=$1
  shift
  if [[ -z ${!marker:-} ]] && command -v Xvfb >/dev/null; then
    exec "$smoke_xserver" env "$marker=1" bash "$0" "$@"
  fi
}

# Fails (exit 1) when one of the tools named is missing: for the tests that must not pass by
# skipping (scripts/setup.sh installs every tool they use).
smoke_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: missing $tool (scripts/setup.sh installs it)"; exit 1; }
  done
}

# Ends with 77 (skipped) without a display or one of the tools named; makes the work folder anew
# with a runtime folder of its own (the single-instance locks of this run only).
smoke_prepare() {
  local work=$1
  shift
  [[ -n ${DISPLAY:-} ]] || { echo "no X display"; exit 77; }
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
  done
  rm -rf "$work" && mkdir -p "$work/run"
  export XDG_RUNTIME_DIR=$work/run
}

# Waits up to ten seconds for $1 visible windows of the engine (its process in pid) on the display;
# false when the engine ended first or they did not show.
smoke_windows_up() {
  for _ in $(seq 100); do
    (( $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l) >= $1 )) && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# For the scripts that drive a test program (its process in pid, its output in $log): says why,
# shows the output, ends the program and fails.
smoke_app_fail() {
  echo "FAIL: $*"
  echo "--- app output"; cat "$log"
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  wait 2>/dev/null
  exit 1
}

# Waits up to ten seconds for a line of $log starting with $1; without it fails with $2 (by
# default "no line '$1'") through the script's fail.
smoke_wait_line() {
  for _ in $(seq 100); do grep -q "^$1" "$log" && return 0; sleep 0.1; done
  fail "${2:-no line '$1'}"
}

# Finds the visible window of process pid captioned caption (compared as UTF-8: _NET_WM_NAME;
# xdotool's name search sees only the Latin-1 WM_NAME), other than the window skip, waiting up to
# five seconds. Sets win and its client area's wx, wy, ww, wh; false when there is none.
smoke_find_window() {
  local pid=$1 caption=$2 skip=${3:-} id info
  win=""
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [[ $id == "$skip" ]] && continue
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$caption" ]] && win=$id
    done
    [[ -n $win ]] && break
    sleep 0.1
  done
  [[ -n $win ]] || return 1
  info=$(xwininfo -id "$win")
  wx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  wy=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  ww=$(awk '/Width:/ {print $2}' <<<"$info")
  wh=$(awk '/Height:/ {print $2}' <<<"$info")
}

# For the scripts that drive the engine (its process in pid, its output in $work/run.log, the
# last screenshot in $work/shot.png): says why, keeps that screenshot, shows the output, ends the
# engine and fails. smoke_end_engine_on_exit ends it however the script ends.
smoke_engine_fail() {
  echo "FAIL: $*"
  [[ -f $work/shot.png ]] && cp "$work/shot.png" "$work/failed.png" && echo "last screenshot: $work/failed.png"
  echo "--- engine output"; cat "$work/run.log" 2>/dev/null
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  exit 1
}
smoke_end_engine_on_exit() {
  pid=""
  trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null' EXIT
}

# The sample game's data in $work/game with the scripts of the folder $3 (built by the assembler
# $2 from the sample game's folder $1).
smoke_game_with_scripts() {
  cp -r "$1"/. "$work/game"/
  "$2" build "$3" "$work/game/script/01" >/dev/null || smoke_engine_fail "the script did not assemble"
}

# The system menu's picture as the game has it ("smenu" of $work/game/data/00) in $work/smenu.png,
# through the archive tool $1 and the picture tool $2.
smoke_system_menu_picture() {
  mkdir -p "$work/pictures"
  "$1" extract "$work/game/data/00" "$work/pictures" >/dev/null || smoke_engine_fail "no pictures"
  "$2" decode "$work/pictures/smenu.gps" "$work/smenu.png" >/dev/null || smoke_engine_fail "no system menu picture"
}

# Drags with the left button from x0 to a little past x1 along the screen row y, in six steps.
smoke_drag_along() {
  local x0=$1 x1=$2 y=$3 step
  xdotool mousemove "$x0" "$y" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x0 + (x1 - x0 + 8) * step / 6)) "$y"
    sleep 0.05
  done
  xdotool mouseup 1
}
