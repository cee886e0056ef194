#!/usr/bin/env bash
# Drives the about box on the SDL backend on a real X display: its window with its caption and
# size, a click on the main window dropped while it is up, and its closing by a click on OK, by
# Escape, by Enter and by a termination request.
# Usage: dialog_smoke.sh APP WORKDIR
set -u
source "$(dirname "$0")/../../../support/smoke_common.sh"
smoke_own_display TESSEL_DIALOG_SMOKE_DISPLAY "$@"
app=$1
work=$2
smoke_prepare "$work" xdotool xwininfo import convert
log=$work/log
pid=""
fail() { smoke_app_fail "$@"; }
caption='Vornithのﾊﾞｰｼﾞｮﾝ情報'

# Starts the program, clicks its window and waits for the about box; sets x, y (the client
# origin), dlg (the box's window) and bx, by (its client origin).
open_dialog() {
  "$app" >"$log" 2>&1 &
  pid=$!
  smoke_wait_line ready "the program did not start"
  read -r _ x y < <(grep '^ready' "$log")
  xdotool search --sync --pid "$pid" >/dev/null 2>&1
  # A click that comes before the window is mapped is lost: click again until the dialog opens
  # (a click once it is up is dropped, as the test checks).
  for _ in $(seq 5); do
    xdotool mousemove $((x + 320)) $((y + 240)) click 1
    for _ in $(seq 10); do grep -q '^dialog-open' "$log" && break 2; sleep 0.1; done
  done
  grep -q '^dialog-open' "$log" || fail "the click did not open the dialog"
  smoke_find_window "$pid" "$caption" || fail "no window with the caption $caption"
  dlg=$win bx=$wx by=$wy bw=$ww bh=$wh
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
