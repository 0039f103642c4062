#!/usr/bin/env bash
# The failed-test digest lists only the tests that failed, each with its failure
# lines and ctest's reason, bounds a long failure, and shows the output's end
# for a test that crashed without a failure line.
set -euo pipefail
script="$1/scripts/failed-tests.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Testing/Temporary"
block() {  # index, name, result, then output lines
  local i=$1 name=$2 result=$3
  shift 3
  printf '%s/5 Testing: %s\n%s/5 Test: %s\nCommand: "x"\nDirectory: /x\n"%s" start time: now\nOutput:\n%s\n' \
    "$i" "$name" "$i" "$name" "$name" "----------------------------------------------------------"
  printf '%s\n' "$@"
  printf '<end of output>\nTest time =   0.01 sec\n%s\n%s\n"%s" end time: now\n"%s" time elapsed: 00:00:00\n%s\n\n' \
    "----------------------------------------------------------" "$result" "$name" "$name" \
    "----------------------------------------------------------"
}
{
  echo "Start testing: now"
  block 1 A.Passes "Test Passed." "/a.cpp:1: Failure" "printed by a passing test"
  block 2 B.Fails "Test Failed." "[ RUN      ] B.Fails" "noise before" "/b.cpp:12: Failure" \
    "Expected equality of these values:" "  1" "  2" "[  FAILED  ] B.Fails (1 ms)"
  block 3 C.Crashes "Test Failed." "[ RUN      ] C.Crashes" "last words"
  long=()
  for i in $(seq 100); do long+=("/d.cpp:$i: Failure" "line $i"); done
  block 4 D.Long "Test Failed." "${long[@]}"
  block 5 test_x.shard0 "Test Failed." "[ RUN      ] E.Passes" "[       OK ] E.Passes (0 ms)" \
    "[ RUN      ] E.Fails" "/e.cpp:3: Failure" "[  FAILED  ] E.Fails (2 ms)" "[ RUN      ] E.Crashes" "last"
  echo "End testing: now"
} >"$tmp/Testing/Temporary/LastTest.log"
printf 'The following tests FAILED:\n\t  2 - B.Fails (Failed)\n\t  3 - C.Crashes (SEGFAULT)\n' >"$tmp/console.log"

out=$(bash "$script" "$tmp" "$tmp/console.log")
fail() { echo "$1"; echo "$out"; exit 1; }
grep -q "A.Passes" <<<"$out" && fail "a passing test was listed"
grep -qx -- "--- B.Fails (Failed)" <<<"$out" || fail "no heading with the reason for B.Fails"
grep -q "noise before" <<<"$out" && fail "a line before the failure was shown"
grep -A4 -x "/b.cpp:12: Failure" <<<"$out" | grep -qx "  2" || fail "B.Fails' failure lines missing"
grep -q "FAILED  \]" <<<"$out" && fail "the digest ran past the failure into gtest's summary"
grep -A3 -x -- "--- C.Crashes (SEGFAULT)" <<<"$out" | grep -qx "last words" || fail "no output end for the crash"
d=$(awk '/^--- /{on = /^--- D.Long/} on' <<<"$out" | wc -l)
((d <= 42)) || fail "D.Long not bounded: $d lines"
shard=$(sed -n '/^--- test_x.shard0/,$p' <<<"$out")
grep -qx "tests that failed in it: E.Fails" <<<"$shard" || fail "the shard's failed test not named"
grep -qx "stopped during: E.Crashes" <<<"$shard" || fail "the test the shard stopped in not named"
grep -q "tests that failed in it" <<<"$(sed -n '/^--- B.Fails/,/^--- C/p' <<<"$out")" && fail "a single test named again"
echo "ok"
