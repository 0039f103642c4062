#!/usr/bin/env bash
# Builds the client and runs it in a window on the bundled demo data.
# Extra arguments go to the client (for example: --headless --frames 30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ ! -x build/release/vdclient ]; then
  echo "not yet: the client's entry point is not built"
  exit 0
fi
cd build/release/demo
exec ../vdclient "$@"
