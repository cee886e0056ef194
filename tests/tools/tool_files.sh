#!/usr/bin/env bash
# Every tool treats its files alike. An input is a regular file: a FIFO, a folder, a link to a
# device, a missing file or one larger than the tool takes is refused at once, by name, with
# status 1, and a folder's entries are held to the same rule (never skipped). An output is written
# beside its place and renamed over it: a FIFO, a symbolic link (to a file, to a device or
# dangling) in its place is refused and left as it is, a failed write keeps the previous file and
# says which file and why, and no temporary file stays behind. Numbers out of range are refused.
# An output that is one of the command's inputs is refused before anything is written; an input is
# read to its end whatever size it reports; running out of memory and an unwritable standard
# output are errors naming their cause; a replaced file keeps its owner; a signal leaves no
# temporary file. A path is opened as given; a name stored for the engine is one it can find; a
# refusal starts with the tool's name, and a wrong command line exits 2.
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
# Every line a row's tool writes to standard error starts with its name.
expect_tool_named() {  # row what
  if grep -v "^tessel-${1%% *}: " "$dir/err" | grep -q .; then fail "$1 $2 says it without its name: $(cat "$dir/err")"; fi
}

# Runs a row: its words, with {I} the input, {O} the output and {D} the output's folder.
# Status in $rc, standard output in $dir/out (or $stdout_to), standard error in $dir/err.
run() {  # input output row [prefix command...]
  local in=$1 out=$2 row=$3; shift 3
  local words=() word
  for word in $row; do
    word=${word//\{I\}/$in}; word=${word//\{O\}/$out}; word=${word//\{D\}/${out:+$(dirname "$out")}}
    words+=("$word")
  done
  words[0]=${tool[${words[0]}]}
  # Standard error through a pipe: a prefix may forbid writing any regular file.
  "$@" timeout 20 "${words[@]}" 2>&1 >"${stdout_to:-$dir/out}" | cat >"$dir/err"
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
mkdir "$ok/sounds" && cp "$ok/a.wav" "$ok/sounds/a.wav"
"${tool[arctool]}" pack "$ok/sounds" "$ok/sounds.arc" &&
  "${tool[cmptool]}" build "$ok/pic.png" "$ok/table.txt" "$ok/a.cmp" &&
  "${tool[maptool]}" build "$ok/grid.txt" "$ok/a.mmp" &&
  "${tool[asqtool]}" build sheet "$ok/anim.txt" "$ok/a.asq" >/dev/null || { echo "the fixtures could not be made"; exit 1; }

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
  "cfgtool set {I} --cd 1"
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
    gib) truncate -s 1G "$1" ;;
    bomb) ln -s "$bomb" "$1" ;;
  esac
}

