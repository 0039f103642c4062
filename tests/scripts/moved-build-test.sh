#!/usr/bin/env bash
# A checkout copied or moved with its configured build folder: CMake refuses
# the folder's cache (it names the old places); forget_moved_build removes the
# cache and CMake's folders, so the folder configures and builds afresh, and
# keeps the rest of it (a run folder's settings). A build folder configured in
# place, also reached through a link, is left as it is.
set -euo pipefail
. "$1/scripts/moved-build.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$1"; exit 1; }
mkdir -p "$tmp/a"
printf 'cmake_minimum_required(VERSION 3.16)\nproject(moved NONE)\nadd_custom_target(game ALL COMMAND ${CMAKE_COMMAND} -E touch built)\n' \
  >"$tmp/a/CMakeLists.txt"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$tmp/a" -B "$tmp/a/build/release" "${gen[@]}" >/dev/null
cmake --build "$tmp/a/build/release" >/dev/null
mkdir -p "$tmp/a/build/release/demo"
echo "Volume=3" >"$tmp/a/build/release/demo/vd.ini"
ln -s "$tmp/a" "$tmp/link"

# In place, and through a link: left alone.
for root in "$tmp/a" "$tmp/link"; do
  out=$(cd "$root" && forget_moved_build build/release)
  [ -z "$out" ] || fail "a build in place was configured afresh ($root): $out"
  [ -f "$tmp/a/build/release/CMakeCache.txt" ] || fail "the cache of a build in place was removed ($root)"
done

# Copied (the old place still there) and moved (gone).
cp -a "$tmp/a" "$tmp/copy"
mv "$tmp/link" "$tmp/old-link"
for root in "$tmp/copy" "$tmp/moved"; do
  [ "$root" = "$tmp/moved" ] && mv "$tmp/a" "$tmp/moved"
  if (cd "$root" && cmake -S . -B build/release >/dev/null 2>&1); then
    fail "CMake took the cache of another place ($root): this test shows nothing"
  fi
  out=$(cd "$root" && forget_moved_build build/release)
  grep -q "configuring afresh" <<<"$out" || fail "a moved build was not named ($root)"
  [ ! -e "$root/build/release/CMakeFiles" ] || fail "CMakeFiles left ($root)"
  (cd "$root" && cmake -S . -B build/release "${gen[@]}" >/dev/null && cmake --build build/release >/dev/null) ||
    fail "the moved build did not configure and build afresh ($root)"
  grep -qx "Volume=3" "$root/build/release/demo/vd.ini" || fail "the run folder's settings were lost ($root)"
  out=$(cd "$root" && forget_moved_build build/release)
  [ -z "$out" ] || fail "a build configured afresh was configured afresh again ($root)"
done
# No build folder yet: nothing to do.
(cd "$tmp" && forget_moved_build build/none) || fail "a missing build folder failed"
echo "ok"
