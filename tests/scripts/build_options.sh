#!/usr/bin/env bash
# scripts/build.sh on a tree that another script configured without benchmarks still configures
# them when the caller does not say otherwise; `executables` fails on a folder that has none.
set -uo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work/bin" "$work/tree"
fail() { echo "FAIL: $*"; exit 1; }

# A cmake that configures for real but skips the build, so the test takes seconds.
real_cmake=$(command -v cmake)
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
[[ \$1 == --build ]] && exit 0
exec "$real_cmake" "\$@"
STUB
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH"

cached() { sed -n "s/^$1:[A-Z]*=//p" "$work/tree/CMakeCache.txt"; }

"$src/scripts/build.sh" "$work/tree" -DTESSEL_BENCH=OFF >/dev/null || fail "first configure"
[[ $(cached TESSEL_BENCH) == OFF ]] || fail "the caller's option did not apply"
"$src/scripts/build.sh" "$work/tree" -DTESSEL_WERROR=ON >/dev/null || fail "second configure"
[[ $(cached TESSEL_BENCH) == ON ]] || fail "benchmarks stay off from the earlier configure"
[[ $(cached TESSEL_WERROR) == ON ]] || fail "the caller's option did not apply"

source "$src/scripts/lib.sh"
mkdir -p "$work/progs"
out=$(executables "$work/progs" 'bench_*' 2>&1) && fail "an empty folder passed: $out"
grep -q "no bench_\* programs in" <<<"$out" || fail "no message for an empty folder: $out"
out=$(executables "$work/missing" 'bench_*' 2>&1) && fail "a missing folder passed: $out"
grep -q "does not exist" <<<"$out" || fail "no message for a missing folder: $out"
printf '#!/bin/sh\n' >"$work/progs/bench_b"; printf '#!/bin/sh\n' >"$work/progs/bench_a"
touch "$work/progs/bench_not_executable"
chmod +x "$work/progs/bench_a" "$work/progs/bench_b"
out=$(executables "$work/progs" 'bench_*') || fail "two programs not found"
[[ $out == "$work/progs/bench_a"$'\n'"$work/progs/bench_b" ]] || fail "wrong list: $out"
echo ok
