#!/usr/bin/env bash
# Lists the tests of a ctest run that did not run through, and fails when one
# of them is not a test that runs only when asked (scripts/tests-run-when-asked.txt):
# the tests ctest skipped or did not run (its "did not run" list: a skip code,
# a skip pattern, a disabled test), the gtest tests that skipped (GTEST_SKIP,
# also inside a program's shard, which ctest counts as passed), and the
# programs that hold disabled tests (DISABLED_).
# Usage: skipped-tests.sh BUILD_DIR CONSOLE_LOG [LIST]  (CONSOLE_LOG: ctest's output)
set -euo pipefail
build=$1
console=$2
list=${3:-$(dirname "$0")/tests-run-when-asked.txt}
where=$(basename "$build")
log="$build/Testing/Temporary/LastTest.log"

# name<TAB>why, one line per test that did not run through
found=$(
  {
    if [ -f "$console" ]; then
      awk '/^The following tests did not run:/ { on = 1; next }
           on && match($0, /^[ \t]*[0-9]+ - /) {
             rest = substr($0, RLENGTH + 1)
             name = rest; sub(/ \(.*$/, "", name)
             why = rest; sub(/^[^(]*\(/, "", why); sub(/\)[ \t]*$/, "", why)
             print name "\tctest: " why; next }
           { on = 0 }' "$console"
    fi
    if [ -f "$log" ]; then
      awk '/^[0-9]+\/[0-9]+ Test: / { entry = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", entry) }
           /^\[ RUN      \]/ { why = "" }
           / Skipped$/ { getline why; next }
           /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
             print $4 "\t" (why == "" ? "skipped" : why) " (in " entry ")"; why = ""; next }
           /YOU HAVE [0-9]+ DISABLED TESTS?/ { print entry "\tholds disabled tests (DISABLED_)" }' "$log"
    fi
  } | sort -u -t $'\t' -k1,1
)

allowed() {  # name: 0 when the list lets it skip in this build
  awk -v name="$1" -v where="$where" '
    /^[ \t]*(#|$)/ { next }
    $1 == name { n = split($2, b, ","); for (i = 1; i <= n; i++) if (b[i] == "all" || b[i] == where) ok = 1 }
    END { exit ok ? 0 : 1 }' "$list"
}
bad=0
asked=()
while IFS=$'\t' read -r name why; do
  [ -n "$name" ] || continue
  if allowed "$name"; then
    asked+=("$name")
  else
    [ "$bad" = 1 ] || echo "tests that skipped in $where (only those of $(basename "$list") may):"
    echo "  $name: $why"
    bad=1
  fi
done <<<"$found"
if ((${#asked[@]})); then
  echo "skipped in $where, as they run only when asked: ${asked[*]}"
fi
exit "$bad"
