#!/usr/bin/env bash
# A flake hunt: runs the tests of built test phases again and again on a few
# pinned cores while busy loops of its own keep the same cores busy, each run in
# a random order, and prints every test that failed with its failure lines.
#
#   stress-tests.sh [-n ROUNDS] [-c CPUS] [-l LOADS] [-j JOBS] PHASE... [-- CTEST_OPTIONS...]
#
# PHASE: a test preset (release, asan, ci-release, ci-asan, ...) whose build
# folder is build/PHASE, or a build folder (a path holding CTestTestfile.cmake).
# The phases are not built here: build them first (cmake --build --preset P).
#   -n ROUNDS  rounds of every phase (default 5)
#   -c CPUS    the cores the tests and the load are pinned to (taskset list; default 0,1)
#   -l LOADS   busy loops on those cores (default: one per core)
#   -j JOBS    tests at once (default: one per core)
# Options after -- go to ctest (for example -R Demo to hunt among some tests).
# Ends with status 1 when any test failed in any round. Each round's console
# output and failure lines are kept in build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
cpus=0,1
loads=
jobs=
while getopts "n:c:l:j:" opt; do
  case "$opt" in
    n) rounds=$OPTARG ;;
    c) cpus=$OPTARG ;;
    l) loads=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
phases=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  phases+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
ctest_options=("$@")
[ ${#phases[@]} -gt 0 ] || { sed -n '2,20p' "$0" >&2; exit 2; }

# The number of cores in a taskset list such as 0,1 or 2-5,7.
count_cpus() {
  local n=0 part
  IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}
ncpu=$(count_cpus "$cpus")
loads=${loads:-$ncpu}
jobs=${jobs:-$ncpu}

folder_of() {  # a phase's build folder
  if [ -f "$1/CTestTestfile.cmake" ]; then echo "$1"; else echo "build/$1"; fi
}
for p in "${phases[@]}"; do
  [ -f "$(folder_of "$p")/CTestTestfile.cmake" ] || { echo "no built tests for $p in $(folder_of "$p")" >&2; exit 2; }
done

# The load: busy loops on the same cores, ended when the script ends.
load_pids=()
stop_load() {
  local pid
  for pid in "${load_pids[@]+"${load_pids[@]}"}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]+"${load_pids[@]}"}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$loads"); do
  taskset -c "$cpus" bash -c 'while :; do :; done' &
  load_pids+=($!)
done

out=build/stress
mkdir -p "$out"
summary=()
failed_any=0
echo "== $rounds rounds of ${phases[*]} on cores $cpus ($loads busy loops, $jobs tests at once, random order)"
for round in $(seq "$rounds"); do
  for p in "${phases[@]}"; do
    dir=$(folder_of "$p")
    name=$(basename "$dir")
    console="$out/$name-round$round.log"
    start=$SECONDS
    status=0
    # A preset brings its time-outs and environment; a plain folder runs as it is.
    if [ -f "$p/CTestTestfile.cmake" ]; then
      where=(--test-dir "$dir")
    else
      where=(--preset "$p")
    fi
    taskset -c "$cpus" ctest "${where[@]}" -j "$jobs" --schedule-random --output-on-failure --no-tests=error \
      "${ctest_options[@]+"${ctest_options[@]}"}" >"$console" 2>&1 || status=$?
    line=$(grep -E '^[0-9]+% tests passed' "$console" | tail -n 1 || true)
    summary+=("$(printf 'round %d %-12s %4ds  %s' "$round" "$name" $((SECONDS - start)) "${line:-no summary (status $status)}")")
    echo "${summary[-1]}"
    if [ "$status" != 0 ]; then
      failed_any=1
      bash scripts/failed-tests.sh "$dir" "$console" | tee "$out/$name-round$round.failed"
    fi
  done
done
echo "== summary"
printf '%s\n' "${summary[@]}"
if [ "$failed_any" = 0 ]; then
  echo "no test failed"
else
  echo "failures: see the lines above and $out/*.failed"
  exit 1
fi
