#!/usr/bin/env bash
# The layering rules of the source tree, checked on every file:
#  - only platform/ includes SDL, FreeType, fontconfig, FFmpeg or X11 headers (bench/ compares with
#    them as references and is left out);
#  - a platform library includes only the platform libraries below it and no engine folder;
#  - a subsystem library (a subsystem folder outside its view/ folder) includes only platform/,
#    its own folder and the subsystem libraries below it: never host/ and never a view/ folder.
# Prints every offending line and exits 1 when there is one.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

subsystems=(archive script display scene text sound save townmap)
declare -A platform_allowed=(
  [core]="core" [msg]="core msg" [gfx]="core gfx" [audio]="core msg audio"
  [ui]="core msg gfx audio ui" [video]="core msg gfx audio ui video"
)
bad=0
report() { echo "$1: $2"; bad=1; }

# The source files under the given paths (":!path" leaves one out), from git when the tree is a
# checkout, else from the folders themselves.
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard -- "$@"
  else
    local include=() exclude=()
    for p in "$@"; do [[ $p == ':!'* ]] && exclude+=("-path" "./${p#:!}" "-prune" "-o") || include+=("$([[ $p == . ]] && echo . || echo "./$p")"); done
    find "${include[@]}" "${exclude[@]}" -path ./build -prune -o -type f -print | sed 's|^\./||'
  fi | grep -E '\.(h|hpp|cpp|cc|c)$'
}

# 1. Third-party media headers stay inside platform/.
while IFS= read -r f; do
  while IFS= read -r line; do report "$f" "$line"; done < <(
    grep -nE '#\s*include\s*[<"](SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*|X11/[^>"]*)[>"]' "$f")
done < <(files . ':!platform' ':!bench')

# 2. Platform libraries.
for dir in "${!platform_allowed[@]}"; do
  [[ -d platform/$dir ]] || continue
  while IFS= read -r f; do
    while IFS= read -r line; do
      inc=$(sed -E 's/.*#\s*include\s*"([^"]+)".*/\1/' <<<"$line")
      top=${inc%%/*}
      if [[ $top == platform ]]; then
        lib=$(cut -d/ -f2 <<<"$inc")
        [[ " ${platform_allowed[$dir]} " == *" $lib "* ]] || report "$f" "$line"
      elif [[ $inc == */* ]]; then
        report "$f" "$line"
      fi
    done < <(grep -E '#\s*include\s*"' "$f")
  done < <(files "platform/$dir")
done

# 3. Subsystem libraries.
for ((i = 0; i < ${#subsystems[@]}; i++)); do
  dir=${subsystems[i]}
  allowed=" platform ${subsystems[*]:0:i+1} "
  [[ -d $dir ]] || continue
  while IFS= read -r f; do
    while IFS= read -r line; do
      inc=$(sed -E 's/.*#\s*include\s*"([^"]+)".*/\1/' <<<"$line")
      [[ $inc == */* ]] || continue
      top=${inc%%/*}
      if [[ $allowed != *" $top "* || $inc == */view/* ]]; then report "$f" "$line"; fi
    done < <(grep -E '#\s*include\s*"' "$f")
  done < <(files "$dir" ":!$dir/view")
done

exit $bad
