#!/usr/bin/env bash
# Without a display server, or with DISPLAY naming one that does not answer (SDL would fall back
# to a driver that shows nothing), the program reports that it cannot open its display and exits,
# instead of running in a window nobody can see.
set -uo pipefail
exe=$1 cfgtool=$2
game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
"$cfgtool" build "$game/aecfg" || exit 1
for display in none :987; do
  if [[ $display == none ]]; then set_display=(-u DISPLAY); else set_display=(DISPLAY=$display); fi
  out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${set_display[@]}" XDG_RUNTIME_DIR="$game" \
        timeout -s KILL 20 "$exe" "$game" 2>&1)
  rc=$?
  [[ $rc -eq 1 ]] || { echo "DISPLAY $display: exit code $rc, expected 1"; echo "$out"; exit 1; }
  grep -q 'DirectDrawの初期化に失敗しました。' <<<"$out" || { echo "DISPLAY $display: no display message:"; echo "$out"; exit 1; }
  echo "ok (DISPLAY $display): $out"
done
