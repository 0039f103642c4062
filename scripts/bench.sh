#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program once. A program
# exits non-zero when one of its targets is missed or a case a target reads
# failed; the script runs the rest all the same, names those programs at the
# end and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
missed=()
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
