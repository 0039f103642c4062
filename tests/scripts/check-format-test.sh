#!/usr/bin/env bash
# The format check reads a tree that is not a git checkout (an exported or
# copied tree): it passes a formatted file and fails on one clang-format would
# change, and on a tree where it finds no source at all.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/src/core"
cp "$1/scripts/check-format.sh" "$tmp/scripts/"
cp "$1/.clang-format" "$tmp/"
run() { bash "$tmp/scripts/check-format.sh" >/dev/null 2>&1; }
if run; then
  echo "not refused: a tree with no source"
  exit 1
fi
printf 'int F() { return 1; }\n' >"$tmp/src/core/A.cpp"
run || { echo "refused: a formatted file"; exit 1; }
printf 'int  G( ){return 2;}\n' >"$tmp/src/core/B.cpp"
if run; then
  echo "not refused: a file clang-format would change, outside a git checkout"
  exit 1
fi
echo "format check test passed"
