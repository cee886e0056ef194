#!/usr/bin/env bash
# Ctrl-C, a kill and a closed terminal end the engine in order, in both backends: for each signal
# and each moment tried (start-up, play, a box up, a failed save's box with four more failing saves
# to come, a script that never waits, a scroll that lets no message through) the real engine must
# end within three seconds with status 0, leaving neither its backlog nor a save's temporary file.
# One that lives on is killed and fails the test.
# Usage: signal_end.sh TESSEL SAMPLE_GAME ACDASM BOX_SCRIPT WORKDIR
set -u
source "$(dirname "$0")/../support/smoke_common.sh"
smoke_require Xvfb
smoke_own_display TESSEL_SIGNAL_END_DISPLAY "$@"
exe=$1 sample=$2 acdasm=$3 box_script=$4 work=$5
smoke_require xdotool prlimit
smoke_prepare "$work"
pid=""
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for game in tour box saves loop scroll; do
  mkdir -p "$work/$game"
  cp -r "$sample"/. "$work/$game"/
done
"$acdasm" build "$box_script" "$work/box/script/01" >/dev/null || fail "the box script did not assemble"
mkdir -p "$work/saves_script"
cat >"$work/saves_script/autorun.txt" <<'SCRIPT'
; A second to set a file-size limit of 0 on the engine, then five saves that fail under it.
bg "room"
show 0
wait 60
save 1
save 2
save 3
save 4
save 5
label "wait"
mes "\c"
jmp "wait"
SCRIPT
"$acdasm" build "$work/saves_script" "$work/saves/script/01" >/dev/null || fail "the saves script did not assemble"
# Scripts that let no message through once they run: lines that never wait, and a scroll of two
# billion frames.
mkdir -p "$work/loop_script" "$work/scroll_script"
printf '%s\n' 'label "a"' 'let "N" N+1' 'save 1' 'jmp "a"' >"$work/loop_script/autorun.txt"
printf '%s\n' 'move "panorama" 0 0' 'move_to 640 480 2000000000' >"$work/scroll_script/autorun.txt"
for game in loop scroll; do
  "$acdasm" build "$work/${game}_script" "$work/$game/script/01" >/dev/null || fail "the $game script did not assemble"
done

# try BACKEND GAME MOMENT SIGNAL: sends SIGNAL to the engine 0.3 s after it started ("start"), a
# second after its window showed ("play"; headless 1.5 s after the start), 0.3 s after its box
# showed ("box"), or 0.3 s after the first failed save's box showed ("save").
failures=0 tries=0
try() {
  local backend=$1 game=$2 moment=$3 signal=$4
  local dir=$work/try$tries what="$backend, $game, SIG$signal at the $moment"
  tries=$((tries + 1))
  mkdir -p "$dir"
  # A job started in the background of a script has SIGINT ignored, which the engine keeps: the
  # signals are given their default actions back, as a terminal's foreground program has them.
  TESSEL_BACKEND=$backend XDG_CONFIG_HOME=$dir/config env --default-signal=INT,TERM,HUP \
    "$exe" "$work/$game" >"$dir/run.log" 2>&1 &
  pid=$!
  case $backend/$moment in
    */start) sleep 0.3 ;;
    headless/play) sleep 1.5 ;;
    sdl/play) smoke_windows_up 1 || fail "$what: no window: $(cat "$dir/run.log")"; sleep 1 ;;
    sdl/box) smoke_windows_up 2 || fail "$what: no box: $(cat "$dir/run.log")"; sleep 0.3 ;;
    sdl/save)
      smoke_windows_up 1 || fail "$what: no window: $(cat "$dir/run.log")"
      prlimit --pid "$pid" --fsize=0 || fail "$what: no file-size limit set"
      smoke_windows_up 2 || fail "$what: no box: $(cat "$dir/run.log")"
      sleep 0.3 ;;
  esac
  kill -0 "$pid" 2>/dev/null || fail "$what: the engine ended before the signal: $(cat "$dir/run.log")"
  local sent=$EPOCHREALTIME ended=0 code
  kill "-$signal" "$pid"
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
  if (( ended )); then
    wait "$pid" 2>/dev/null
    code=$?
    local took left
    took=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    left=$(cd "$work/$game" && ls -d rbtmp save/.*.tmp* 2>/dev/null)
    if [[ -n $left ]]; then
      echo "FAIL: $what: left $left"; failures=$((failures + 1))
    elif [[ $code != 0 ]]; then
      echo "FAIL: $what: ended with $code"; tail -n 3 "$dir/run.log"; failures=$((failures + 1))
    else
      echo "ok: $what: ended with 0 within $took s"
    fi
  else
    echo "FAIL: $what: still running 3 s later; killed"
    tail -n 3 "$dir/run.log"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    failures=$((failures + 1))
  fi
  pid=""
}

for signal in TERM INT HUP; do
  try sdl tour play "$signal"
  try sdl box box "$signal"
  try sdl saves save "$signal"
  try headless box play "$signal"
done
try headless loop play TERM
try headless scroll play TERM
try sdl tour start HUP
try headless tour start HUP
(( failures == 0 )) || fail "$failures of $tries tries did not end the engine as they should"
echo "the engine ended in order on every signal in all $tries tries"
