#!/usr/bin/env bash
# Builds and runs every benchmark; each compares our code with a reference in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release
for b in $(find build/release/bench -type f -executable -name 'bench_*' | sort); do
  echo "== $(basename "$b")"
  "$b" "$@"
done
