#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a higher layer.
# Layers, lowest first: platform < engine < core < net < ui < game (scene, control,
# frontend, windows) < records < app. Usage: check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# Sets RANK to the layer of a path (-1 outside every layer); no subshell, as it
# runs once for every include of the tree.
rank() {
  case "$1" in
    platform/*) RANK=0 ;;
    engine/*) RANK=1 ;;
    core/*) RANK=2 ;;
    net/*) RANK=3 ;;
    ui/*) RANK=4 ;;
    scene/* | control/* | frontend/* | windows/*) RANK=5 ;;
    records/*) RANK=6 ;;
    app/*) RANK=7 ;;
    *) RANK=-1 ;;
  esac
}

bad=0
cd "$src"
while IFS= read -r file; do
  rank "${file#./}"
  if [ "$RANK" -lt 0 ]; then
    echo "${file#./}: not in a known layer"
    bad=1
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# Every quoted include of the tree in one pass: "./file:line:text".
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#./}
  rest=${hit#*:}
  line=${rest%%:*}
  inc=${rest#*\"}
  inc=${inc%%\"*}
  rank "$file"
  own=$RANK
  [ "$own" -lt 0 ] && continue
  rank "$inc"
  [ "$RANK" -lt 0 ] && continue
  if [ "$RANK" -gt "$own" ]; then
    echo "$file:$line: includes \"$inc\" from a higher layer"
    bad=1
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)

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
