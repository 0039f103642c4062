#!/usr/bin/env bash
# Builds the client and runs it in a window on the bundled demo data, against the
# demo server (tools/vdtestserver --demo data/demo/server/demo.script) started on
# a free loopback port for this run and stopped when the client ends.
#   --replay   plays the bundled recording of server traffic (data/demo/replay)
#              instead of starting the server
# Other arguments go to the client (for example: --headless --frames 30
# --screenshot shot.bmp).
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
replay=0
args=()
for a in "$@"; do
  if [ "$a" = "--replay" ]; then replay=1; else args+=("$a"); fi
done
bash scripts/deps.sh
# A checkout moved or copied with its build folder configures that folder afresh.
. scripts/moved-build.sh
forget_moved_build build/release
cmake --preset release >/dev/null
# Only what the game needs (the client, the demo server, the demo tools and
# data: the "game" target); scripts/test.sh builds the tests and the rest.
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target game
if [ ! -x build/release/vdclient ]; then
  echo "not yet: the client's entry point is not built"
  exit 0
fi
demo=build/release/demo
# A relative screenshot path names a file in the folder the script was started in.
for i in "${!args[@]}"; do
  if [ "${args[$i]}" = "--screenshot" ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    f=${args[$((i + 1))]}
    case "$f" in /*) ;; *) args[$((i + 1))]="$caller/$f" ;; esac
  fi
done
# The replay setting lives in the demo's vd.ini: set it for this run.
sed -i '/^PlayMode=/d' "$demo/vd.ini"
if [ "$replay" = 1 ]; then
  cp data/demo/replay/record.txt "$demo/record.txt"
  sed -i 's/^\[LOGIN\]\r\?$/&\nPlayMode=1/' "$demo/vd.ini"
  cd "$demo"
  exec ../vdclient --data . "${args[@]+"${args[@]}"}"
fi

# The demo server on a free loopback port; its first line names the address.
log="$demo/server.log"
. scripts/demo-server.sh
stop_server() {
  if [ -n "${demo_server:-}" ] && kill -0 "$demo_server" 2>/dev/null; then
    kill "$demo_server" 2>/dev/null || true
    wait "$demo_server" 2>/dev/null || true
  fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM
start_demo_server build/release "$log" "$demo/server.lst" || exit 1
address=$demo_address
echo "demo server on $address (log: $log); log in with any account and password"
# The demo's server list (written above) names this server only. Remembered
# servers of earlier runs point at ports that are gone: the demo's settings
# forget them.
awk 'BEGIN { skip = 0 }
     /^\[/ { skip = ($0 ~ /^\[DEFAULT SERVER\]\r?$/) }
     !skip { print }' "$demo/vd.ini" >"$demo/vd.ini.new" && mv "$demo/vd.ini.new" "$demo/vd.ini"
cd "$demo"
status=0
../vdclient --data . "${args[@]+"${args[@]}"}" || status=$?
exit "$status"