# A number as the four bytes of a little-endian 32-bit field, in printf's escapes (archives made by hand).
le32() { printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

# Under a small memory limit (where the build allows one), a tool that runs out of memory says so
# by name: on a 1 GiB input (no larger than the tools take) and on an archive of 17 MB whose
# directory unpacks to four million empty records (each 17-byte unit of it is a flag byte and 8
# pairs of 18 zeros from the ring's pre-fill), more than the limit leaves room for.
small_cases=()
if [[ -n ${TESSEL_TOOL_SMALL_MEMORY_KB:-} ]]; then
  small_cases=(gib bomb)
  bomb=$dir/bomb.arc
  printf '\x00\x00\x0f\x00\x0f\x00\x0f\x00\x0f\x00\x0f\x00\x0f\x00\x0f\x00\x0f' >"$dir/unit"
  for i in {1..20}; do cat "$dir/unit" "$dir/unit" >"$dir/units" && mv "$dir/units" "$dir/unit"; done
  packed=$(stat -c %s "$dir/unit")
  count=$((packed / 17 * 144 / 38))
  { printf 'arc\0\0\0\0\0'; printf "$(le32 $count)$(le32 0)$(le32 "$packed")$(le32 $((count * 38)))"; cat "$dir/unit"; } >"$bomb"
  rm "$dir/unit"
fi

# Runs a row on a case's input in the fresh folder $w: it must refuse it by name and write nothing.
# A huge input is given under a memory limit (where the build allows one): it is refused unread.
expect_input_refused() {  # row input named what
  local prefix=()
  [[ $4 == *huge* && -n ${TESSEL_TOOL_MEMORY_KB:-} ]] && prefix=(bash -c "ulimit -v $TESSEL_TOOL_MEMORY_KB; exec \"\$@\"" -)
  [[ $4 == *" gib "* || $4 == *" bomb "* ]] && prefix=(bash -c "ulimit -v $TESSEL_TOOL_SMALL_MEMORY_KB; exec \"\$@\"" -)
  run "$2" "$w/o/a.bin" "$1" "${prefix[@]}"
  ((rc == 1)) || fail "$1 $4: status $rc"
  grep -qF "$3" "$dir/err" || fail "$1 $4 names no file: $(cat "$dir/err")"
  expect_tool_named "$1" "$4"
  [[ -z $(ls -A "$w/o") ]] || fail "$1 $4 wrote $(ls -A "$w/o")"
  # A file read whole that does not fit is one that cannot be read; an archive is read only as far
  # as its header, unless its directory holds more than fits.
  local archive=0
  [[ $1 == arctool* || $1 == *" a.wav" ]] && archive=1
  if [[ $4 == *" gib "* && archive -eq 0 ]]; then
    grep -qF "cannot read $3: out of memory" "$dir/err" || fail "$1 $4: $(cat "$dir/err")"
  elif [[ $4 == *" bomb "* && archive -eq 1 ]]; then
    grep -qF "out of memory" "$dir/err" || fail "$1 $4 does not say it ran out of memory: $(cat "$dir/err")"
  fi
}

n=0
for c in fifo folder device missing huge "${small_cases[@]}"; do
  for row in "${input_rows[@]}"; do
    # The archive bomb is for the rows that read an archive's directory; a click map, say, takes
    # it as a map without a picture.
    [[ $c == bomb && $row != arctool* && $row != *" a.wav" ]] && continue
    w=$dir/in$((n += 1)); mkdir "$w" "$w/o"
    make_input "$w/in" "$c"
    expect_input_refused "$row" "$w/in" "$w/in" "on a $c input"
  done
  # An archive among a folder's files is one more file to pack.
  [[ $c == bomb ]] && continue
  for row in "${folder_rows[@]}"; do
    w=$dir/in$((n += 1)); mkdir -p "$w/in" "$w/o"
    printf 'let "A" 1\n' >"$w/in/autorun.txt"
    make_input "$w/in/a.txt" "$c"
    expect_input_refused "$row" "$w/in" "$w/in/a.txt" "with a $c in the folder"
  done
done

# The output cases: what stands in the output's place before the run, and what must be seen after.
# A file of another user keeps its owner when root replaces it, and its group when a user of that
# group does (who cannot give it its owner); one the user may not write is
# refused (root may write any), and so is one the user may write in a folder where they may make
# no file, or in a sticky folder when it is another user's, saying that the folder is the cause; a
# hard link's other name keeps the old file; a name as long as the file system takes is written.
echo keep >"$dir/kept"
output_cases=(fifo link device dangling no-space no-folder replaced linked long-name)
if ((EUID != 0)); then
  echo "not run as root: the cases of files of other users are skipped"
elif ! setpriv --reuid=1234 --regid=1234 --clear-groups true 2>/dev/null; then
  echo "setpriv cannot run as another user: a file the user may not write is not tried"
  output_cases+=(owned)
else
  output_cases+=(owned group protected locked-folder sticky-folder)
  chmod 755 "$dir"
fi
long=$(printf 'n%.0s' {1..250})
for c in "${output_cases[@]}"; do
  for row in "${output_rows[@]}"; do
    # A folder to extract into is made when missing; its files are named by the archive.
    [[ ($c == no-folder || $c == long-name) && $row == *"{D}"* ]] && continue
    w=$dir/out$((n += 1)); mkdir "$w"
    o=$w/a.bin prefix=() other=$dir/other$n
    case $c in
      fifo) mkfifo "$o" ;;
      link) ln -s "$dir/kept" "$o" ;;
      device) ln -s /dev/zero "$o" ;;
      dangling) ln -s "$w/target" "$o" ;;
      no-space) echo previous >"$o"; prefix=(bash -c 'ulimit -f 0; exec "$@"' -) ;;
      no-folder) o=$w/missing/a.bin ;;
      replaced) echo previous >"$o"; chmod 640 "$o" ;;
      linked) echo previous >"$other"; ln "$other" "$o" ;;
      long-name) o=$w/$long ;;
      owned) echo previous >"$o"; chown 1234:1234 "$o" ;;
      protected)
        echo previous >"$o"; chmod 444 "$o"; chown -R 1234:1234 "$w"
        prefix=(setpriv --reuid=1234 --regid=1234 --clear-groups) ;;
      group)
        echo previous >"$o"; chown 1235:1236 "$o"; chmod 664 "$o"; chown 1234 "$w"
        prefix=(setpriv --reuid=1234 --regid=1234 --groups=1236) ;;
      locked-folder | sticky-folder)
        echo previous >"$o"; chmod 666 "$o"
        [[ $c == sticky-folder ]] && chmod 1777 "$w"
        prefix=(setpriv --reuid=1234 --regid=1234 --clear-groups) ;;
    esac
    run "$ok/unused" "$o" "$row" "${prefix[@]}"
    case $c in
      fifo) expected="not a regular file" ;;
      link | device | dangling) expected="a symbolic link stands in its place" ;;
      no-space) expected="File too large" ;;
      no-folder) expected="No such file or directory" ;;
      protected) expected="Permission denied" ;;
      locked-folder) expected="Permission denied: no file can be made in its folder $w " ;;
      sticky-folder) expected="Operation not permitted: its folder $w is sticky and the file is another user's" ;;
      *) expected="" ;;
    esac
    if [[ -z $expected ]]; then
      ((rc == 0)) || fail "$row over a $c file: status $rc: $(cat "$dir/err")"
      [[ -f $o ]] && ! grep -qx previous "$o" || fail "$row over a $c file left it as it was"
      case $c in
        replaced) [[ $(stat -c %a "$o") == 640 ]] || fail "$row over a file changed its permissions to $(stat -c %a "$o")" ;;
        linked) [[ $(<"$other") == previous ]] || fail "$row wrote through a hard link" ;;
        owned) [[ $(stat -c %u:%g "$o") == 1234:1234 ]] || fail "$row gave another user's file to $(stat -c %u:%g "$o")" ;;
        group) [[ $(stat -c %u:%g "$o") == 1234:1236 ]] || fail "$row as a user of the file's group made it $(stat -c %u:%g "$o")" ;;
      esac
    else
      ((rc == 1)) || fail "$row onto a $c: status $rc"
      grep -qF "cannot write $o: $expected" "$dir/err" || fail "$row onto a $c: $(cat "$dir/err")"
      expect_tool_named "$row" "onto a $c"
    fi
    case $c in
      fifo) [[ -p $o ]] || fail "$row replaced the FIFO" ;;
      link | device | dangling) [[ -L $o ]] || fail "$row replaced the link" ;;
      no-space | protected | locked-folder | sticky-folder) [[ $(<"$o") == previous ]] || fail "$row lost the previous file" ;;
    esac
    [[ $(cat "$dir/kept") == keep ]] || fail "$row wrote through a link"
    [[ ! -e $w/target ]] || fail "$row wrote through a dangling link"
    left=$(ls -A "$w" | grep -vxF "${o##*/}")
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
  "cfgtool set $dir/aecfg --scenes 21"
  "cfgtool set $dir/aecfg"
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
((rc == 0)) && grep -qx "scenes 2" "$dir/out" || fail "cfgtool dump: status $rc: $(cat "$dir/out" "$dir/err")"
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
((rc == 1)) && grep -qxF "tessel-samplegen: cannot write $dir/missing: No such file or directory" "$dir/err" ||
  fail "samplegen into a missing folder: status $rc: $(cat "$dir/err")"
