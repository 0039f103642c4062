#!/usr/bin/env bash
# Builds the client and runs it in a window on the bundled demo data.
#   --replay   plays the bundled recording of server traffic (data/demo/replay)
#              instead of starting live
# Other arguments go to the client (for example: --headless --frames 30).
set -euo pipefail
cd "$(dirname "$0")/.."
replay=0
args=()
for a in "$@"; do
  if [ "$a" = "--replay" ]; then replay=1; else args+=("$a"); fi
done
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ ! -x build/release/vdclient ]; then
  echo "not yet: the client's entry point is not built"
  exit 0
fi
demo=build/release/demo
# The replay setting lives in the demo's vd.ini: set it for this run.
sed -i '/^PlayMode=/d' "$demo/vd.ini"
if [ "$replay" = 1 ]; then
  cp data/demo/replay/record.txt "$demo/record.txt"
  sed -i 's/^\[LOGIN\]\r\?$/&\nPlayMode=1/' "$demo/vd.ini"
fi
cd "$demo"
exec ../vdclient --data . "${args[@]+"${args[@]}"}"
