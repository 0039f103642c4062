#!/usr/bin/env bash
# The hostile-server table at full length, and the soak under hostility.
#   scripts/hostile-stress.sh [PRESET]   (default: release; "asan" for the soak's sanitizer run)
# VD_HOSTILE_FLOOD_SECONDS (default 60) is the flood row's length and
# VD_HOSTILE_SOAK_SECONDS (default 600) the soak's.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
export VD_HOSTILE_FLOOD_SECONDS=${VD_HOSTILE_FLOOD_SECONDS:-60}
export VD_HOSTILE_SOAK_SECONDS=${VD_HOSTILE_SOAK_SECONDS:-600}
# A checkout moved or copied with its build folder configures it afresh.
. scripts/moved-build.sh
forget_moved_build "build/$preset"
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target test_e2e demo
filter='HostileServerTest.*'
# A filter that selects nothing would pass without a word.
"build/$preset/test_e2e" --gtest_list_tests --gtest_filter="$filter" | grep -q '^  ' ||
  { echo "no test of test_e2e matches $filter" >&2; exit 1; }
"build/$preset/test_e2e" --gtest_filter="$filter"
