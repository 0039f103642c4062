# Sourced by the scripts that play the demo: starts the demo server on a free
# loopback port and lists it as the demo's only server.
#   start_demo_server BUILD_DIR LOG SERVER_LST
# sets demo_server (its process id) and demo_address (127.0.0.1:PORT), writes
# SERVER_LST; on a server that does not start it prints its log and returns 1.
start_demo_server() {
  local build=$1 log=$2 list=$3
  : >"$log"
  "$build/vdtestserver" --demo data/demo/server/demo.script >"$log" 2>&1 &
  demo_server=$!
  demo_address=
  for _ in $(seq 100); do
    demo_address=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9][0-9]*\)$/\1/p' "$log" | head -n 1)
    [ -n "$demo_address" ] && break
    kill -0 "$demo_server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$demo_address" ]; then
    echo "the demo server did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  printf '[Demo]\r\n127.0.0.1\r\nDemo_Town 127.0.0.1 %s 0 1\r\n[END]\r\n' "${demo_address##*:}" >"$list"
}
