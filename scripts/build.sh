#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...] [--target TARGET...]
# (every target when none is named).
# Every option of the project is passed each time (defaults first, the caller's after them), so a
# tree configured earlier with other options, by another script, builds what this caller asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
options=() targets=()
while (($#)); do
  if [[ $1 == --target ]]; then shift; targets=(--target "$@"); break; fi
  options+=("$1"); shift
done
defaults=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_TESTS=ON -DTESSEL_BENCH=ON -DTESSEL_WERROR=OFF
          -DTESSEL_SANITIZE=OFF -DTESSEL_TSAN=OFF -DTESSEL_FUZZ=OFF)
cmake -S . -B "$dir" "${defaults[@]}" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
