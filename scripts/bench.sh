#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program once. A program
# exits non-zero when one of its targets is missed or a case a target reads
# failed; the script runs the rest all the same, names those programs at the
# end and exits non-zero.
#
#   bash scripts/bench.sh [benchmark options]
#   bash scripts/bench.sh --table
#
# --table makes the README's benchmark table: every program with five
# interleaved repetitions, pinned to one core with taskset where there is one
# (VD_BENCH_CORE, 2 unless given), then bench/idle_cost.sh on $DISPLAY (or on
# an Xvfb display of its own when none is set and Xvfb is there); it prints a
# line a target (program, target, figure, met or missed), with the date and the
# machine's load before and after. VD_BENCH_JOBS sets the build's jobs;
# VD_BENCH_BUILD=0 runs the programs as they are built.
set -euo pipefail
cd "$(dirname "$0")/.."
table=0
if [ "${1:-}" = "--table" ]; then
  table=1
  shift
fi
if [ "${VD_BENCH_BUILD:-1}" != 0 ]; then
  bash scripts/deps.sh
  . scripts/moved-build.sh
  forget_moved_build build/release
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${VD_BENCH_JOBS:-$(nproc)}"
fi
missed=()

if ((table == 0)); then
  for b in build/release/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@" || missed+=("$(basename "$b") (exit $?)")
  done
  if ((${#missed[@]})); then
    echo "== targets missed or failed in: ${missed[*]}"
    exit 1
  fi
  echo "== every target met"
  exit 0
fi

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${VD_BENCH_CORE:-2}")
fi
load() { cut -d' ' -f1-3 /proc/loadavg; }
out=$(mktemp -d)
xvfb=
finish() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$out"
}
trap finish EXIT
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load_before=$(load)
for b in build/release/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name" >&2
  "${pin[@]}" "$b" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true "$@" >"$out/$name.txt" 2>&1 || missed+=("$name")
done

# The idle cost needs a display: the one set, or an Xvfb display of our own.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    break
  done
fi
if [ -n "${DISPLAY:-}" ]; then
  echo "== idle_cost.sh on $DISPLAY" >&2
  "${pin[@]}" bash bench/idle_cost.sh >"$out/idle_cost.txt" 2>&1 || missed+=("idle_cost.sh")
else
  echo "no display for bench/idle_cost.sh (no DISPLAY, no Xvfb): left out" >"$out/idle_cost.txt"
  missed+=("idle_cost.sh (not run)")
fi
load_after=$(load)

# The ratio lines each program prints ("Ratios (same run, ...)") and the idle
# cost's lines, one table line each.
echo
echo "Benchmark table: $started, ${pin[*]:-not pinned}, five interleaved repetitions (medians)," \
  "load average $load_before before, $load_after after, $(nproc) cores"
echo
echo "| program | figure | target | measured | |"
echo "|---|---|---|---|---|"
for f in "$out"/*.txt; do
  name=$(basename "$f" .txt)
  awk -v prog="$name" '
    function trim(s) { gsub(/^ +| +$/, "", s); gsub(/  +/, " ", s); return s }
    /^Ratios \(same run/ { on = 1; next }
    on && /^  / {
      line = substr($0, 3)
      if (match(line, / FAILED \(/)) {
        printf "| %s | %s | | %s | FAILED |\n", prog, trim(substr(line, 1, RSTART - 1)), trim(substr(line, RSTART + 8))
        next
      }
      if (!match(line, / +-?[0-9.]+(x the (speed|time|memory)| us)/)) next
      label = trim(substr(line, 1, RSTART - 1))
      rest = trim(substr(line, RSTART))
      figure = rest; target = ""; verdict = "shown"
      if (match(rest, /\(target [<>]= [0-9.]+\)/)) {
        target = substr(rest, RSTART + 8, RLENGTH - 9)
        figure = substr(rest, 1, RSTART - 1)
        after = trim(substr(rest, RSTART + RLENGTH))
        verdict = after ~ /^ok/ ? "met" : "MISSED"
        sub(/^(ok|MISSED) */, "", after)
        if (after != "") figure = figure " " after
      }
      printf "| %s | %s | %s | %s | %s |\n", prog, label, target, trim(figure), verdict
    }
    prog == "idle_cost" && / of one core / {
      what = trim(substr($0, 1, 12))
      match($0, /\(target <= [0-9.]+%\)/)
      target = substr($0, RSTART + 8, RLENGTH - 9)
      figure = trim(substr($0, 13, RSTART - 13))
      printf "| idle_cost.sh | %s | %s | %s | %s |\n", what, target, figure, $0 ~ /MISSED/ ? "MISSED" : "met"
    }' "$f"
done
if ((${#missed[@]})); then
  echo
  echo "targets missed or failed in: ${missed[*]} (their output follows)"
  for m in "${missed[@]}"; do
    m=${m%% *}
    m=${m%.sh}
    [ -f "$out/$m.txt" ] && { echo "== $m"; tail -n 40 "$out/$m.txt"; }
  done
  exit 1
fi
