#!/usr/bin/env bash
# The X servers of the scripts and the tests. Xvfb chooses a free display itself (-displayfd): no
# number is guessed from lock files, so a server that another program starts or kills beside ours
# cannot take our display or hand us its own. It does not reset when its last client leaves: a
# client connecting at that moment would be dropped with the reset and find no display.
#
# Run: scripts/xserver.sh COMMAND [ARG...] runs the command with DISPLAY on a server of its own,
# then ends the server and waits for its end; the status is the command's.
# Sourced: xserver_start, xserver_stop and with_xserver below.

# Starts a server (1024x768, 24 bits, no TCP), exports DISPLAY and sets xserver_pid; fails, showing
# the server's output, when it has not started within ten seconds.
xserver_start() {
  xserver_dir=$(mktemp -d "${TMPDIR:-/tmp}/tessel-xserver.XXXXXX") || return 1
  mkfifo "$xserver_dir/display" || return 1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$xserver_dir/display" \
    >"$xserver_dir/log" 2>&1 &
  xserver_pid=$!
  # The server writes its display's number once it takes connections; at its end the read sees none.
  local number=""
  read -r -t 10 number <"$xserver_dir/display" || true
  if [[ ! $number =~ ^[0-9]+$ ]]; then
    echo "error: Xvfb did not start: $(cat "$xserver_dir/log")" >&2
    xserver_stop
    return 1
  fi
  export DISPLAY=:$number
}

# Ends the server started last (with SIGTERM, or the signal named) and waits until it has ended.
xserver_stop() {
  if [[ -n ${xserver_pid:-} ]]; then
    kill "-${1:-TERM}" "$xserver_pid" 2>/dev/null
    wait "$xserver_pid" 2>/dev/null
  fi
  [[ -n ${xserver_dir:-} ]] && rm -rf "$xserver_dir"
  xserver_pid="" xserver_dir=""
  return 0
}

# Runs the command on a server of its own; the status is the command's.
with_xserver() {
  xserver_start || return 1
  local status=0
  "$@" || status=$?
  xserver_stop
  return "$status"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -u
  (($#)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
  # The server ends with this script, however it ends.
  trap xserver_stop EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  with_xserver "$@"
fi
