#!/usr/bin/env bash
# The windowed client's processor time while the player does nothing: on the
# server list, then standing in the demo world, each measured over a span of
# wall time (60 s unless given) and printed as a share of one core, against its
# target: at most 3% on the server list and 3% standing in the world. Exits 2
# when a share is over its target.
#   DISPLAY=:N bash bench/idle_cost.sh [build folder] [seconds]
# Needs an X display (Xvfb will do) and xdotool. The client runs on a fresh
# copy of the build's pristine demo set against the demo server on a free
# loopback port. VD_IDLE_PERF=<folder> records a profile of each span there
# (perf record -g: server_list.data, world.data).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
span=${2:-60}
[ -n "${DISPLAY:-}" ] || { echo "DISPLAY is not set" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing" >&2; exit 1; }
work=$(mktemp -d)
server=
client=
# The client takes a terminate signal as a close request (the quit dialog):
# it is killed outright.
cleanup() {
  [ -z "$client" ] || kill -KILL "$client" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/demo-pristine" "$work/demo"
# The user agreement was read on an earlier start: the clicks below go from the
# server list straight to the login screen.
sed -i 's/^FirstLogin=1/FirstLogin=0/' "$work/demo/vd.ini"
. scripts/demo-server.sh
start_demo_server "$build" "$work/server.log" "$work/demo/server.lst" || exit 1
server=$demo_server
(cd "$work/demo" && exec "$(cd - >/dev/null && realpath "$build/vdclient")" --data .) >"$work/client.log" 2>&1 &
client=$!

ticks() { awk '{ print $14 + $15 }' "/proc/$client/stat"; }
# Processor time over wall time of the client for $span seconds, against the
# target share of one core ($2 percent).
missed=0
measure() {
  local hz t0 t1 w0 w1
  hz=$(getconf CLK_TCK)
  t0=$(ticks); w0=$(date +%s.%N)
  if [ -n "${VD_IDLE_PERF:-}" ]; then
    perf record -q -g -p "$client" -o "$VD_IDLE_PERF/${1// /_}.data" -- sleep "$span" >/dev/null 2>&1
  else
    sleep "$span"
  fi
  t1=$(ticks); w1=$(date +%s.%N)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v w0="$w0" -v w1="$w1" -v what="$1" -v target="$2" \
    'BEGIN { share = 100 * t / hz / (w1 - w0)
             printf "%-12s %5.2f%% of one core (%.2f s cpu over %.1f s wall)  (target <= %g%%) %s\n",
                    what, share, t / hz, w1 - w0, target, share <= target ? "ok" : "MISSED"
             exit share <= target ? 0 : 1 }' || missed=1
}
window=
for _ in $(seq 100); do
  window=$(xdotool search --pid "$client" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the client opened no window" >&2; cat "$work/client.log" >&2; exit 1; }
sleep 3
measure "server list" 3

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
click 173 190        # the group
click 400 184        # its server
click 731 453        # "Login"
sleep 1
click 400 160        # the account box
xdotool type --window "$window" --delay 50 wanderer
xdotool key --window "$window" Tab
xdotool type --window "$window" --delay 50 secret1
xdotool key --window "$window" Return
sleep 3              # the character list
xdotool key --window "$window" Return
sleep 5              # the world
if ! grep -q "state world" "$work/server.log"; then
  echo "the client did not reach the world; server log:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
[ -z "${VD_IDLE_SHOT:-}" ] || import -window root "$VD_IDLE_SHOT"
measure "world" 3
[ "$missed" = 0 ] || { echo "a target was missed" >&2; exit 2; }
