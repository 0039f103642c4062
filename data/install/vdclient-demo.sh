#!/bin/sh
# vdclient-demo: plays the installed demo. Starts the demo server (the demo's
# rule script) on a free loopback port, lists it as the demo's only server, runs
# the client on the installed demo data and stops the server when the client
# ends. Arguments go to the client (for example: --headless --frames 30).
#
# Where the client writes: the data folder when it can be written, else the
# user's folders ($XDG_CONFIG_HOME/vdclient for the settings and the server
# list, $XDG_STATE_HOME/vdclient for the logs and this server's log).
set -eu
bin=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$bin")
share=$prefix/share/vdclient
data=$share/demo
server=$prefix/libexec/vdclient/vdtestserver
[ -x "$server" ] || { echo "vdclient-demo: the demo server $server is missing" >&2; exit 1; }
[ -f "$data/vd.ini" ] || { echo "vdclient-demo: the demo data $data is missing" >&2; exit 1; }

xdg() {  # an XDG variable's value when it is an absolute path, else the one under HOME; empty without both
  case "${1:-}" in
    /*) echo "$1/vdclient" ;;
    *) case "${HOME:-}" in /*) echo "$HOME/$2/vdclient" ;; esac ;;
  esac
}
if [ -w "$data" ] && [ ! -e "$data/installed" ]; then
  settings=$data
  state=$data
else
  settings=$(xdg "${XDG_CONFIG_HOME:-}" .config)
  state=$(xdg "${XDG_STATE_HOME:-}" .local/state)
  # No folder to write to: the client says which variable to set.
  [ -n "$settings" ] && [ -n "$state" ] || exec "$bin/vdclient" --data "$data" "$@"
fi
mkdir -p "$settings" "$state"

log=$state/server.log
: >"$log"
"$server" --demo "$share/demo.script" >"$log" 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM
address=
i=0
while [ $i -lt 100 ]; do
  address=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9][0-9]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$address" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
  i=$((i + 1))
done
if [ -z "$address" ]; then
  echo "vdclient-demo: the demo server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
# The server list names this run's server only; the servers remembered from
# earlier runs point at ports that are gone, so the settings forget them.
printf '[Demo]\r\n127.0.0.1\r\nDemo_Town 127.0.0.1 %s 0 1\r\n[END]\r\n' "${address##*:}" >"$settings/server.lst"
if [ -f "$settings/vd.ini" ] && [ -w "$settings/vd.ini" ]; then
  awk 'BEGIN { skip = 0 }
       /^\[/ { skip = ($0 ~ /^\[DEFAULT SERVER\]\r?$/) }
       !skip { print }' "$settings/vd.ini" >"$settings/vd.ini.new" && mv "$settings/vd.ini.new" "$settings/vd.ini"
fi
status=0
"$bin/vdclient" --data "$data" "$@" || status=$?
exit "$status"
