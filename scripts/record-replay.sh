#!/usr/bin/env bash
# Records the bundled replay (data/demo/replay/record.txt) anew: the real client
# plays a short session against the demo server on a virtual display (Xvfb),
# driven by xdotool as a player would: the server list, the agreement, the login
# as "wanderer", Ayla into the world on the plaza, two clicks on the ground, a
# little while standing, then Exit. The client's own traffic record of that
# session becomes the bundled file. Needs the game built (scripts/run.sh) and
# the packages xvfb and xdotool.
#   --out FILE   writes the recording there instead of data/demo/replay/record.txt
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/demo/replay/record.txt
if [ "${1:-}" = "--out" ] && [ -n "${2:-}" ]; then out=$2; fi
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb xdotool)" >&2; exit 1; }
done
build=build/release
[ -x "$build/vdclient" ] && [ -x "$build/vdtestserver" ] && [ -d "$build/demo-pristine" ] ||
  { echo "build the game first: cmake --build --preset release --target game" >&2; exit 1; }

work=$(mktemp -d)
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
cp -r "$build/demo-pristine" "$work/demo"
record="$work/demo/record.txt"

# A display nobody uses.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$n"

. scripts/demo-server.sh
start_demo_server "$build" "$work/server.log" "$work/demo/server.lst"
pids+=("$demo_server")

root=$(pwd)
(cd "$work/demo" && exec "$root/$build/vdclient" --data .) >"$work/client.log" 2>&1 &
client=$!
pids+=($client)

# Waits (up to 30 s) until `test` holds; names what did not come.
until_() {
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    kill -0 "$client" 2>/dev/null || { echo "the client ended before $what" >&2; exit 1; }
    sleep 0.1
  done
  echo "timed out waiting for $what" >&2
  exit 1
}
window() { xdotool search --name "Greenvale" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
recorded() { grep -q -- "$1" "$record" 2>/dev/null; }
# A click at a point of the 800 x 600 game area, the window's own coordinates.
click() {
  xdotool mousemove --window "$(window)" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.7
}

until_ "the window" has_window
sleep 2
click 173 190 # the realm "Demo"
click 400 184 # its server
click 731 453 # Login
sleep 1
xdotool key End # the agreement read to its end
sleep 0.5
click 602 516 # Agree
click 400 160 # the account box
xdotool type --delay 60 wanderer
xdotool key Tab
xdotool type --delay 60 secret1
xdotool key Return
until_ "the character list" recorded " 41_49_0b_02_"
sleep 1
xdotool key Return # Ayla, the first slot, into the world
until_ "the world" recorded " 12_3c_01_00_"
sleep 3
click 526 302 # two cells east
until_ "the first walk" recorded "^0 go "
sleep 3
click 382 366 # a cell west and two north
until_ "the second walk" test "$(grep -c '^0 go ' "$record")" -ge 2
sleep 6 # the hero stands, the townsfolk stroll
xdotool key Escape
sleep 1
click 505 310 # Exit in the quit dialog
for _ in $(seq 100); do
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$client" 2>/dev/null; then
  echo "the client did not end on Exit" >&2
  exit 1
fi

cp "$record" "$out"
echo "recorded $(wc -l <"$out") lines ($(wc -c <"$out") bytes) into $out"
