#!/usr/bin/env bash
# The engine ends with its display: for each try an X server of its own is started, the real
# engine plays on it (the sample game, or the sample game with a box up at once) and the server is
# killed at one moment of the run: during start-up, while the game plays, while the box is up.
# Every time the engine must end within five seconds with status 1, leaving neither its backlog
# nor a save's temporary file; one that lives on is killed and fails the test.
# Usage: display_lost.sh TESSEL SAMPLE_GAME ACDASM BOX_SCRIPT WORKDIR
set -u
source "$(dirname "$0")/../support/smoke_common.sh"
exe=$1 sample=$2 acdasm=$3 box_script=$4 work=$5
smoke_require Xvfb xdotool
rm -rf "$work" && mkdir -p "$work"
pid=""
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; xserver_stop KILL' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$sample"/. "$work/tour"/ || fail "no sample game at $sample"
mkdir -p "$work/box"
cp -r "$sample"/. "$work/box"/
"$acdasm" build "$box_script" "$work/box/script/01" >/dev/null || fail "the box script did not assemble"

# try GAME MOMENT SECONDS SIGNAL: kills the server with SIGNAL that many seconds after the engine
# started ("start"), after its window showed ("play") or after its box showed ("box").
failures=0 tries=0
try() {
  local game=$1 moment=$2 delay=$3 signal=$4
  local dir=$work/try$tries
  tries=$((tries + 1))
  mkdir -p "$dir/run"
  xserver_start || fail "no X server"
  XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config SDL_AUDIODRIVER=dummy \
    "$exe" "$work/$game" >"$dir/run.log" 2>&1 &
  pid=$!
  case $moment in
    play) smoke_windows_up 1 || fail "$game: no window: $(cat "$dir/run.log")" ;;
    box) smoke_windows_up 2 || fail "$game: no box: $(cat "$dir/run.log")" ;;
  esac
  sleep "$delay"
  kill -0 "$pid" 2>/dev/null || fail "$game: the engine ended before the display: $(cat "$dir/run.log")"
  xserver_stop "$signal"
  local ended=0 code
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
  local what="$game, SIG$signal to the server $delay s after the $moment"
  if (( ended )); then
    wait "$pid" 2>/dev/null
    code=$?
    # The files that live only while the game runs go with it: the backlog, a save being written.
    local left
    left=$(cd "$work/$game" && ls -d rbtmp save/.*.tmp* 2>/dev/null)
    if [[ -n $left ]]; then
      echo "FAIL: $what: left $left"; failures=$((failures + 1))
    elif [[ $code == 1 ]]; then
      echo "ok: $what: ended with 1"
    else
      echo "FAIL: $what: ended with $code"; tail -n 3 "$dir/run.log"; failures=$((failures + 1))
    fi
  else
    echo "FAIL: $what: still running 5 s later ($(ps -o %cpu= -p "$pid" | tr -d ' ')% of a core); killed"
    tail -n 3 "$dir/run.log"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    failures=$((failures + 1))
  fi
  pid=""
}

for delay in 0.05 0.15 0.3 0.5 0.8; do try tour start "$delay" KILL; done
for delay in 0.2 1 2 3; do try tour play "$delay" TERM; done
for delay in 0.5 1.5; do try tour play "$delay" KILL; done
try box box 0.3 KILL
try box box 0.3 TERM
(( failures == 0 )) || fail "$failures of $tries tries did not end the engine as they should"
echo "the engine ended with its display in all $tries tries"
