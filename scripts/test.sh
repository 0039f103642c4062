#!/usr/bin/env bash
# Builds and runs every test: the layer and format checks, the plain build and
# its tests, the same tests under the address and undefined-behaviour sanitizers
# (a clang build that also makes the fuzz targets), the threaded tests under the
# thread sanitizer, then a short run of each fuzz target from its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase's wall time and the processor time of its commands (user + system,
# summed over every core: on two cores the phase takes about half of it), listed
# at the end, also when a phase fails.
TICKS=$(getconf CLK_TCK)
PHASES=()
phase_name=
phase_start=0
phase_cpu=0
cpu_ticks() {  # processor time of this shell's finished children, in ticks
  local s
  s=$(</proc/$$/stat)
  s=${s##*) }
  # shellcheck disable=SC2086
  set -- $s
  echo $((${14} + ${15}))
}
phase_end() {
  [ -n "$phase_name" ] || return 0
  local wall=$((SECONDS - phase_start)) cpu=$((($(cpu_ticks) - phase_cpu) / TICKS))
  PHASES+=("$(printf '%-34s %6ds wall %7ds cpu' "$phase_name" "$wall" "$cpu")")
  phase_name=
}
phase() {
  phase_end
  tests_of=
  phase_name=$1
  phase_start=$SECONDS
  phase_cpu=$(cpu_ticks)
  echo "== $1"
}
# The build folder of the test run under way: when it fails, its failing tests'
# names and failure lines close the output (CI shows only its tail).
tests_of=
run_tests() {  # preset, then ctest's options
  local preset=$1
  shift
  tests_of=build/$preset
  local log="$tests_of/Testing/Temporary/LastTest.log" status=0
  rm -f "$log"
  # A selection that matches no test fails (the presets say so too).
  ctest --preset "$preset" --no-tests=error "$@" 2>&1 | tee "$tests_of/ctest-console.log" || status=$?
  # The ci-release and ci-asan presets run a program's tests in shards, so
  # ctest's count is of processes; gtest's own count is the tests'.
  echo "gtest tests passed: $(grep -ohE '^\[  PASSED  \] [0-9]+ test' "$log" 2>/dev/null | awk '{s += $4} END {print s + 0}')"
  # A test that skipped did not pass: only those that run when asked may
  # (scripts/tests-run-when-asked.txt).
  bash scripts/skipped-tests.sh "$tests_of" "$tests_of/ctest-console.log" || status=1
  return "$status"
}
# A build that runs beside a test run, at low priority, in the processor time
# its tests leave idle (they wait on servers and timers, and the last long
# tests end alone): its output is shown, and its processor time counted, in
# the phase that waits for it.
bg_pid=
bg_log=
bg_start() {  # log file, then the command
  bg_log=$1
  shift
  set -m  # a process group of its own, so that a failure stops the whole build
  nice -n 10 "$@" </dev/null >"$bg_log" 2>&1 &
  bg_pid=$!
  set +m
}
bg_wait() {
  local status=0
  wait "$bg_pid" || status=$?
  bg_pid=
  cat "$bg_log"
  return "$status"
}
report() {
  local status=$?
  if [ -n "$bg_pid" ]; then kill -- "-$bg_pid" 2>/dev/null || true; fi
  phase_end
  echo "== phase times"
  printf '%s\n' "${PHASES[@]}"
  printf '%-34s %6ds wall %7ds cpu\n' "total" "$SECONDS" "$(($(cpu_ticks) / TICKS))"
  if [ "$status" != 0 ] && [ -n "$tests_of" ]; then
    echo "== failed tests ($tests_of)"
    bash scripts/failed-tests.sh "$tests_of" "$tests_of/ctest-console.log" || true
  fi
  echo "== tests that run only when asked (the only ones let skip; scripts/tests-run-when-asked.txt)"
  awk '!/^[ \t]*(#|$)/ { name = $1; where = $2; $1 = $2 = ""; sub(/^ +/, ""); print "  " name " (" where "): " $0 }' \
    scripts/tests-run-when-asked.txt
  [ "$status" = 0 ] || echo "FAILED (exit $status)"
}
trap report EXIT

phase "dependencies"
bash scripts/deps.sh
JOBS=$(nproc)
# A checkout moved or copied with its build folders configures them afresh.
. scripts/moved-build.sh

phase "checks: layers and format"
bash scripts/check-layers.sh
bash scripts/check-format.sh

# The builds of the test command (the ci-* presets): lld, little debug
# information; their tests run about 25 to a process (VD_TESTS_PER_PROCESS). One clang build serves the address and
# undefined-behaviour sanitizers for every test and the fuzz targets (libFuzzer's
# instrumentation on the same objects); its libraries compile in the unity groups
# too, and a syntax pass (clang -fsyntax-only, VD_SYNTAX_CHECK) checks each of
# their sources on its own, while the test files compile one by one, so a file
# that compiles only after another file of its unity group fails there.
# The sanitizer build starts beside the plain build's tests, the thread
# sanitizer's beside the sanitizer tests (bg_start). The tests that bound a
# frame (the ctest label "frames": their files include
# tests/support/FrameTimeScale.h) run at their stated bound, so never beside a
# build of ours: in a phase of their own once the build beside has finished.
phase "ci-release: configure and build"
forget_moved_build build/ci-release
cmake --preset ci-release >/dev/null
cmake --build --preset ci-release -j "$JOBS"
phase "ci-release: tests (ci-asan builds)"
forget_moved_build build/ci-asan
cmake --preset ci-asan -DVD_SWEEP_FACTS_FROM="$PWD/build/ci-release/sweep-facts.txt" >/dev/null
bg_start build/ci-asan-build.log cmake --build --preset ci-asan -j "$JOBS"
# Beside a build the tests' own processor time swells: a frame of the large
# minimap's test that takes 55-67 ms on quiet cores took 312 ms with the
# sanitizer build beside the tests on eight cores.
run_tests ci-release -j "$JOBS" -LE frames
phase "ci-asan: configure and build"
bg_wait
phase "ci-release: frame-bounded tests"
run_tests ci-release -j "$JOBS" -L frames

# The tests that start threads (the link's receive thread, the replay, the
# frame loop under a flood, shutdown with a live link, the map render thread,
# the status download and ping, the world map's route search, the whole demo road
# against the demo server) under the thread sanitizer, and the building of the
# toolkit's text controls (their virtual bases once drew a false report of a
# write past the object from GCC's instrumentation; TextControlBuildTest).
TSAN_TESTS=${TSAN_TESTS:-'Loopback|NetLink|RecordRing|TrafficReplay|Flood|Startup|EventTest|Thread|Status|Ping|Render|DemoRoad|DemoLargePicture|LargeTileSheet|TgaJob|TextControlBuild'}
# Its demo set is the plain build's (built above): the demo tools run on one
# thread, so building and running them under this sanitizer would check nothing.
forget_moved_build build/ci-tsan
cmake --preset ci-tsan -DVD_TEST_FILTER="$TSAN_TESTS" -DVD_DEMO_DATA_FROM="$PWD/build/ci-release/demo-pristine" \
  -DVD_SWEEP_FACTS_FROM="$PWD/build/ci-release/sweep-facts.txt" >/dev/null
# The programs that hold such tests, the shared pool's and the missing-data
# report's threads (test_core) among them, and the road from login to the world
# against the demo server (test_records, with the status records). Left out on
# purpose: test_tools, whose demo-server loopback tests have yet to be timed
# under this sanitizer.
TSAN_PROGRAMS="test_engine test_net test_app test_platform test_records test_scene_layer test_frontend_layer test_e2e test_control_layer test_ui test_core"
TSAN_LEFT_OUT="test_tools"
phase "ci-asan: tests (ci-tsan builds)"
# shellcheck disable=SC2086
bg_start build/ci-tsan-build.log cmake --build --preset ci-tsan -j "$JOBS" --target $TSAN_PROGRAMS
run_tests ci-asan -j "$JOBS" -LE frames
phase "ci-tsan: configure and build"
bg_wait
phase "ci-asan: frame-bounded tests"
run_tests ci-asan -j "$JOBS" -L frames
# Each alternative of the pattern selects a test of this build: a test renamed
# would otherwise drop out of the threaded run without a word.
bash scripts/check-selection.sh build/ci-tsan "$TSAN_TESTS"
# A program with a test of the pattern that neither list names would have
# those tests skipped without a word: stop and name it instead.
unbuilt=$(ctest --test-dir build/ci-tsan -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \(test_[a-z_]*\)_NOT_BUILT$/\1/p')
for prog in $unbuilt; do
  case " $TSAN_LEFT_OUT " in
    *" $prog "*) ;;
    *) echo "$prog has tests matching the thread-sanitizer pattern but is not built for ci-tsan" >&2; exit 1 ;;
  esac
