#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a higher layer.
# Layers, lowest first: platform < engine < core < net < ui < game (scene, control,
# frontend, windows) < records < app. Usage: check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

rank() {
  case "$1" in
    platform/*) echo 0 ;;
    engine/*) echo 1 ;;
    core/*) echo 2 ;;
    net/*) echo 3 ;;
    ui/*) echo 4 ;;
    scene/* | control/* | frontend/* | windows/*) echo 5 ;;
    records/*) echo 6 ;;
    app/*) echo 7 ;;
    *) echo -1 ;;
  esac
}

bad=0
cd "$src"
while IFS= read -r file; do
  file=${file#./}
  own=$(rank "$file")
  if [ "$own" -lt 0 ]; then
    echo "$file: not in a known layer"
    bad=1
    continue
  fi
  while IFS=: read -r line inc; do
    target=$(rank "$inc")
    [ "$target" -lt 0 ] && continue
    if [ "$target" -gt "$own" ]; then
      echo "$file:$line: includes \"$inc\" from a higher layer"
      bad=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# SDL stays inside the engine: its sources may use SDL (the back end, picture
# decoding, the mixer), no header outside engine/sdl/ and nothing above it may.
while IFS= read -r hit; do
  echo "$hit: SDL outside the engine's sources"
  bad=1
done < <(grep -rln '#include[[:space:]]*[<"]SDL' --include='*.h' --include='*.cpp' . | sed 's|^\./||' |
  grep -v '^engine/sdl/' | grep -v '^engine/[^/]*\.cpp$' || true)

if [ "$bad" -ne 0 ]; then
  echo "layer check failed"
  exit 1
fi
echo "layer check passed"
