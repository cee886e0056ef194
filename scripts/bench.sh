#!/usr/bin/env bash
# Builds and runs every benchmark; each compares our code with a reference in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
scripts/setup.sh
scripts/build.sh build/release -DTESSEL_BENCH=ON
benches=$(executables build/release/bench 'bench_*')
for b in $benches; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
echo "== start-up (first frame and memory, beside a bare SDL program)"
bench/startup/startup.sh build/release