[[ -z $(ls -A "$dir/data") ]] || fail "samplegen wrote $(ls -A "$dir/data") before it found the folder missing"

# An output that is the input, by the same name, another name or a link, is refused before anything
# is written, naming both. Each row's {I} is a copy of the valid input named first.
same_rows=(
  "pic.png gpstool encode {I} {O}"
  "pic.gps gpstool decode {I} {O}"
  "pic.png cmptool build {I} $ok/table.txt {O}"
  "table.txt cmptool build $ok/pic.png {I} {O}"
  "grid.txt maptool build {I} {O}"
  "a.txt acdasm asm {I} {O}"
  "a.acd acdasm dis {I} {O}"
  "anim.txt asqtool build sheet {I} {O}"
  "a.wav soundtool decode {I} {O}"
  "sounds.arc soundtool decode {I} a.wav {O}"
)
for c in same-name other-name hard-link symbolic-link; do
  for row in "${same_rows[@]}"; do
    w=$dir/same$((n += 1)); mkdir "$w" "$w/sub"
    i=$w/in fixture=$ok/${row%% *}
    cp "$fixture" "$i"
    case $c in
      same-name) o=$i ;;
      other-name) o=$w/sub/../in ;;
      hard-link) o=$w/o; ln "$i" "$o" ;;
      symbolic-link) o=$w/o; ln -s in "$o" ;;
    esac
    run "$i" "$o" "${row#* }"
    ((rc == 1)) && grep -qF "cannot write $o: it is the input $i" "$dir/err" ||
      fail "${row#* } with the input as output ($c): status $rc: $(cat "$dir/err")"
    cmp -s "$fixture" "$i" || fail "${row#* } wrote over its input ($c)"
    left=$(ls -A "$w" | grep -vx 'in\|sub\|o')
    [[ -z $left ]] || fail "${row#* } with the input as output ($c) left $left"
  done
done
# A folder's own output: pack leaves its archive out of a second run, acdasm build refuses to
# write over one of its sources, and extract refuses an entry that would replace the archive it
# reads (before any entry is written).
w=$dir/own$((n += 1)); mkdir -p "$w/files"
cp "$ok/files/a.bin" "$w/files/"
for pass in 1 2; do
  run "$w/files" "$w/files/out.arc" "arctool pack {I} {O}"
  ((rc == 0)) || fail "arctool pack into its own folder, run $pass: status $rc: $(cat "$dir/err")"
done
run "$w/files/out.arc" "" "arctool list {I}"
[[ $(cut -f1 "$dir/out") == a.bin ]] || fail "arctool pack packed its own archive: $(cat "$dir/out")"
cp -r "$ok/scripts" "$w/scripts"
run "$w/scripts" "$w/scripts/autorun.txt" "acdasm build {I} {O}"
((rc == 1)) && grep -qF "cannot write $w/scripts/autorun.txt: it is the input $w/scripts/autorun.txt" "$dir/err" ||
  fail "acdasm build over its own source: status $rc: $(cat "$dir/err")"
cmp -s "$ok/scripts/autorun.txt" "$w/scripts/autorun.txt" || fail "acdasm build wrote over its source"
mkdir "$w/entries" "$w/dst" && echo inner >"$w/entries/game.arc" && echo other >"$w/entries/b.bin"
"${tool[arctool]}" pack "$w/entries" "$w/dst/game.arc" && cp "$w/dst/game.arc" "$w/game.arc"
run "$w/dst/game.arc" "$w/dst/game.arc" "arctool extract {I} {D}"
((rc == 1)) && grep -qF "cannot write $w/dst/game.arc: it is the input $w/dst/game.arc" "$dir/err" ||
  fail "arctool extract over its own archive: status $rc: $(cat "$dir/err")"
cmp -s "$w/game.arc" "$w/dst/game.arc" || fail "arctool extract replaced the archive it reads"
[[ $(ls -A "$w/dst") == game.arc ]] || fail "arctool extract over its own archive wrote $(ls -A "$w/dst")"

