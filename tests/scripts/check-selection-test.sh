#!/usr/bin/env bash
# The selection check passes a pattern each of whose alternatives selects a
# test, and fails, naming the alternative, on one that selects nothing (a test
# renamed), an empty alternative, or a pattern that selects nothing at all; a
# "|" inside parentheses does not split.
set -euo pipefail
script="$1/scripts/check-selection.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'add_test(LoopbackOne "true")\nadd_test(NetLinkTwo "true")\nadd_test(Suite.Thread "true")\n' \
  >"$tmp/CTestTestfile.cmake"
fail() { echo "$1"; echo "$out"; exit 1; }
while IFS=';' read -r pattern passes named; do
  status=0
  out=$(bash "$script" "$tmp" "$pattern" 2>&1) || status=$?
  if [ "$passes" = 1 ] && [ "$status" != 0 ]; then fail "refused: '$pattern'"; fi
  if [ "$passes" = 0 ] && [ "$status" != 1 ]; then fail "not refused: '$pattern'"; fi
  [ -z "$named" ] || grep -qF -- "$named" <<<"$out" || fail "'$pattern': no line naming $named"
done <<'CASES'
Loopback|NetLink|Thread;1;
Loopback|Gone|Thread;0;matches 'Gone'
Nothing;0;matches 'Nothing'
(Loop|Net)back|Suite\.Thread;1;
(Gone|Lost)One|NetLink;0;'(Gone|Lost)One'
Loopback|;0;an empty alternative
CASES
echo "ok"
