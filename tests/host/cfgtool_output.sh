#!/usr/bin/env bash
# tessel-cfgtool writes its settings file only as a regular file: a FIFO in its place is refused at
# once instead of waiting for a reader, and a symbolic link there is not written through.
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Runs the tool on an output path; its status in $rc, its messages in $dir/err.
run() {
  set +e
  timeout 5 "$tool" "$1" --scenes 2 >"$dir/out" 2>"$dir/err"
  rc=$?
  set -e
  if (( rc == 124 )); then echo "the tool waited on $1"; exit 1; fi
}

expect_refusal() {
  local path=$1 reason=$2
  run "$path"
  (( rc == 1 )) || { echo "status $rc for $path"; cat "$dir/err"; exit 1; }
  grep -qF "cannot write $path: $reason" "$dir/err" || { echo "unexpected message:"; cat "$dir/err"; exit 1; }
}

mkfifo "$dir/fifo"
expect_refusal "$dir/fifo" "not a regular file"

echo keep >"$dir/target"
ln -s "$dir/target" "$dir/link"
expect_refusal "$dir/link" "a symbolic link stands in its place"
[[ $(cat "$dir/target") == keep ]] || { echo "the link's target was written"; exit 1; }
[[ -L $dir/link ]] || { echo "the link was replaced"; exit 1; }

run "$dir/aecfg"
(( rc == 0 )) && [[ -f $dir/aecfg && -s $dir/aecfg ]] || { echo "no settings file written (status $rc)"; cat "$dir/err"; exit 1; }
echo "cfgtool refuses a FIFO and a link and writes a plain file"
