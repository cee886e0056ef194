#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the plain build, the build
# with AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer,
# the SDL smoke tests under Xvfb, short fuzzing runs and a quick pass of every benchmark.
# At its end (passed or not) it prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

# phase NAME: the steps from here on are timed as NAME, until the next phase.
phase_times="" phase_name="" phase_start=$SECONDS
phase() {
  if [[ -n $phase_name ]]; then
    phase_times+=$(printf '%6ss  %s' $((SECONDS - phase_start)) "$phase_name")$'\n'
  fi
  phase_name=$1 phase_start=$SECONDS
}
print_phase_times() {
  local status=$?
  phase ""
  printf '== time per phase\n%s%6ss  in all\n' "$phase_times" "$SECONDS"
  return $status
}
trap print_phase_times EXIT

phase "setup"
scripts/setup.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A ctest run that selects no test fails instead of passing.
ctest_args="--output-on-failure --no-tests=error"

echo "== plain build"
phase "plain build"
scripts/build.sh build/release -DTESSEL_WERROR=ON -DTESSEL_TESTS=ON -DTESSEL_BENCH=ON
# Every ctest run below has an X server of its own (scripts/xserver.sh). Smoke tests look for their
# windows on one X display, so they run one after another.
phase "plain tests"
scripts/xserver.sh bash -c "cd build/release && ctest $ctest_args -j$jobs -LE smoke"
phase "plain smoke tests"
scripts/xserver.sh bash -c "cd build/release && ctest $ctest_args -L smoke"

echo "== sanitizer build"
phase "sanitizer build"
scripts/build.sh build/asan -DTESSEL_SANITIZE=ON -DTESSEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
phase "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/xserver.sh bash -c "cd build/asan && ctest $ctest_args -j$jobs -LE smoke"

# ThreadSanitizer on the programs that run threads: timers and events, audio, movies, and the
# engine's own (the event-wait thread among them).
echo "== thread sanitizer build (the threaded tests)"
phase "thread sanitizer build"
tsan_programs=(test_platform_msg test_platform_audio test_platform_video test_host)
scripts/build.sh build/tsan -DTESSEL_TSAN=ON -DTESSEL_BENCH=OFF --target "${tsan_programs[@]}"
phase "thread sanitizer tests"
tsan_only="^($(IFS='|'; echo "${tsan_programs[*]}"))(\\.|\$)"
TSAN_OPTIONS=second_deadlock_stack=1 \
  scripts/xserver.sh bash -c "cd build/tsan && ctest $ctest_args -j$jobs -R '$tsan_only'"

phase "fuzzing"
echo "== fuzzing"
# Every target for a few seconds from its seed corpus, several at a time (scripts/fuzz.sh).
scripts/fuzz.sh "${TESSEL_FUZZ_SECONDS:-10}"

phase "benchmarks"
echo "== benchmarks (one quick pass; scripts/bench.sh gives the real figures)"
benches=$(executables build/release/bench 'bench_*')
for b in $benches; do
  "$b" --benchmark_min_time=0.001 >/dev/null
done
bench/startup/startup.sh build/release 1 >/dev/null

echo "== all tests passed"
