#!/usr/bin/env bash
# A build that takes its demo set from another build's pristine folder gets an
# exact copy of it: every file with its bytes, nothing left over from an
# earlier copy, and a clear stop (with nothing written) when the folder holds
# no built set.
set -euo pipefail
script="$1/data/demo/CopyDemoSet.cmake"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$1"; exit 1; }
from=$tmp/from
mkdir -p "$from/menu" "$from/map" "$from/help"
printf 'ini' >"$from/vd.ini"
printf 'list' >"$from/server.lst"
printf 'pack\0bytes' >"$from/menu/share.dat"
printf 'map' >"$from/map/001.dat"
printf 'help' >"$from/help/0001.dat"

to=$tmp/to
mkdir -p "$to/gone"
printf 'old' >"$to/gone/stale.dat"
printf 'old' >"$to/vd.ini"
cmake -DFROM="$from" -DTO="$to" -P "$script" >/dev/null
diff -r "$from" "$to" || fail "the copy differs from its source"

# A folder without a whole set (a plain build that stopped half way, or the
# wrong path) stops the copy and leaves this build's set as it was.
rm "$from/map/001.dat"
out=$(cmake -DFROM="$from" -DTO="$to" -P "$script" 2>&1) && fail "a folder without a built set was copied"
grep -q "holds no built demo set (no map/001.dat)" <<<"$out" || fail "no clear error: $out"
[ -f "$to/map/001.dat" ] || fail "the failed copy removed this build's set"
out=$(cmake -DFROM="$tmp/missing" -DTO="$to" -P "$script" 2>&1) && fail "a missing folder was copied"
grep -q "holds no built demo set" <<<"$out" || fail "no clear error: $out"
echo "demo set copy test passed"