done
phase "ci-tsan: threaded tests"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_tests ci-tsan -j "$JOBS" -R "$TSAN_TESTS"

# A short run of every fuzz target (built in ci-asan) from its seeds: the
# bundled ones and those the project's own builders write, so that short runs
# start deep. Each target runs FUZZ_SECONDS on one core; JOBS of them at once.
phase "fuzz: short runs"
FUZZ=build/ci-asan
"$FUZZ/fuzzseeds" "$FUZZ/seeds" >/dev/null
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
fuzz_one() {
  local f=$1 name
  name=$(basename "$f")
  local corpus="$FUZZ/corpus/$name" seeds="fuzz/corpus/${name#fuzz_}"
  # Each run starts from the seeds alone: a corpus kept from an earlier run in
  # the same folder may leave nothing new to find in a short run.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  local args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  [ -d "$FUZZ/seeds/${name#fuzz_}" ] && args+=("$FUZZ/seeds/${name#fuzz_}")
  echo "-- $name (${FUZZ_SECONDS}s)"
  "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" 2>"$FUZZ/$name.log" \
    || { echo "-- $name FAILED:"; tail -50 "$FUZZ/$name.log"; echo "$name" >>"$FUZZ/fuzz-failed.txt"; return 1; }
  # A target that reaches no new code from its seeds does not fuzz (an input
  # that is not read afresh, a cache that answers every input alike): its
  # corpus must grow in the short run.
  grep -q "NEW " "$FUZZ/$name.log" \
    || { echo "-- $name: the corpus did not grow from its seeds in ${FUZZ_SECONDS}s"; echo "$name" >>"$FUZZ/fuzz-failed.txt"; return 1; }
}
shopt -s nullglob
# The runs' output interleaves: the failed targets are named again at the end.
rm -f "$FUZZ/fuzz-failed.txt"
ran=0
running=0
fuzz_failed=0
for f in "$FUZZ"/fuzz_*; do
  [ -x "$f" ] || continue
  if ((running >= JOBS)); then
    wait -n || fuzz_failed=1
    running=$((running - 1))
  fi
  fuzz_one "$f" &
  running=$((running + 1))
  ran=$((ran + 1))
done
while ((running > 0)); do
  wait -n || fuzz_failed=1
  running=$((running - 1))
done
echo "fuzz targets run: $ran"
if [ "$fuzz_failed" != 0 ]; then
  echo "fuzz targets failed (logs in $FUZZ/<target>.log): $(sort "$FUZZ/fuzz-failed.txt" 2>/dev/null | tr '\n' ' ')"
  exit 1
fi
[ "$ran" -gt 0 ] || { echo "no fuzz target was built" >&2; exit 1; }
echo "all tests passed"
