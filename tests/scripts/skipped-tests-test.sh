#!/usr/bin/env bash
# The skip check of the test command fails on a gtest test that skipped (also
# inside a shard, which ctest counts as passed), on a test ctest skipped, and
# on a program with disabled tests, naming each with its reason; it lets pass
# the tests that run only when asked, in the builds their line names.
set -euo pipefail
script="$1/scripts/skipped-tests.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/list.txt" <<'EOF'
# a comment
Soak.Long  all  runs when asked
Asan.Only  ci-asan  says nothing under the sanitizer
EOF
gtest_block() {  # ctest entry, then gtest output lines
  local entry=$1
  shift
  printf '1/3 Testing: %s\n1/3 Test: %s\nOutput:\n' "$entry" "$entry"
  printf '%s\n' "$@"
  printf '<end of output>\nTest Passed.\n\n'
}
skipped() {  # test, reason: gtest's lines for a skipped test
  printf '%s\n' "[ RUN      ] $1" "/x/t.cpp:12: Skipped" "$2" "" "[  SKIPPED ] $1 (3 ms)"
}
fail() { echo "$1"; echo "$out"; exit 1; }
# build folder, passes (0/1), gtest output of a shard, ctest's "did not run" lines, then lines the output must hold
check() {
  local where=$1 passes=$2 shard=$3 notrun=$4 status=0
  shift 4
  mkdir -p "$tmp/$where/Testing/Temporary"
  # shellcheck disable=SC2086
  {
    gtest_block test_a.shard0 "[ RUN      ] A.Runs" "[       OK ] A.Runs (1 ms)"
    gtest_block test_b.shard1 $shard
  } >"$tmp/$where/Testing/Temporary/LastTest.log"
  { echo "100% tests passed"; [ -z "$notrun" ] || printf 'The following tests did not run:\n%s\n' "$notrun"; } \
    >"$tmp/console.log"
  out=$(bash "$script" "$tmp/$where" "$tmp/console.log" "$tmp/list.txt" 2>&1) || status=$?
  if [ "$passes" = 1 ] && [ "$status" != 0 ]; then fail "refused in $where: $shard / $notrun"; fi
  if [ "$passes" = 0 ] && [ "$status" != 1 ]; then fail "not refused in $where: $shard / $notrun"; fi
  for line in "$@"; do
    grep -qF -- "$line" <<<"$out" || fail "no line '$line'"
  done
}
IFS=$'\n'
check ci-release 1 "[ RUN      ] B.Runs" ""
check ci-release 0 "$(skipped B.Skips "no font files")" "" "  B.Skips: no font files (in test_b.shard1)"
check ci-release 1 "$(skipped Soak.Long "not asked")" "" "as they run only when asked: Soak.Long"
check ci-asan 1 "$(skipped Asan.Only "sanitizer")" "" "as they run only when asked: Asan.Only"
check ci-release 0 "$(skipped Asan.Only "sanitizer")" "" "  Asan.Only: sanitizer"
check ci-release 0 "" $'\t 42 - DisplayLoss (Skipped)' "  DisplayLoss: ctest: Skipped"
check ci-tsan 0 "" $'\t  7 - Suite.Off (Disabled)\n\t  8 - Soak.Long (Skipped)' "  Suite.Off: ctest: Disabled"
check ci-release 0 "YOU HAVE 2 DISABLED TESTS" "" "  test_b.shard1: holds disabled tests"
# The summary's list of skipped tests (no time) is not a second skip.
check ci-release 1 "$(skipped Soak.Long "x")"$'\n'"[  SKIPPED ] 1 test, listed below:"$'\n'"[  SKIPPED ] Soak.Long" ""
echo "ok"