# A regular file that reports size 0 and holds data (as the files of /proc do) reads as a copy of
# its bytes does: the same status, messages and output.
sizeless=/proc/$$/cmdline
for entry in "${input_rows[@]/#/file:}" "${folder_rows[@]/#/folder:}"; do
  row=${entry#*:}
  for copy in "" .copy; do
    w=$dir/sizeless$n$copy; mkdir -p "$w/o"
    i=$w/in
    [[ $entry == folder:* ]] && { mkdir "$i"; i=$i/a.txt; }
    if [[ -z $copy ]]; then ln -s "$sizeless" "$i"; else cp "$sizeless" "$i"; fi
    run "$w/in" "$w/o/a.bin" "$row"
    echo "$rc" >>"$dir/out"
    sed "s|$w|W|g" "$dir/out" "$dir/err" >"$w.seen"
  done
  w=$dir/sizeless$n
  cmp -s "$w.seen" "$w.copy.seen" && diff -r "$w/o" "$w.copy/o" >/dev/null ||
    fail "$row reads a file of size 0 with data unlike its copy: $(diff "$w.seen" "$w.copy.seen")"
  n=$((n + 1))
done

# A command that prints fails when standard output cannot be written, with the cause.
printing_rows=(
  "arctool list $ok/files.arc"
  "acdasm dis $ok/a.acd"
  "cmptool dump $ok/a.cmp"
  "maptool dump $ok/a.mmp"
  "asqtool dump $ok/a.asq"
  "cfgtool dump $ok/aecfg"
  "savetool dump $ok/0.sav"
  "soundtool info $ok/a.wav"
  "soundtool info $ok/sounds.arc a.wav"
  "gpstool encode $ok/pic.png {O}"
  "asqtool build sheet $ok/anim.txt {O}"
)
for row in "${printing_rows[@]}"; do
  w=$dir/print$((n += 1)); mkdir "$w"
  stdout_to=/dev/full run "$ok/unused" "$w/a.bin" "$row"
  ((rc == 1)) && grep -qF "cannot write standard output: No space left on device" "$dir/err" ||
    fail "$row onto a full standard output: status $rc: $(cat "$dir/err")"
done

# Ctrl-C, SIGTERM or SIGHUP while an output is written removes its temporary file; the tool ends
# as the signal ends it. The tool is stopped once its temporary file is there, then signalled.
mkdir "$dir/large" && truncate -s 64M "$dir/large/a.bin"
for s in INT TERM HUP; do
  w=$dir/signal$((n += 1)); mkdir "$w"
  env --default-signal="$s" "${tool[arctool]}" pack "$dir/large" "$w/a.arc" 2>"$dir/err" &
  pid=$!
  until compgen -G "$w/.a.arc.tmp*" >/dev/null || ! kill -0 $pid 2>/dev/null; do :; done
  kill -STOP $pid 2>/dev/null
  if compgen -G "$w/.a.arc.tmp*" >/dev/null; then
    kill -"$s" $pid && kill -CONT $pid
    wait $pid 2>/dev/null  # the shell's own note of how the job ended
    rc=$?
    ((rc == 128 + $(kill -l "$s"))) || fail "arctool pack on SIG$s: status $rc: $(cat "$dir/err")"
    [[ -z $(ls -A "$w") ]] || fail "arctool pack on SIG$s left $(ls -A "$w")"
  else
    wait $pid
    fail "arctool pack ended before SIG$s could be sent: status $?"
  fi
done

# A file-size limit is a write that fails, never the end of the tool by SIGXFSZ: the tool names
# the file and the cause, keeps the previous file and leaves no temporary file behind.
w=$dir/fsize$((n += 1)); mkdir -p "$w/files" "$w/out"
head -c 65536 /dev/zero >"$w/files/a.bin"
echo previous >"$w/out/a.arc"
cp "$ok/aecfg" "$w/out/aecfg"
# Each row: the limit in KiB, then the row (the archive of a 64 KiB file passes 16 KiB).
for c in "16|arctool pack $w/files {O}" "0|cfgtool set $w/out/aecfg --cd 1"; do
  IFS='|' read -r kib row <<<"$c"
  run "$ok/unused" "$w/out/a.arc" "$row" bash -c "ulimit -f $kib; exec \"\$@\"" -
  target=$w/out/a.arc; [[ $row == cfgtool* ]] && target=$w/out/aecfg
  ((rc == 1)) && grep -qxF "tessel-${row%% *}: cannot write $target: File too large" "$dir/err" ||
    fail "$row past a file-size limit: status $rc: $(cat "$dir/err")"
  left=$(ls -A "$w/out" | grep -vx 'a.arc\|aecfg')
  [[ -z $left ]] || fail "$row past a file-size limit left $left"
done
[[ $(<"$w/out/a.arc") == previous ]] || fail "arctool pack past a file-size limit lost the previous archive"
cmp -s "$w/out/aecfg" "$ok/aecfg" || fail "cfgtool set past a file-size limit changed the file"

# cfgtool set changes only the settings named, keeping the rest as the file holds them (also what
# follows the 104 bytes the engine reads).
w=$dir/set$((n += 1)); mkdir "$w"
"${tool[cfgtool]}" build "$w/aecfg" --script s --data d --sound so --save sv --width 800 --height 600 --scenes 2
printf 'more' >>"$w/aecfg"
run "$w/aecfg" "" "cfgtool set {I} --cd 1"
[[ $(tail -c 4 "$w/aecfg") == more ]] || fail "cfgtool set dropped what follows the settings"
((rc == 0)) || fail "cfgtool set: status $rc: $(cat "$dir/err")"
run "$w/aecfg" "" "cfgtool dump {I}"
expected=$'screen 800 x 600\nscript folder "s"\ndata folder "d"\nsound folder "so"\nsave folder "sv"\nCD audio 1 (on)\nscenes 2'
[[ $(<"$dir/out") == "$expected" ]] || fail "cfgtool set changed more than the CD flag: $(cat "$dir/out")"
printf 'cfx' | dd of="$w/aecfg" conv=notrunc status=none
cp "$w/aecfg" "$w/refused"
run "$w/aecfg" "" "cfgtool set {I} --cd 0"
((rc == 1)) && grep -qF "$w/aecfg: the engine refuses it" "$dir/err" || fail "cfgtool set of a refused file: status $rc: $(cat "$dir/err")"
cmp -s "$w/aecfg" "$w/refused" || fail "cfgtool set changed a file the engine refuses"

# A path is opened as it is given, never as the engine looks up the game's paths: a "\" is part of
# a name, letter case counts, and any name the file system holds opens. Each row opens an
# archive, {I} itself or, for savetool, {I}/01; a decoy that is no archive lies where the engine's
# lookup would go. savetool refuses the stream of its save only once the scripts have loaded.
printf 'SAV\n\x01t\x01d\x04\x00\x00\x00\x0f\x00\x00\x00\x78\x01\x01\x04\x00\xfb\xff\x00\x00\x00\x00\x00\x04\x00\x01' >"$ok/1.sav"
"${tool[acdasm]}" build "$ok/scripts" "$ok/scripts.arc" || { echo "the fixtures could not be made"; exit 1; }
named_rows=(
  "arctool list {I}"
  "arctool extract {I} {D}"
  "soundtool info {I} a.wav"
  "soundtool decode {I} a.wav {O}"
  "savetool dump $ok/1.sav --scripts {I}"
)
for c in backslash case non-ascii; do
  for row in "${named_rows[@]}"; do
    w=$dir/named$((n += 1)); mkdir -p "$w/o" "$w/a" "$w/cs"
    archive=$ok/sounds.arc leaf=""
    [[ $row == savetool* ]] && archive=$ok/scripts.arc leaf=/01
    case $c in
      backslash) named=$w/'a\b' decoy=$w/a/b ;;
      case) named=$w/cs/ARC decoy=$w/cs/arc ;;
      non-ascii) named=$w/日本 decoy=$w/nihon ;;
    esac
    mkdir -p "$(dirname "$named$leaf")" "$(dirname "$decoy$leaf")"
    echo "not an archive" >"$decoy$leaf"
    [[ $c == case ]] && cp "$archive" "$decoy$leaf" || cp "$archive" "$named$leaf"
    [[ $c == case ]] && rm -rf "$named"
    run "$named" "$w/o/a.wav" "$row"
    loaded=$((rc == 0)); [[ $row == savetool* ]] && loaded=$(grep -c ": refused: no count" "$dir/err")
    if [[ $c == case ]]; then
      ((rc == 1)) && grep -qF "cannot read $named: No such file or directory" "$dir/err" ||
        fail "$row opened $decoy for $named: status $rc: $(cat "$dir/err")"
    else
      ((loaded == 1)) || fail "$row did not open $named: status $rc: $(cat "$dir/err")"
    fi
  done
