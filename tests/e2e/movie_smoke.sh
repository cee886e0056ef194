#!/usr/bin/env bash
# A movie in the real program's window on an X display: the sample game with a start script that
# plays a movie of colour bars (three seconds) then solid green (three seconds). A screenshot
# during the bars matches ffmpeg's own decode of that part of the movie; a later one shows green,
# so the movie went on playing.
# Usage: movie_smoke.sh TESSEL ACDASM SAMPLE_GAME WORKDIR
set -u
source "$(dirname "$0")/../support/smoke_common.sh"
smoke_own_display TESSEL_MOVIE_SMOKE_DISPLAY "$@"
exe=$1 acdasm=$2 sample=$3 work=$4
smoke_prepare "$work" xdotool xwininfo import compare convert ffmpeg
pid=""
fail() { echo "FAIL: $*"; [[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null; exit 1; }

game=$work/game
# The sample game's settings and system pictures, with a start script of our own.
cp -r "$sample"/. "$game"/ || fail "no sample game at $sample"
mkdir -p "$work/src"
export XDG_CONFIG_HOME=$work/config
printf 'movie "bars"\nlabel "idle"\nwait 600\njmp "idle"\n' >"$work/src/autorun.txt"
"$acdasm" build "$work/src" "$game/script/01" || fail "no script archive"
ffmpeg -v error -y -f lavfi -i smptebars=size=640x480:rate=15:duration=3 -f lavfi -i color=c=green:s=640x480:r=15:d=3 \
  -f lavfi -i sine=f=440:r=22050:d=6 -filter_complex '[0][1]concat=n=2:v=1:a=0[v]' -map '[v]' -map 2 \
  -c:v mpeg4 -vtag XVID -q:v 2 -c:a pcm_s16le -f avi "$game/data/bars.amd" || fail "ffmpeg made no movie"
ffmpeg -v error -y -ss 1.5 -i "$game/data/bars.amd" -frames:v 1 "$work/bars.png" || fail "no reference frame"

"$exe" "$game" >"$work/log" 2>&1 &
pid=$!
smoke_find_window "$pid" Tessel || fail "no window captioned Tessel"
(( ww == 640 && wh == 480 )) || fail "client area is ${ww}x${wh}"
# RMSE normalised to 0..1, as "compare" prints it in brackets.
rmse_of() { compare -metric RMSE "$1" "$work/bars.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'; }
# "r,g,b": the mean colour of a picture.
mean_of() { convert "$1" -format "%[fx:int(255*mean.r)],%[fx:int(255*mean.g)],%[fx:int(255*mean.b)]" info:; }
# The bars are still, so any screenshot of their three seconds matches the reference; a loaded
# machine may start the movie late, so the screenshots are taken until the pattern shows.
rmse=1
for _ in $(seq 40); do
  import -window "$win" "$work/mid.png" || fail "no screenshot"
  rmse=$(rmse_of "$work/mid.png")
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.04) }' && break
  sleep 0.2
done
awk -v e="$rmse" 'BEGIN { exit !(e < 0.04) }' || fail "the window never showed the test pattern (last RMSE $rmse)"
green=""
for _ in $(seq 40); do
  import -window "$win" "$work/late.png" || fail "no second screenshot"
  green=$(mean_of "$work/late.png")
  IFS=, read -r r g b <<<"$green"
  (( r < 40 && g > 100 && b < 40 )) && break
  sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
IFS=, read -r r g b <<<"$green"
(( r < 40 && g > 100 && b < 40 )) || fail "the movie did not go on to its green part (mean $green)"
echo "movie smoke test passed (RMSE $rmse against the pattern)"
