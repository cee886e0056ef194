#!/usr/bin/env bash
# Every tool treats its files alike. An input is a regular file: a FIFO, a folder, a link to a
# device, a missing file or one larger than the tool takes is refused at once, by name, with
# status 1, and a folder's entries are held to the same rule (never skipped). An output is written
# beside its place and renamed over it: a FIFO, a symbolic link (to a file, to a device or
# dangling) in its place is refused and left as it is, a failed write keeps the previous file and
# says which file and why, and no temporary file stays behind. Numbers out of range are refused.
# Each table below has one row per tool and command; each case runs over every row.
#
#   tool_files.sh NAME=PROGRAM...   (arctool acdasm gpstool cmptool maptool asqtool cfgtool
#                                    savetool soundtool samplegen)
set -uo pipefail
declare -A tool
for arg in "$@"; do tool[${arg%%=*}]=${arg#*=}; done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a row: its words, with {I} the input, {O} the output and {D} the output's folder.
# Status in $rc, standard output in $dir/out, standard error in $dir/err.
run() {  # input output row [prefix command...]
  local in=$1 out=$2 row=$3; shift 3
  local words=() word
  for word in $row; do
    word=${word//\{I\}/$in}; word=${word//\{O\}/$out}; word=${word//\{D\}/$(dirname "$out")}
    words+=("$word")
  done
  words[0]=${tool[${words[0]}]}
  # Standard error through a pipe: a prefix may forbid writing any regular file.
  "$@" timeout 20 "${words[@]}" 2>&1 >"$dir/out" | cat >"$dir/err"
  rc=${PIPESTATUS[0]}
  if ((rc == 124)); then fail "$row waited ($in, $out)"; fi
}

# The valid inputs every row can start from.
ok=$dir/ok
mkdir -p "$ok/files" "$ok/scripts"
base64 -d >"$ok/pic.png" <<<"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC"
printf '0 1\n' >"$ok/table.txt"
printf '. #\n# E\n' >"$ok/grid.txt"
printf 'let "A" 1\n' >"$ok/a.txt"
cp "$ok/a.txt" "$ok/scripts/autorun.txt"
printf 'frame 0 0 1 1 0 0 1\n' >"$ok/anim.txt"
printf 'x' >"$ok/files/a.bin"
printf 'RIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x10\x00\x00\x00' >"$ok/a.wav"
printf '\x80%.0s' {1..16} >>"$ok/a.wav"
"${tool[gpstool]}" encode "$ok/pic.png" "$ok/pic.gps" >/dev/null &&
  "${tool[acdasm]}" asm "$ok/a.txt" "$ok/a.acd" &&
  "${tool[arctool]}" pack "$ok/files" "$ok/files.arc" &&
  "${tool[cfgtool]}" build "$ok/aecfg" --scenes 2 || { echo "the fixtures could not be made"; exit 1; }
printf 'not a save' >"$ok/0.sav"

# Rows that read one input, {I}.
input_rows=(
  "gpstool encode {I} {O}"
  "gpstool decode {I} {O}"
  "cmptool build {I} $ok/table.txt {O}"
  "cmptool build $ok/pic.png {I} {O}"
  "cmptool dump {I}"
  "maptool build {I} {O}"
  "maptool dump {I}"
  "arctool list {I}"
  "arctool extract {I} {D}"
  "acdasm asm {I} {O}"
  "acdasm dis {I}"
  "asqtool build sheet {I} {O}"
  "asqtool dump {I}"
  "cfgtool dump {I}"
  "savetool dump {I}"
  "soundtool info {I}"
  "soundtool decode {I} {O}"
  "soundtool info {I} a.wav"
)
# Rows that read every file of a folder {I}; the case's file is put into it as "a.txt".
folder_rows=(
  "arctool pack {I} {O}"
  "acdasm build {I} {O}"
)
# Rows that write one output, {O}, from valid inputs.
output_rows=(
  "gpstool encode $ok/pic.png {O}"
  "gpstool decode $ok/pic.gps {O}"
  "cmptool build $ok/pic.png $ok/table.txt {O}"
  "maptool build $ok/grid.txt {O}"
  "arctool pack $ok/files {O}"
  "arctool extract $ok/files.arc {D}"
  "acdasm asm $ok/a.txt {O}"
  "acdasm dis $ok/a.acd {O}"
  "acdasm build $ok/scripts {O}"
  "asqtool build sheet $ok/anim.txt {O}"
  "cfgtool build {O}"
  "soundtool decode $ok/a.wav {O}"
)

# An input case: makes what stands at $1.
make_input() {  # path case
  case $2 in
    fifo) mkfifo "$1" ;;
    folder) mkdir "$1" ;;
    device) ln -s /dev/zero "$1" ;;
    missing) ln -s "$dir/nowhere" "$1" ;;
    huge) truncate -s 5G "$1" ;;
  esac
}

# Runs a row on a case's input in the fresh folder $w: it must refuse it by name and write nothing.
# A huge input is given under a memory limit (where the build allows one): it is refused unread.
expect_input_refused() {  # row input named what
  local prefix=()
  [[ $4 == *huge* && -n ${TESSEL_TOOL_MEMORY_KB:-} ]] && prefix=(bash -c "ulimit -v $TESSEL_TOOL_MEMORY_KB; exec \"\$@\"" -)
  run "$2" "$w/o/a.bin" "$1" "${prefix[@]}"
  ((rc == 1)) || fail "$1 $4: status $rc"
  grep -qF "$3" "$dir/err" || fail "$1 $4 names no file: $(cat "$dir/err")"
  [[ -z $(ls -A "$w/o") ]] || fail "$1 $4 wrote $(ls -A "$w/o")"
}