done

# What pack and acdasm build take from a folder, by one rule: a name the engine can find and
# extract can write back, in Shift-JIS, not equal to another but for case; "x.TXT" is a script
# (the engine finds scripts without regard to case); dot files only with --hidden. A file larger
# than an archive entry, or files together larger than an archive, are refused before they are
# read (acdasm's sources are held to the 1 GiB of every input).
name_cases=(
  "refused|a\\b.txt|could not be extracted as a file"
  "refused|é.txt|é.txt has no Shift-JIS form"
  "refused|A.txt a.TXT|differs only in case"
  "refused|"$'a\e[2J\r.txt'"|a\\x1b[2J\\x0d.txt: the entry name a\\x1b[2J\\x0d."
  "refused|"$'a\xc2\x9b.txt'"|a\\xc2\\x9b.txt: the entry name a\\xc2\\x9b."
  "refused|"$'a\x9b.txt'"|a\\x9b.txt has no Shift-JIS form"
  "refused|big.txt=2147483648|more than an archive entry holds"
  "refused|1.txt=2147483647 2.txt=2147483647 3.txt=2147483647|more than an archive holds"
  "taken|x.TXT|"
  "left out|.h.txt|"
)
hidden=" --hidden {I}"
for c in "${name_cases[@]}"; do
  IFS='|' read -r expected files message <<<"$c"
  for row in "${folder_rows[@]}" "${folder_rows[@]/ \{I\}/$hidden}"; do
    [[ $row == *--hidden* && $expected != "left out" ]] && continue
    [[ $files == *=* && $row == acdasm* ]] && continue
    w=$dir/names$((n += 1)); mkdir -p "$w/in" "$w/o"
    printf 'let "A" 1\n' >"$w/in/autorun.txt"
    for f in $files; do
      if [[ $f == *=* ]]; then truncate -s "${f#*=}" "$w/in/${f%%=*}"; else printf 'let "A" 1\n' >"$w/in/$f"; fi
    done
    prefix=()
    [[ $files == *=* && -n ${TESSEL_TOOL_MEMORY_KB:-} ]] && prefix=(bash -c "ulimit -v $TESSEL_TOOL_MEMORY_KB; exec \"\$@\"" -)
    run "$w/in" "$w/o/a.arc" "$row" "${prefix[@]}"
    if [[ $expected == refused ]]; then
      ((rc == 1)) && grep -qF "$w/in" "$dir/err" && grep -qF -- "$message" "$dir/err" ||
        fail "$row with $files: status $rc: $(cat "$dir/err")"
      expect_tool_named "$row" "with $files"
      [[ -z $(ls -A "$w/o") ]] || fail "$row with $files wrote $(ls -A "$w/o")"
      continue
    fi
    ((rc == 0)) || fail "$row with $files: status $rc: $(cat "$dir/err")"
    "${tool[arctool]}" list "$w/o/a.arc" >"$dir/out" 2>&1
    stem=${files%.*}
    [[ $expected == taken || $row == *--hidden* ]] && want=1 || want=0
    (($(grep -c "^$stem\." "$dir/out") == want)) || fail "$row with $files: $(cat "$dir/out")"
  done
