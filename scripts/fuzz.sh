#!/usr/bin/env bash
# A long fuzzing campaign of every target: scripts/fuzz.sh SECONDS [TARGET...]
#
# Builds the libFuzzer tree build/fuzz (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# when it is missing or out of date, then runs every fuzz target (or the ones named) for SECONDS,
# TESSEL_FUZZ_JOBS of them at a time (default: half the cores). Each starts from a copy of its seed
# corpus fuzz/corpus/NAME in out/fuzz/NAME/corpus, so the committed corpus is never modified; the
# inputs a run adds stay there, to be merged on purpose:
#   build/fuzz/fuzz/.../NAME -merge=1 fuzz/corpus/NAME out/fuzz/NAME/corpus
# A crash, leak, timeout or out-of-memory leaves its input and log in out/fuzz/NAME/.
# Prints the executions per second of each target; exits non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1; shift
jobs=${TESSEL_FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}

mkdir -p out/fuzz
echo "building build/fuzz (log: out/fuzz/build.log)"
scripts/build.sh build/fuzz -DTESSEL_FUZZ=ON -DTESSEL_BENCH=OFF -DTESSEL_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >out/fuzz/build.log 2>&1 \
  || { tail -n 40 out/fuzz/build.log; exit 1; }
fuzzers=$(executables build/fuzz/fuzz 'fuzz_*')
if [[ $# -gt 0 ]]; then
  chosen=""
  for name in "$@"; do
    f=$(grep "/$name\$" <<<"$fuzzers") || { echo "error: no fuzz target $name" >&2; exit 2; }
    chosen+="$f"$'\n'
  done
  fuzzers=$chosen
fi

# One target: its own folder under out/fuzz, its log there and its result in "status".
run_one() {  # executable
  local f=$1 name work
  name=$(basename "$f")
  work=out/fuzz/$name
  rm -rf "$work"
  mkdir -p "$work/corpus"
  [[ -d fuzz/corpus/$name ]] && cp -r "fuzz/corpus/$name"/. "$work/corpus"/
  local rc=0
  (cd "$work" && "$OLDPWD/$f" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
     -print_final_stats=1 corpus >log 2>&1) || rc=$?
  echo "$rc" >"$work/status"
}

echo "fuzzing for ${seconds}s each, $jobs at a time (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
running=0
for f in $fuzzers; do
  if (( running >= jobs )); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$f" &
  running=$((running + 1))
done
wait || true

failed=0
printf '%-24s %10s %12s  %s\n' target exec/s executions result
for f in $fuzzers; do
  name=$(basename "$f")
  work=out/fuzz/$name
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n1)
  result=ok
  if [[ $(cat "$work/status" 2>/dev/null || echo 1) != 0 ]]; then
    result="FAILED (see $work/log)"
    failed=1
  fi
  printf '%-24s %10s %12s  %s\n' "$name" "${rate:-?}" "${runs:-?}" "$result"
done
echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
for f in $fuzzers; do
  work=out/fuzz/$(basename "$f")
  if [[ $(cat "$work/status" 2>/dev/null || echo 1) != 0 ]]; then
    echo "== $work/log (end)"
    tail -n 60 "$work/log"
  fi
done
exit $failed