n=0
for c in fifo folder device missing huge; do
  for row in "${input_rows[@]}"; do
    w=$dir/in$((n += 1)); mkdir "$w" "$w/o"
    make_input "$w/in" "$c"
    expect_input_refused "$row" "$w/in" "$w/in" "on a $c input"
  done
  for row in "${folder_rows[@]}"; do
    w=$dir/in$((n += 1)); mkdir -p "$w/in" "$w/o"
    printf 'let "A" 1\n' >"$w/in/autorun.txt"
    make_input "$w/in/a.txt" "$c"
    expect_input_refused "$row" "$w/in" "$w/in/a.txt" "with a $c in the folder"
  done
done

# The output cases: what stands in the output's place before the run, and what must be seen after.
echo keep >"$dir/kept"
for c in fifo link device dangling no-space no-folder replaced; do
  for row in "${output_rows[@]}"; do
    # A folder to extract into is made when missing.
    [[ $c == no-folder && $row == *"{D}"* ]] && continue
    w=$dir/out$((n += 1)); mkdir "$w"
    o=$w/a.bin prefix=()
    case $c in
      fifo) mkfifo "$o" ;;
      link) ln -s "$dir/kept" "$o" ;;
      device) ln -s /dev/zero "$o" ;;
      dangling) ln -s "$w/target" "$o" ;;
      no-space) echo previous >"$o"; prefix=(bash -c 'ulimit -f 0; trap "" XFSZ; exec "$@"' -) ;;
      no-folder) o=$w/missing/a.bin ;;
      replaced) echo previous >"$o"; chmod 640 "$o" ;;
    esac
    run "$ok/unused" "$o" "$row" "${prefix[@]}"
    case $c in
      fifo) expected="not a regular file" ;;
      link | device | dangling) expected="a symbolic link stands in its place" ;;
      no-space) expected="File too large" ;;
      no-folder) expected="No such file or directory" ;;
      replaced) expected="" ;;
    esac
    if [[ -z $expected ]]; then
      ((rc == 0)) || fail "$row over a file: status $rc: $(cat "$dir/err")"
      ! grep -qx previous "$o" || fail "$row over a file left it as it was"
      [[ $(stat -c %a "$o") == 640 ]] || fail "$row over a file changed its permissions to $(stat -c %a "$o")"
    else
      ((rc == 1)) || fail "$row onto a $c: status $rc"
      grep -qF "cannot write $o: $expected" "$dir/err" || fail "$row onto a $c: $(cat "$dir/err")"
    fi
    case $c in
      fifo) [[ -p $o ]] || fail "$row replaced the FIFO" ;;
      link | device | dangling) [[ -L $o ]] || fail "$row replaced the link" ;;
      no-space) [[ $(<"$o") == previous ]] || fail "$row lost the previous file" ;;
    esac
    [[ $(cat "$dir/kept") == keep ]] || fail "$row wrote through a link"
    [[ ! -e $w/target ]] || fail "$row wrote through a dangling link"
    left=$(ls -A "$w" | grep -v '^a.bin$')
    [[ -z $left ]] || fail "$row onto a $c left $left"
  done
done

# Commands refused as a whole: status 2, nothing written, the named file untouched.
cp "$ok/aecfg" "$dir/aecfg"
refused_rows=(
  "gpstool encode --origin 99999999999,1 $ok/pic.png {O}"
  "gpstool encode --origin 1,2x $ok/pic.png {O}"
  "gpstool encode --bits 24x $ok/pic.png {O}"
  "cfgtool build {O} --scenes 21"
  "cfgtool build {O} --cd 2"
  "cfgtool build {O} --width 99999999999"
  "savetool dump $ok/0.sav --scenes 1x"
  "cfgtool $dir/aecfg"
  "cfgtool $dir/aecfg --scenes 3"
)
for row in "${refused_rows[@]}"; do
  w=$dir/r$((n += 1)); mkdir "$w"
  run "$ok/unused" "$w/a.bin" "$row"
  ((rc == 2)) || fail "$row: status $rc"
  [[ -z $(ls -A "$w") ]] || fail "$row wrote $(ls -A "$w")"
done
cmp -s "$ok/aecfg" "$dir/aecfg" || fail "cfgtool rewrote a settings file it was only given"

# What the settings file holds, and why the engine would refuse one; refusals go to standard error.
run "$dir/aecfg" "" "cfgtool dump {I}"
((rc == 0)) && grep -qx "virtual VRAMs 2" "$dir/out" || fail "cfgtool dump: status $rc: $(cat "$dir/out" "$dir/err")"
printf 'cfx' | dd of="$dir/aecfg" conv=notrunc status=none
run "$dir/aecfg" "" "cfgtool dump {I}"
((rc == 1)) && grep -qF "$dir/aecfg: the engine refuses it: it does not begin with \"cfg\"" "$dir/err" ||
  fail "cfgtool dump of a wrong magic: status $rc: $(cat "$dir/err")"
run "$ok/0.sav" "" "savetool dump {I}"
((rc == 1)) && ! grep -q refused "$dir/out" && grep -qF "$ok/0.sav: refused: " "$dir/err" ||
  fail "savetool's refusal: status $rc, out: $(cat "$dir/out"), err: $(cat "$dir/err")"

# The sample generator looks at its folders before it makes anything.
mkdir "$dir/data"
run "$dir/data" "" "samplegen {I} $dir/missing"
((rc == 1)) && grep -qF "$dir/missing" "$dir/err" || fail "samplegen into a missing folder: status $rc: $(cat "$dir/err")"
[[ -z $(ls -A "$dir/data") ]] || fail "samplegen wrote $(ls -A "$dir/data") before it found the folder missing"

((failures == 0)) || { echo "$failures failures"; exit 1; }
echo "every tool reads and writes its files alike"