done

# Running out of memory while pack assembles its archive (a file that fits in memory once, not
# twice) is said as everywhere else, naming the command line.
if [[ -n ${TESSEL_TOOL_SMALL_MEMORY_KB:-} ]]; then
  w=$dir/assemble$((n += 1)); mkdir -p "$w/in" "$w/o"
  truncate -s $((TESSEL_TOOL_SMALL_MEMORY_KB * 11 / 20))K "$w/in/a.bin"
  run "$w/in" "$w/o/a.arc" "arctool pack {I} {O}" bash -c "ulimit -v $TESSEL_TOOL_SMALL_MEMORY_KB; exec \"\$@\"" -
  ((rc == 1)) && grep -qxF "tessel-arctool: pack $w/in $w/o/a.arc: out of memory" "$dir/err" ||
    fail "arctool pack out of memory while it assembles the archive: status $rc: $(cat "$dir/err")"
  [[ -z $(ls -A "$w/o") ]] || fail "arctool pack out of memory wrote $(ls -A "$w/o")"
  rm -rf "$w"
fi

# Refusals of what nothing could use, by name, with nothing written: a name the tool would store
# from its command line without a Shift-JIS form ("é" has none; status 2), and a sound whose PCM
# no sound buffer holds, refused by decode as info refuses it, as a file or an archive entry.
printf 'RIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\xf0\xff\xff\xff' >"$ok/long.wav"
printf '\x80%.0s' {1..16} >>"$ok/long.wav"
mkdir "$ok/long" && cp "$ok/long.wav" "$ok/long/a.wav" && "${tool[arctool]}" pack "$ok/long" "$ok/long.arc" ||
  { echo "the fixtures could not be made"; exit 1; }
long=": the engine refuses this sound (4294967280 bytes of PCM"
refusal_rows=(
  "2|--data has no Shift-JIS form: é|cfgtool build {O} --data é"
  "2|é has no Shift-JIS form|asqtool build é $ok/anim.txt {O}"
  "1|$ok/long.wav$long|soundtool info $ok/long.wav"
  "1|$ok/long.wav$long|soundtool decode $ok/long.wav {O}"
  "1|a.wav in $ok/long.arc$long|soundtool info $ok/long.arc a.wav"
  "1|a.wav in $ok/long.arc$long|soundtool decode $ok/long.arc a.wav {O}"
)
for c in "${refusal_rows[@]}"; do
  IFS='|' read -r status message row <<<"$c"
  w=$dir/refusal$((n += 1)); mkdir "$w"
  run "$ok/unused" "$w/a.bin" "$row"
  ((rc == status)) && grep -qF -- "$message" "$dir/err" || fail "$row: status $rc: $(cat "$dir/err")"
  expect_tool_named "$row" "refused"
  [[ -z $(ls -A "$w") ]] || fail "$row wrote $(ls -A "$w")"
done

# A wrong command line: status 2 and the tool's usage, in every tool.
usage_rows=(
  "arctool" "arctool unpack {I}" "acdasm" "acdasm build {I}" "gpstool" "gpstool decode {I}" "cmptool"
  "cmptool dump" "maptool" "maptool dump" "asqtool" "asqtool dump" "cfgtool" "cfgtool dump" "savetool"
  "savetool load {I}" "soundtool" "soundtool play {I}" "samplegen"
)
for row in "${usage_rows[@]}"; do
  run "$ok/a.txt" "" "$row"
  ((rc == 2)) && grep -qF "usage: tessel-${row%% *}" "$dir/err" || fail "$row: status $rc: $(cat "$dir/err")"
done

# Paths that name nothing: an empty one is refused as empty, "missing/" as missing (not as a
# folder in the way), and a folder that cannot be made or read says why; every row refuses by name.
w=$dir/paths; mkdir -p "$w/o"
for row in "${input_rows[@]}" "${folder_rows[@]}" "savetool dump $ok/1.sav --scripts {I}"; do
  run "" "$w/o/a.bin" "$row"
  ((rc == 1)) && grep -qF 'cannot read "": the path is empty' "$dir/err" || fail "$row of an empty path: status $rc: $(cat "$dir/err")"
