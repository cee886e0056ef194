#!/usr/bin/env bash
# Drives the settings dialog and the backlog viewer on the SDL backend on a real X display: the
# settings dialog's BGM trackbar dragged from 3 to 5 with the mouse (the thumb seen moving in a
# screenshot), OK taking the new position; then the backlog viewer one pixel off the view's
# corner, its screenshot showing text on the last line and the scroll bar's thumb at the bottom.
# Usage: host_dialog_smoke.sh APP WORKDIR
set -u
source "$(dirname "$0")/../../support/smoke_common.sh"
smoke_own_display TESSEL_HOST_SMOKE_DISPLAY "$@"
app=$1
work=$2
smoke_prepare "$work" xdotool xwininfo import convert
log=$work/log
pid=""
fail() { smoke_app_fail "$@"; }
# The colour of a pixel of a picture, as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# The darkest intensity (0 to 255) in a rectangle x y w h of a picture.
darkest() { convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format "%[fx:int(255*minima)]" info:; }
# Sets win, wx, wy, ww, wh for the window of the program captioned $1 (not the main one).
find_window() {
  smoke_find_window "$pid" "$1" "$main" || fail "no window captioned '$1'"
  sleep 0.3
}

"$app" "$work" >"$log" 2>&1 &
pid=$!
smoke_wait_line ready
read -r _ x y < <(grep '^ready' "$log")
main=$(xdotool search --sync --pid "$pid" --name '^Tessel$' | head -1)
for _ in $(seq 5); do
  xdotool mousemove $((x + 320)) $((y + 240)) click 1
  for _ in $(seq 10); do grep -q '^settings-open' "$log" && break 2; sleep 0.1; done
done
grep -q '^settings-open' "$log" || fail "the click did not open the settings dialog"

# The settings dialog: its size, its text, and the thumb dragged from 3 to 5.
find_window '設定'
read -r _ sw sh < <(grep '^settings-size' "$log")
[[ "$ww $wh" == "$sw $sh" ]] || fail "the settings dialog is ${ww}x${wh}, its layout ${sw}x${sh}"
import -window "$win" "$work/settings.png" || fail "no screenshot of the settings dialog"
colours=$(convert "$work/settings.png" -format %k info:)
(( colours > 8 )) || fail "the settings dialog shows no text ($colours colours)"
read -r _ ty _ _ _ at3 _ at5 < <(grep '^bgm-track' "$log")
idle=$(pixel "$work/settings.png" "$at3" "$ty")
[[ $idle != "240,240,240" ]] || fail "no thumb at position 3 ($idle)"
smoke_drag_along $((wx + at3)) $((wx + at5)) $((wy + ty))
sleep 0.3
import -window "$win" "$work/settings-dragged.png" || fail "no screenshot after the drag"
moved=$(pixel "$work/settings-dragged.png" "$at5" "$ty")
left=$(pixel "$work/settings-dragged.png" "$at3" "$ty")
[[ $moved == "0,120,215" ]] || fail "the thumb is not at position 5 after the drag ($moved)"
[[ $left != "0,120,215" ]] || fail "the thumb stayed at position 3"
read -r _ okl okt okr okb < <(grep '^ok-button' "$log")
xdotool mousemove $((wx + (okl + okr) / 2)) $((wy + (okt + okb) / 2)) click 1
smoke_wait_line 'settings-result'
grep -q '^settings-result 1 bgm 5 se 3$' "$log" || fail "OK did not take the dragged position: $(grep '^settings-result' "$log")"

# The backlog viewer: beside the view's corner, text on its last line, the thumb at the bottom.
smoke_wait_line 'backlog-shown'
find_window ''
read -r _ bx by < <(grep '^backlog-open' "$log")
[[ "$wx $wy" == "$bx $by" ]] || fail "the viewer is at $wx,$wy, not $bx,$by"
(( bx == x + 1 && by == y + 1 )) || fail "the viewer is not one pixel off the view's corner ($x,$y)"
import -window "$win" "$work/backlog.png" || fail "no screenshot of the viewer"
read -r _ ll lt lr lb < <(grep '^backlog-last-line' "$log")
dark=$(darkest "$work/backlog.png" "$ll" "$lt" $((lr - ll)) $((lb - lt)))
(( dark < 100 )) || fail "no text on the viewer's last line (darkest $dark)"
read -r _ tl tt tr tb < <(grep '^backlog-thumb' "$log")
read -r _ kl kt kr kb < <(grep '^backlog-track' "$log")
(( tb == kb )) || fail "the thumb ends at $tb, the track at $kb"
thumb=$(pixel "$work/backlog.png" $(((tl + tr) / 2)) $((tb - 2)))
above=$(pixel "$work/backlog.png" $(((tl + tr) / 2)) $((tt - 2)))
[[ $thumb == "194,195,201" ]] || fail "no thumb at the bottom of the scroll bar ($thumb)"
[[ $above == "240,240,240" ]] || fail "the track above the thumb is not empty ($above)"
echo "$(grep '^backlog-shown' "$log")"
xdotool windowfocus --sync "$win" key Return
sleep 0.3
grep -q '^backlog-result' "$log" && fail "Enter closed the viewer"
xdotool windowfocus --sync "$win" key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid"
code=$?
pid=""
[[ $code == 0 ]] || fail "the program ended with $code"
grep -q '^backlog-result 2$' "$log" || fail "Escape did not close the viewer"
echo "host dialog smoke test passed"
