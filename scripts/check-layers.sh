#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a higher layer.
# Layers, lowest first: platform < engine < core < net < ui < scene < windows <
# control < frontend < records < app. Usage: check-layers.sh [SRC_DIR]
# The upward includes inside the game that are still to be turned around are
# listed in layer-exceptions.txt beside this script ("file include" per line);
# any other upward include fails, and so does a listed one that is gone (the
# list only shrinks). A named global (g_*) is declared in one header only, of
# the layer whose sources define it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-"$here/../src"}
exceptions="$here/layer-exceptions.txt"
declare -A allowed=()
if [ -z "${1:-}" ] || [ "$(cd "$src" && pwd)" = "$(cd "$here/../src" && pwd)" ]; then
  while read -r f inc; do
    case "$f" in '' | '#'*) continue ;; esac
    allowed["$f $inc"]=1
  done <"$exceptions"
fi
declare -A seen=()

# Sets RANK to the layer of a path (-1 outside every layer); no subshell, as it
# runs once for every include of the tree.
rank() {
  case "$1" in
    platform/*) RANK=0 ;;
    engine/*) RANK=1 ;;
    core/*) RANK=2 ;;
    net/*) RANK=3 ;;
    ui/*) RANK=4 ;;
    scene/*) RANK=5 ;;
    windows/*) RANK=6 ;;
    control/*) RANK=7 ;;
    frontend/*) RANK=8 ;;
    records/*) RANK=9 ;;
    app/*) RANK=10 ;;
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
    if [ -n "${allowed["$file $inc"]:-}" ]; then
      seen["$file $inc"]=1
      continue
    fi
    echo "$file:$line: includes \"$inc\" from a higher layer"
    bad=1
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)

for key in "${!allowed[@]}"; do
  if [ -z "${seen["$key"]:-}" ]; then
    echo "$key: listed in layer-exceptions.txt but no longer included upwards; drop the line"
    bad=1
  fi
done

# SDL stays inside the engine: its sources may use SDL (the back end, picture
# decoding, the mixer), no header outside engine/sdl/ and nothing above it may.
while IFS= read -r hit; do
  echo "$hit: SDL outside the engine's sources"
  bad=1
done < <(grep -rln '#include[[:space:]]*[<"]SDL' --include='*.h' --include='*.cpp' . | sed 's|^\./||' |
  grep -v '^engine/sdl/' | grep -v '^engine/[^/]*\.cpp$' || true)

# Each named global (g_*) belongs to the layer whose sources define it: it is
# declared in one header only, and that header is of the same layer (a scene
# global is not declared in a header of the app, nor twice).
declare -A global_header=()
while IFS= read -r hit; do
  header=${hit%%:*}
  header=${header#./}
  name=${hit#*:}
  if [ -n "${global_header[$name]:-}" ]; then
    echo "$header: declares $name, which ${global_header[$name]} declares too"
    bad=1
    continue
  fi
  global_header[$name]=$header
  # A definition: a line at file scope that names the global before any brace
  # (not a one-line function that uses it).
  if ! grep -rqP --include='*.cpp' "^(?!extern\b)[A-Za-z][^{\n]*\b$name\b" "${header%%/*}"; then
    echo "$header: declares $name, which no source of ${header%%/*}/ defines"
    bad=1
  fi
done < <(grep -rHoP --include='*.h' '^extern\b[^;(]*?\b\Kg_\w+' . | sort || true)

if [ "$bad" -ne 0 ]; then
  echo "layer check failed"
  exit 1
fi
echo "layer check passed"