done
for row in "${output_rows[@]}"; do
  for o in "" "$w/missing/"; do
    [[ -z $o || $row != *"{D}"* ]] || continue
    run "$ok/unused" "$o" "$row"
    [[ -z $o ]] && why='cannot write "": the path is empty' || why="cannot write $o: No such file or directory"
    ((rc == 1)) && grep -qF "$why" "$dir/err" || fail "$row into \"$o\": status $rc: $(cat "$dir/err")"
  done
done
[[ -z $(ls -A "$w/o") ]] || fail "a path that names nothing got $(ls -A "$w/o")"
run "$ok/files.arc" "" "arctool extract {I} $ok/a.txt/x"
((rc == 1)) && grep -qF "cannot write $ok/a.txt/x: not a folder" "$dir/err" || fail "extract under a file: status $rc: $(cat "$dir/err")"

# Messages name the file and the cause: extract names the archive an entry is cut short in,
# acdasm build the source that does not assemble and the folder that holds none (a dot file is no
# source without --hidden), and a warning shows a byte as the text writes it.
head -c -1 "$ok/files.arc" >"$dir/cut.arc"
run "$dir/cut.arc" "$w/o/x" "arctool extract {I} {D}"
((rc == 1)) && grep -qxF "tessel-arctool: $dir/cut.arc: short read of a.bin: 0 of its 1 bytes are in the file" "$dir/err" ||
  fail "extract of a cut archive: status $rc: $(cat "$dir/err")"
rm -f "$w/o/a.bin"
mkdir "$dir/bad" && cp "$ok/a.txt" "$dir/bad/autorun.txt" && echo nosuch >"$dir/bad/bad.txt"
run "$dir/bad" "$w/o/x" "acdasm build {I} {O}"
((rc == 1)) && grep -qxF "tessel-acdasm: $dir/bad/bad.txt:1: unknown command \"nosuch\"" "$dir/err" ||
  fail "acdasm build of a bad source: status $rc: $(cat "$dir/err")"
mkdir "$dir/none" && printf 'x' >"$dir/none/a.bin" && cp "$ok/a.txt" "$dir/none/.h.txt"
run "$dir/none" "$w/o/none.arc" "acdasm build {I} {O}"
((rc == 1)) && grep -qxF "tessel-acdasm: $dir/none: no *.txt file to build scripts from: nothing was written" "$dir/err" ||
  fail "acdasm build of a folder without sources: status $rc: $(cat "$dir/err")"
[[ ! -e $w/o/none.arc ]] || fail "acdasm build of a folder without sources wrote an archive"
printf 'mes "あ\\x0aい"\n' >"$dir/lf.txt"
run "$dir/lf.txt" "$w/o/lf.acd" "acdasm asm {I} {O}"
((rc == 0)) && (($(wc -l <"$dir/err") == 1)) && grep -qF 'character "\x0a"' "$dir/err" ||
  fail "acdasm's warning of a line feed: status $rc: $(cat "$dir/err")"

# Names that would drive the terminal: a control character (below 0x20, 0x7F, or U+0080 to
# U+009F, which many terminals obey as well) and a byte that is no part of well-formed UTF-8 are
# shown as "\xHH" wherever a tool prints a name, so that a name can neither clear the screen,
# retitle the window, hide part of itself behind a carriage return nor break its line. Every
# refusal of a missing input so named is one line naming it so.
w=$dir/control; mkdir -p "$w/o"
raw=$w/$'a\e[2J\r\nb\x7f\xc2\x9b\x9b' shown="$w/a\\x1b[2J\\x0d\\x0ab\\x7f\\xc2\\x9b\\x9b"
for row in "${input_rows[@]}" "${folder_rows[@]}"; do
  run "$raw" "$w/o/a.bin" "$row"
  ((rc == 1)) && (($(wc -l <"$dir/err") == 1)) && grep -qF "cannot read $shown: No such file or directory" "$dir/err" ||
    fail "$row of a name with control characters: status $rc: $(cat -v "$dir/err")"
done
# An archive of empty entries with the names given, made byte by byte (pack refuses such names),
# its directory LZSS literals.
hand_archive() {  # archive name...
  local archive=$1 name length packed="" units=0 size bytes b; shift
  : >"$archive.directory"
  for name in "$@"; do
    length=$(printf '%s' "$name" | wc -c)
    ((length <= 30)) || { echo "the fixtures could not be made: an entry name of $length bytes"; exit 1; }
    printf '%s' "$name" >>"$archive.directory"
    head -c $((38 - length)) /dev/zero >>"$archive.directory"
  done
  while read -r -a bytes; do packed+='\xff'; units=$((units + 1)); for b in "${bytes[@]}"; do packed+="\\x$b"; done; done \
    < <(od -An -v -tx1 -w8 "$archive.directory")
  size=$(stat -c %s "$archive.directory")
  { printf 'arc\0\0\0\0\0'; printf "$(le32 $#)$(le32 $((24 + size + units)))$(le32 $((size + units)))$(le32 "$size")"
    printf "$packed"; } >"$archive"
  rm "$archive.directory"
}
# An archive holding such names: list shows them escaped, one line each; extract refuses it
# before it writes anything.
hand_archive "$w/control.arc" $'a\e]0;title\ab' $'c\e[2Jd' $'e\rf' $'g\nh' $'i\x7fj'
run "$w/control.arc" "" "arctool list {I}"
expected='a\x1b]0;title\x07b c\x1b[2Jd e\x0df g\x0ah i\x7fj'
((rc == 0)) && [[ $(cut -f1 "$dir/out" | tr '\n' ' ') == "$expected " ]] ||
  fail "arctool list of names with control characters: status $rc: $(cat -v "$dir/out" "$dir/err")"
