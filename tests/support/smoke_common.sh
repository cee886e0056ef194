# What the SDL smoke scripts share; sourced by them.

# Runs the calling script again on an X display of its own (other smoke tests may run at the same
# time on a shared one, and their windows would cover ours). marker names the variable that marks
# the inner run; the script's arguments follow.
smoke_own_display() {
  local marker=$1
  shift
  if [[ -z ${!marker:-} ]] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" env "$marker=1" bash "$0" "$@"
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
