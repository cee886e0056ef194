#!/usr/bin/env bash
# Drives the SDL backend's test program on a real X display: window size and caption, a second
# copy, a message box closed by a synthetic click, a screenshot against the presented frame, and
# windows destroyed while the wait for input is woken.
# Usage: ui_smoke.sh APP WORKDIR
set -u
source "$(dirname "$0")/../../../support/smoke_common.sh"
smoke_own_display TESSEL_UI_SMOKE_DISPLAY "$@"
app=$1
work=$2
smoke_prepare "$work" xdotool xwininfo import compare
log=$work/log
pid=""
fail() { smoke_app_fail "$@"; }

"$app" "$work" >"$log" 2>&1 &
pid=$!
smoke_wait_line ready "the program did not start"
grep -q '^gl none' "$log" || fail "the window's frame goes through GL: $(grep '^gl ' "$log")"

main=$(xdotool search --sync --pid "$pid" --name '^Tessel$' | head -1)
[[ -n $main ]] || fail "no window with the caption Tessel"
info=$(xwininfo -id "$main")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
[[ $width == 640 && $height == 480 ]] || fail "client area is ${width}x${height}"
# Not resizable, so not maximisable either: the window manager is told 640x480 is both bounds.
if command -v xprop >/dev/null; then
  hints=$(xprop -id "$main" WM_NORMAL_HINTS)
  grep -q 'minimum size: 640 by 480' <<<"$hints" && grep -q 'maximum size: 640 by 480' <<<"$hints" \
    || fail "size hints allow resizing: $hints"
fi

# A second copy ends at once, without a window.
start=$(date +%s%N)
"$app" "$work/second" >"$work/second.log" 2>&1
code=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[[ $code == 3 ]] || fail "second copy ended with $code"
(( elapsed < 3000 )) || fail "second copy took ${elapsed} ms"

# What the window shows is the frame the program presented.
sleep 0.3
import -window "$main" "$work/shot.png" || fail "no screenshot"
diff=$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)
[[ $diff == 0 ]] || fail "screenshot differs from the presented frame in $diff pixels"

# Ctrl held for a second repeats its key-down, the keyboard poll sees it, and the pointer is
# warped where the program puts it.
x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
xdotool mousemove $((x + 200)) $((y + 200))
sleep 0.2
xdotool keydown Control_L
sleep 1
xdotool keyup Control_L
for _ in $(seq 30); do grep -q '^pointer' "$log" && break; sleep 0.1; done
read -r _ _ presses _ repeats _ polled < <(grep '^ctrl presses' "$log")
[[ ${presses:-0} == 1 ]] || fail "Ctrl gave ${presses:-no} first presses"
(( ${repeats:-0} >= 10 )) || fail "Ctrl repeated ${repeats:-0} times in a second"
[[ ${polled:-0} == 1 ]] || fail "the keyboard poll did not see Ctrl"
read -r _ px py < <(grep '^pointer' "$log")
[[ "$px $py" == "$((x + 10)) $((y + 10))" ]] || fail "pointer read back at $px,$py"
eval "$(xdotool getmouselocation --shell)"
[[ "$X $Y" == "$((x + 10)) $((y + 10))" ]] || fail "pointer is at $X,$Y"

# A click opens the box; a click on the main window while it is up is dropped; a click on its
# OK button closes it.
xdotool mousemove $((x + 320)) $((y + 240)) click 1
for _ in $(seq 50); do grep -q '^box-open' "$log" && break; sleep 0.1; done
box=""
for _ in $(seq 50); do
  for id in $(xdotool search --pid "$pid" --name '^Tessel$'); do [[ $id != "$main" ]] && box=$id; done
  [[ -n $box ]] && break
  sleep 0.1
done
[[ -n $box ]] || fail "no message box window"
binfo=$(xwininfo -id "$box")
bx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$binfo")
by=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$binfo")
bw=$(awk '/Width:/ {print $2}' <<<"$binfo")
bh=$(awk '/Height:/ {print $2}' <<<"$binfo")
sleep 0.3
import -window "$box" "$work/box.png" || fail "no screenshot of the box"
# Text was drawn: the box shows more than its face, buttons and borders.
colours=$(convert "$work/box.png" -format %k info: 2>/dev/null || echo 0)
echo "box ${bw}x${bh} at $bx,$by with $colours colours"
(( colours > 8 )) || fail "the box shows no text ($colours colours)"
xdotool mousemove $((x + 3)) $((y + 3)) click 1
sleep 0.3
# OK is the left one of the two buttons (88 wide, 8 apart, centred, 16 above the bottom edge).
xdotool mousemove $((bx + (bw - 184) / 2 + 44)) $((by + bh - 29)) click 1
wait "$pid"
code=$?
[[ $code == 0 ]] || fail "program ended with $code"
grep -q '^box-result 1$' "$log" || fail "the box did not answer OK"
ticks=$(awk '/^ticks-during-box/ {print $2}' "$log")
(( ticks > 5 )) || fail "only $ticks timer ticks reached the view while the box was up"
grep -q '^clicks-during-box 0$' "$log" || fail "a click reached the view while the box was up"
# A termination request while a box is up ends the box with Cancel and the program in order.
"$app" "$work" >"$log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q '^ready' "$log" && break; sleep 0.1; done
# "ready" can come before the window is mapped: click until the box opens.
timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^Tessel$' >/dev/null || true
for _ in $(seq 20); do
  grep -q '^box-open' "$log" && break
  xdotool mousemove $((x + 320)) $((y + 240)) click 1
  for _ in $(seq 5); do grep -q '^box-open' "$log" && break; sleep 0.1; done
done
grep -q '^box-open' "$log" || fail "no box in the second run"
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM with a box up"
wait "$pid"
grep -q '^box-result 2$' "$log" || fail "the box did not answer Cancel"
# Nothing that wakes the wait for input reaches a window once it is destroyed, however soon after
# a wait that is: a thousand windows made and destroyed while another thread wakes the wait.
pid=""
"$app" --windows 1000 >"$log" 2>&1
code=$?
[[ $code == 0 ]] || fail "making and destroying windows ended with $code"
grep -q '^windows made and destroyed 1000$' "$log" || fail "not every window was made"
echo "smoke test passed"
