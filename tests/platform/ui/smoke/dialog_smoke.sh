#!/usr/bin/env bash
# Drives the about box on the SDL backend on a real X display: its window with its caption and
# size, a click on the main window dropped while it is up, and its closing by a click on OK, by
# Escape, by Enter and by a termination request.
# Usage: dialog_smoke.sh APP WORKDIR
set -u
# Other smoke tests may run at the same time on the shared display: run on a display of our own.
if [[ -z ${TESSEL_DIALOG_SMOKE_DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env TESSEL_DIALOG_SMOKE_DISPLAY=1 bash "$0" "$@"
fi
app=$1
work=$2
[[ -n ${DISPLAY:-} ]] || { echo "no X display"; exit 77; }
for tool in xdotool xwininfo import convert; do
  command -v $tool >/dev/null || { echo "missing $tool"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work/run"
export XDG_RUNTIME_DIR=$work/run
log=$work/log
pid=""
fail() { echo "FAIL: $*"; echo "--- app output"; cat "$log"; [[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null; exit 1; }
caption='Vornithのﾊﾞｰｼﾞｮﾝ情報'

# Starts the program, clicks its window and waits for the about box; sets x, y (the client
# origin), dlg (the box's window) and bx, by (its client origin).
open_dialog() {
  "$app" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q '^ready' "$log" && break; sleep 0.1; done
  grep -q '^ready' "$log" || fail "the program did not start"
  read -r _ x y < <(grep '^ready' "$log")
  xdotool search --sync --pid "$pid" >/dev/null 2>&1
  # A click that comes before the window is mapped is lost: click again until the dialog opens
  # (a click once it is up is dropped, as the test checks).
  for _ in $(seq 5); do
    xdotool mousemove $((x + 320)) $((y + 240)) click 1
    for _ in $(seq 10); do grep -q '^dialog-open' "$log" && break 2; sleep 0.1; done
  done
  grep -q '^dialog-open' "$log" || fail "the click did not open the dialog"
  dlg=""
  for _ in $(seq 50); do
    # The caption is compared as UTF-8 (_NET_WM_NAME); xdotool's name search sees only the
    # Latin-1 WM_NAME.
    for id in $(xdotool search --pid "$pid" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$caption" ]] && dlg=$id
    done
    [[ -n $dlg ]] && break
    sleep 0.1
  done
  [[ -n $dlg ]] || fail "no window with the caption $caption"
  local info
  info=$(xwininfo -id "$dlg")
  bx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  by=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  bw=$(awk '/Width:/ {print $2}' <<<"$info")
  bh=$(awk '/Height:/ {print $2}' <<<"$info")
  sleep 0.3
}

# Waits for the program to end and checks the dialog's answer.
expect_result() {
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$2: the program did not end"
  wait "$pid"
  local code=$?
  [[ $code == 0 ]] || fail "$2: program ended with $code"
  grep -q "^dialog-result $1\$" "$log" || fail "$2: the dialog did not answer $1"
  pid=""
}

# A click on OK; a click on the main window while the box is up reaches nobody.
open_dialog
read -r _ w h okl okt okr okb < <(grep '^about' "$log")
[[ "$bw $bh" == "$w $h" ]] || fail "the dialog is ${bw}x${bh}, its layout ${w}x${h}"
import -window "$dlg" "$work/dialog.png" || fail "no screenshot of the dialog"
colours=$(convert "$work/dialog.png" -format %k info: 2>/dev/null || echo 0)
echo "dialog ${bw}x${bh} at $bx,$by with $colours colours"
(( colours > 8 )) || fail "the dialog shows no text or icon ($colours colours)"
xdotool mousemove $((x + 3)) $((y + 3)) click 1
sleep 0.3
xdotool mousemove $((bx + (okl + okr) / 2)) $((by + (okt + okb) / 2)) click 1
expect_result 1 "click on OK"
ticks=$(awk '/^ticks-during-dialog/ {print $2}' "$log")
(( ticks > 5 )) || fail "only $ticks timer ticks reached the view while the dialog was up"
grep -q '^clicks-during-dialog 0$' "$log" || fail "a click reached the view while the dialog was up"

open_dialog
xdotool windowfocus --sync "$dlg" key Escape
expect_result 2 "Escape"

open_dialog
xdotool windowfocus --sync "$dlg" key Return
expect_result 1 "Enter"

# A termination request while the dialog is up ends it with Cancel and the program in order.
open_dialog
kill -TERM "$pid"
expect_result 2 "SIGTERM"
echo "dialog smoke test passed"
