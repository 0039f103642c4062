#!/usr/bin/env bash
# A build folder configured in another place (the checkout moved or copied, the
# build folder with it) has a CMake cache that CMake refuses: it names the old
# source and build folders. forget_moved_build removes that cache and CMake's
# own folders of the build (CMakeFiles), so that the next configure starts
# afresh here; the rest of the build folder (a player's run folder with its
# settings, built data) stays. A build folder configured here is left alone.
# Sourced by the scripts that configure (run.sh, test.sh, bench.sh), or run:
#   scripts/moved-build.sh BUILD_DIR...   (from the checkout's root)

# build folder (relative to the checkout's root, the current folder)
forget_moved_build() {
  local dir=$1 cache=$1/CMakeCache.txt src bin
  [ -f "$cache" ] || return 0
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  bin=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
  # The same folders, also when reached by another path (a link, a mount).
  if [ -n "$src" ] && [ -n "$bin" ] && [ "$src" -ef . ] && [ "$bin" -ef "$dir" ]; then
    return 0
  fi
  echo "$dir was configured for the checkout at ${src:-?} (build folder ${bin:-?}): configuring afresh here"
  rm -f "$cache"
  find "$dir" -name CMakeFiles -type d -prune -exec rm -rf {} +
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  for d in "$@"; do forget_moved_build "$d"; done
fi