run "$w/control.arc" "$w/o/x/a.bin" "arctool extract {I} {D}"
((rc == 1)) && grep -qxF 'tessel-arctool: '"$w"'/control.arc: the entry name a\x1b]0;title\x07b holds a control character: nothing was extracted' "$dir/err" ||
  fail "arctool extract of names with control characters: status $rc: $(cat -v "$dir/err")"
[[ ! -e $w/o/x ]] || fail "arctool extract of names with control characters wrote $(ls -A "$w/o/x" | cat -v)"
# The engine's escape of a native byte in a name (0xFF and two half-width characters) stands for
# any byte of 0x80 and above: a name can hold U+009B (the 8-bit CSI), U+009C or bytes that are no
# UTF-8 (an overlong form, a surrogate, past U+10FFFF, cut short, a stray continuation byte). Each
# byte of the name as it is held is shown "\xHH"; well-formed text, a backslash and CP932 are shown
# as they are. extract refuses U+009B as it refuses a control character, after skipping the name
# that is no UTF-8 (no file name of the engine's).
esc() {  # byte...
  local b h
  for b in "$@"; do printf -v h '\\xff\\x%02x\\x%02x' $((0xa1 + (0x$b >> 4))) $((0xa1 + (0x$b & 15))); printf "$h"; done
}
hand_archive "$w/c1.arc" "a$(esc 9b)b" "c$(esc c2 9b)d" "e$(esc c2 9c)f" "g$(esc c2 80 c2 9f)" "h$(esc c0 af)" \
  "i$(esc ed a0 80)" "j$(esc f4 90 80 80)" "k$(esc e3 81)l" "m$(esc 80)" "n$(esc c2 a0 c3 a9 f0 9f 98 80)" 'o\p' \
  $'\x93\xfa\x96\x7b'
run "$w/c1.arc" "" "arctool list {I}"
expected='a\x9bb c\xc2\x9bd e\xc2\x9cf g\xc2\x80\xc2\x9f h\xc0\xaf i\xed\xa0\x80 j\xf4\x90\x80\x80 k\xe3\x81l m\x80 '
expected+=$'n\xc2\xa0\xc3\xa9\xf0\x9f\x98\x80 o\\p \xe6\x97\xa5\xe6\x9c\xac'
((rc == 0)) && [[ $(cut -f1 "$dir/out" | tr '\n' ' ') == "$expected " ]] ||
  fail "arctool list of names with C1 controls and bytes that are no UTF-8: status $rc: $(cat -v "$dir/out" "$dir/err")"
run "$w/c1.arc" "$w/o/y/a.bin" "arctool extract {I} {D}"
((rc == 1)) && (($(wc -l <"$dir/err") == 2)) &&
  grep -qxF 'tessel-arctool: '"$w"'/c1.arc: skipped an entry whose name is not a plain file name: a\x9bb' "$dir/err" &&
  grep -qxF 'tessel-arctool: '"$w"'/c1.arc: the entry name c\xc2\x9bd holds a control character: nothing was extracted' "$dir/err" ||
  fail "arctool extract of names with C1 controls: status $rc: $(cat -v "$dir/err")"
[[ ! -e $w/o/y ]] || fail "arctool extract of names with C1 controls wrote $(ls -A "$w/o/y" | cat -v)"

# The names a dump reads from its file: the settings file's script folder, an animation's sheet.
cp "$ok/aecfg" "$w/aecfg" && printf 's\e[2J\0' | dd of="$w/aecfg" bs=1 seek=16 conv=notrunc status=none
run "$w/aecfg" "" "cfgtool dump {I}"
((rc == 0)) && grep -qxF 'script folder "s\x1b[2J"' "$dir/out" || fail "cfgtool dump of a folder with ESC: $(cat -v "$dir/out" "$dir/err")"
"${tool[asqtool]}" build $'s\e[2J' "$ok/anim.txt" "$w/a.asq" >/dev/null
run "$w/a.asq" "" "asqtool dump {I}"
((rc == 0)) && grep -qxF 'sheet "s\x1b[2J"' "$dir/out" || fail "asqtool dump of a sheet with ESC: $(cat -v "$dir/out" "$dir/err")"

# The click map dump shows what the engine reads: a map whose picture lies past its end has its
# cursor table and no area.
printf '0 1\n5 7\n' >"$dir/table.txt"
"${tool[cmptool]}" build "$ok/pic.png" "$dir/table.txt" "$dir/map.cmp" || { echo "the fixtures could not be made"; exit 1; }
printf '\xff\xff\x00\x00' | dd of="$dir/map.cmp" bs=1 seek=8 conv=notrunc status=none
run "$dir/map.cmp" "" "cmptool dump {I}"
((rc == 0)) && grep -qF "no image (the offset lies at or past the end of the file)" "$dir/out" && grep -qx "5  0  7" "$dir/out" ||
  fail "cmptool dump of a map without its picture: status $rc: $(cat "$dir/out" "$dir/err")"

((failures == 0)) || { echo "$failures failures"; exit 1; }
echo "every tool reads and writes its files alike"
