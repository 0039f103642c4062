#!/usr/bin/env bash
# The layer check passes on the source tree and fails on trees with an upward
# include (between the game's ranks too: scene < windows < control < frontend),
# an SDL include above the engine, a file outside the known layers, or a named
# global declared twice or outside the layer that defines it.
set -euo pipefail
script="$1/scripts/check-layers.sh"
bash "$script" "$1/src" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
expect_failure() {  # name, then file=content pairs
  local name=$1
  shift
  rm -rf "$tmp/src"
  for pair in "$@"; do
    mkdir -p "$(dirname "$tmp/src/${pair%%=*}")"
    printf '%s\n' "${pair#*=}" >"$tmp/src/${pair%%=*}"
  done
  if bash "$script" "$tmp/src" >/dev/null; then
    echo "not refused: $name"
    exit 1
  fi
}
expect_failure "core includes ui" 'core/A.cpp=#include "ui/B.h"' 'ui/B.h='
expect_failure "ui includes the game" 'ui/A.h=#include "scene/B.h"' 'scene/B.h='
expect_failure "records include the app" 'records/A.cpp=#include "app/MainApp.h"' 'app/MainApp.h='
expect_failure "the scene includes a window" 'scene/A.cpp=#include "windows/info/B.h"' 'windows/info/B.h='
expect_failure "the scene includes the controls" 'scene/A.h=#include "control/B.h"'
expect_failure "a window includes the controls" 'windows/trade/A.cpp=#include "control/B.h"'
expect_failure "the controls include the front end" 'control/A.cpp=#include "frontend/B.h"'
expect_failure "the front end includes the records" 'frontend/A.cpp=#include "records/B.h"'
# The list of upward includes still to be turned around holds only for the
# source tree itself: the same file and include elsewhere is refused.
listed=$(grep -v '^#' "$1/scripts/layer-exceptions.txt" | grep -m1 . || true)
if [ -n "$listed" ]; then
  expect_failure "a listed include outside the source tree" "${listed%% *}=#include \"${listed#* }\""
fi
expect_failure "SDL in the game" 'scene/A.cpp=#include <SDL.h>'
expect_failure "SDL in an engine header" 'engine/A.h=#include <SDL.h>'
expect_failure "unknown folder" 'misc/A.cpp='
expect_failure "a scene global declared in an app header" 'app/A.h=extern int g_x;' 'scene/B.cpp=int g_x = 0;'
expect_failure "a global declared in two headers" 'scene/A.h=extern int g_x;' 'scene/B.h=extern int g_x;' \
  'scene/C.cpp=int g_x;'
expect_failure "a global declared but not defined" 'windows/A.h=extern int* g_x;' \
  'windows/B.cpp=void F() { g_x = nullptr; }'

# Downward and sideways includes pass.
rm -rf "$tmp/src"
mkdir -p "$tmp/src/app" "$tmp/src/scene" "$tmp/src/windows/info" "$tmp/src/control" "$tmp/src/frontend" "$tmp/src/engine/sdl"
echo '#include "scene/B.h"' >"$tmp/src/app/A.cpp"
echo '#include "ui/E.h"' >"$tmp/src/scene/B.h"
echo '#include "scene/B.h"' >"$tmp/src/windows/info/C.h"
printf '#include "windows/info/C.h"\n#include "scene/B.h"\n' >"$tmp/src/control/F.h"
printf '#include "control/F.h"\n#include "windows/info/C.h"\n' >"$tmp/src/frontend/G.h"
echo '#include <SDL.h>' >"$tmp/src/engine/sdl/D.h"
printf 'extern int g_x;\nextern std::array<int, 2> g_y;\n' >"$tmp/src/windows/info/H.h"
printf 'int g_x = 1;\nstd::array<int, 2> g_y{};\n' >"$tmp/src/windows/info/H.cpp"
bash "$script" "$tmp/src" >/dev/null
echo "layer check test passed"
