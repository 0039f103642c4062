#!/usr/bin/env bash
# Fails when a pattern that selects tests by name (ctest -R) selects nothing in
# a build, or when one of its alternatives (the parts between its top-level
# "|") selects nothing there: a test renamed or gone would otherwise drop out
# of the selection without a word. Names each alternative that matches no test.
# Usage: check-selection.sh BUILD_DIR PATTERN
set -euo pipefail
build=$1
pattern=$2
count() {  # ctest's count of the tests a pattern selects
  ctest --test-dir "$build" -N -R "$1" 2>/dev/null | sed -n 's/^Total Tests: *\([0-9]*\)$/\1/p'
}
# The top-level alternatives: a "|" inside parentheses or brackets, or after a
# backslash, does not split.
alternatives=$(awk -v re="$pattern" 'BEGIN {
  depth = 0; cur = ""
  for (i = 1; i <= length(re); i++) {
    c = substr(re, i, 1)
    if (c == "\\") { cur = cur c substr(re, i + 1, 1); i++; continue }
    if (c == "(" || c == "[") depth++
    if ((c == ")" || c == "]") && depth > 0) depth--
    if (c == "|" && depth == 0) { print ">" cur; cur = ""; continue }
    cur = cur c
  }
  print ">" cur
}')
bad=0
[ "$(count "$pattern")" -gt 0 ] 2>/dev/null || { echo "no test of $build matches '$pattern'"; bad=1; }
while IFS= read -r alt; do
  alt=${alt#>}
  if [ -z "$alt" ]; then
    echo "an empty alternative in '$pattern' selects every test"
    bad=1
  elif ! [ "$(count "$alt")" -gt 0 ] 2>/dev/null; then
    echo "no test of $build matches '$alt' (of '$pattern')"
    bad=1
  fi
done <<<"$alternatives"
exit "$bad"
