#!/usr/bin/env bash
# Without a display server the program reports that it cannot open its display and exits,
# instead of running in a window nobody can see.
set -uo pipefail
exe=$1 cfgtool=$2
game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
"$cfgtool" "$game/aecfg" || exit 1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$game" timeout -s KILL 20 "$exe" "$game" 2>&1)
rc=$?
[[ $rc -eq 1 ]] || { echo "exit code $rc, expected 1"; echo "$out"; exit 1; }
grep -q 'DirectDrawの初期化に失敗しました。' <<<"$out" || { echo "no display message:"; echo "$out"; exit 1; }
echo "ok: $out"
