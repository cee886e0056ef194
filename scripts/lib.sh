# Shared by the run, test and bench scripts; sourced, not run.

# Every executable named PATTERN under DIR, one a line, sorted; fails with a message when the folder
# is missing or holds none, so a loop over them never passes by running nothing.
executables() {  # dir, pattern
  local dir=$1 pattern=$2 found
  if [[ ! -d $dir ]]; then
    echo "error: $dir does not exist (was it configured out of this build?)" >&2
    return 1
  fi
  found=$(find "$dir" -type f -executable -name "$pattern" | sort)
  if [[ -z $found ]]; then
    echo "error: no $pattern programs in $dir" >&2
    return 1
  fi
  printf '%s\n' "$found"
}
