#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format (with the
# root .clang-format) makes of it. `scripts/check-format.sh --fix` formats them.
# The files are found by path, not asked of git: a tree exported or copied
# without its .git folder is checked all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests tools fuzz bench -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
# Finding nothing means the tree is not where the script thinks: that is no pass.
[ ${#files[@]} -gt 0 ] || { echo "format check: no C++ file found under $PWD" >&2; exit 1; }
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format check passed (${#files[@]} files)"
