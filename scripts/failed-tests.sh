#!/usr/bin/env bash
# Prints, for each test that failed in a ctest run, its name and its failure
# lines: every gtest "Failure" line or sanitizer report with the lines after
# it, at most MAX_LINES a test; the last lines of its output when it has none
# (a crash or a time-out). For an entry that runs a shard of a program's tests,
# also the names of those that failed and of the one it stopped in. Reads the run's Testing/Temporary/LastTest.log;
# ctest's console output, when given, adds each test's reason (Timeout,
# SEGFAULT, ...).
#   failed-tests.sh BUILD_DIR [CTEST_CONSOLE_LOG]
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
console=${2:-/dev/null}
[ -f "$log" ] || { echo "no test log at $log"; exit 0; }
[ -f "$console" ] || console=/dev/null
awk -v max="${MAX_LINES:-40}" -v after="${LINES_AFTER:-8}" -v tail_lines=15 -v max_tests=25 '
  # ctest'"'"'s summary: "  12 - Suite.Name (Timeout)"
  FILENAME == ARGV[1] {
    if (match($0, /^[ \t]*[0-9]+ - .* \([^)]*\)$/)) {
      line = $0
      sub(/^[ \t]*[0-9]+ - /, "", line)
      reason = line
      sub(/ \([^)]*\)$/, "", line)
      sub(/^.* \(/, "", reason)
      sub(/\)$/, "", reason)
      why[line] = reason
    }
    next
  }
  function is_failure(s) {
    return s ~ /: Failure$/ || s ~ /^Failure$/ || s ~ /ERROR: (Address|Leak|Memory)Sanitizer/ ||
           s ~ /WARNING: ThreadSanitizer/ || s ~ /runtime error:/ || s ~ /^terminate called/ ||
           s ~ /Assertion .* failed/ || s ~ /^C\+\+ exception with description/
  }
  function emit(   i, j, shown, found, from) {
    failed++
    if (failed > max_tests) return
    printf "--- %s%s\n", name, (name in why) ? " (" why[name] ")" : ""
    # An entry that runs many tests in one process (a shard): which of them
    # failed, and the one under way when it stopped.
    if (gfailed != "" && gfailed != " " name) print "tests that failed in it:" gfailed
    if (running != "" && running != name) print "stopped during: " running
    shown = 0
    found = 0
    for (i = 0; i < n && shown < max; i++) {
      if (!is_failure(out[i])) continue
      found = 1
      for (j = i; j < n && j <= i + after && shown < max; j++) {
        if (j > i && (is_failure(out[j]) || out[j] ~ /^\[ +(FAILED|OK) +\]/)) break
        print out[j]
        shown++
      }
      i = j - 1
    }
    if (!found) {
      print "(no failure line; the last lines of its output:)"
      from = n > tail_lines ? n - tail_lines : 0
      for (i = from; i < n; i++) print out[i]
    }
    if (shown >= max) print "(more in " FILENAME ")"
  }
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); n = 0; state = 0; passed = 0; gfailed = ""; running = ""; next }
  state == 0 && $0 == "Output:" { state = 1; next }
  state == 1 { state = 2; next }  # the dashes under "Output:"
  state == 2 && $0 == "<end of output>" { state = 3; next }
  state == 2 && /^\[ RUN      \] / { running = $4 }
  state == 2 && /^\[       OK \] / { running = "" }
  state == 2 && /^\[  FAILED  \] [^ ]+ \(/ { running = ""; gfailed = gfailed " " $4 }
  state == 2 { out[n++] = $0; next }
  state == 3 && $0 == "Test Passed." { passed = 1; next }
  state == 3 && index($0, "\"" name "\" end time:") == 1 { if (!passed) emit(); state = 4; next }
  END {
    if (failed > max_tests) printf "(%d more failed tests: see %s)\n", failed - max_tests, FILENAME
  }
' "$console" "$log"
