#!/usr/bin/env bash
# The link rank check on a small built project of two ranks (vd_core below
# vd_scene), built grouped (CMake's unity units, as the test command's builds
# are) and plain: a planted call from core up into scene fails naming the
# caller, the defining file and the symbol; a downward call passes; a listed
# upward edge passes, and a listed edge that is gone fails; so does a build
# with no objects. The plain build is the grouped one configured again: the
# units' objects left behind are in no archive, and are not read.
# Usage: link-ranks-test.sh SOURCE_DIR [C++ compiler]
set -euo pipefail
script="$1/scripts/check-link-ranks.py"
cxx=${2:-c++}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/core" "$tmp/src/scene" "$tmp/scripts"
cat >"$tmp/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(ranks CXX)
add_library(vd_core STATIC src/core/Low.cpp src/core/Other.cpp)
add_library(vd_scene STATIC src/scene/High.cpp)
EOF
echo 'int OtherValue() { return 2; }' >"$tmp/src/core/Other.cpp"
echo 'int LowValue(); int HighValue() { return LowValue() + 1; }' >"$tmp/src/scene/High.cpp"
clean='int LowValue() { return 1; }'
planted='int HighValue(); int LowValue() { return 1; } int LowCallsUp() { return HighValue(); }'
listed='core/Low.cpp scene/High.cpp'
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

fail() { echo "$1"; echo "$out"; exit 1; }
# grouped (ON) or plain (OFF), Low.cpp, the exceptions list, passes (0/1), then
# lines the output must hold
check() {
  local unity=$1 low=$2 exceptions=$3 passes=$4 status=0
  shift 4
  local build="$tmp/build"
  echo "$low" >"$tmp/src/core/Low.cpp"
  echo "$exceptions" >"$tmp/scripts/link-rank-exceptions.txt"
  if ! grep -qx "CMAKE_UNITY_BUILD:BOOL=$unity" "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$tmp" -B "$build" "${gen[@]}" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_UNITY_BUILD="$unity" >/dev/null
  fi
  cmake --build "$build" >/dev/null
  out=$(python3 "$script" "$build" 2>&1) || status=$?
  local what="unity=$unity, Low.cpp '$low', listed '$exceptions'"
  if [ "$passes" = 1 ] && [ "$status" != 0 ]; then fail "refused ($what)"; fi
  if [ "$passes" = 0 ] && [ "$status" != 1 ]; then fail "not refused, status $status ($what)"; fi
  for line in "$@"; do
    grep -qF -- "$line" <<<"$out" || fail "no line '$line' ($what)"
  done
}
up="core/Low.cpp calls up into scene/High.cpp: HighValue()"
for unity in ON OFF; do
  check "$unity" "$clean" "" 1 "link rank check passed"
  check "$unity" "$planted" "" 0 "$up" "link rank check failed"
  check "$unity" "$planted" "$listed" 1 "1 listed upward edges left"
  check "$unity" "$clean" "$listed" 0 "core/Low.cpp scene/High.cpp: listed in link-rank-exceptions.txt but no longer"
  # Each build read its own objects: the units, then the sources alone.
  if [ "$unity" = ON ]; then objects="2 objects (1 grouped units)"; else objects="3 objects (0 grouped units)"; fi
  check "$unity" "$clean" "" 1 "$objects of 3 sources"
done
# The grouped build compiled its units (else it showed nothing of them).
ls "$tmp/build/CMakeFiles/vd_core.dir/Unity/"*.o >/dev/null || fail "the grouped build made no unit"
status=0
out=$(python3 "$script" "$tmp/not-built" 2>&1) || status=$?
[ "$status" = 1 ] || fail "a build without objects was not refused (status $status)"
echo "ok"
