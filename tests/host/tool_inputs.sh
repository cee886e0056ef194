#!/usr/bin/env bash
# The script and animation tools read only regular files: a folder or a FIFO given as their input is
# refused at once with a message and status 1, instead of a crash or a wait for a writer.
set -euo pipefail
acdasm=$1 asqtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/folder"
mkfifo "$dir/fifo"

# Runs one command; fails the test unless it ends at once with status 1 and a message naming the input.
expect_refusal() {  # input, command...
  local input=$1; shift
  set +e
  timeout 5 "$@" >"$dir/out" 2>"$dir/err"
  local rc=$?
  set -e
  if (( rc == 124 )); then echo "$* waited on its input"; exit 1; fi
  (( rc == 1 )) || { echo "status $rc for $*"; cat "$dir/err"; exit 1; }
  grep -qF "$input" "$dir/err" || { echo "no message naming $input from $*:"; cat "$dir/err"; exit 1; }
}

for input in "$dir/folder" "$dir/fifo"; do
  expect_refusal "$input" "$acdasm" asm "$input" "$dir/out.acd"
  expect_refusal "$input" "$acdasm" dis "$input"
  expect_refusal "$input" "$asqtool" dump "$input"
  expect_refusal "$input" "$asqtool" build sheet "$input" "$dir/out.asq"
done
echo "the tools refuse a folder and a FIFO as input"
