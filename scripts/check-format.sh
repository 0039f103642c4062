#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format (with the
# root .clang-format) makes of it. `scripts/check-format.sh --fix` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*' 'tests/*' 'tools/*' 'fuzz/*' 'bench/*' |
  grep -E '\.(h|cpp)$')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format check passed (${#files[@]} files)"
