#!/usr/bin/env bash
# The client and its display: without a display (and without --headless) it ends
# at once with a clear message and a non-zero code; when the display goes away
# while it runs, it ends at once with a message and its own code, without a
# crash, and the settings file is still whole.
#   display-loss-test.sh CLIENT DEMO_SET
# Exits 77 (skipped) when the demo set or Xvfb is not there.
set -uo pipefail
client="$1"
demo="$2"
fail() { echo "FAIL: $1"; exit 1; }
[ -x "$client" ] || fail "no client at $client"
[ -f "$demo/menu/share.dat" ] || { echo "no built demo set at $demo: skipped"; exit 77; }
tmp=$(mktemp -d)
xpid=""
cpid=""
cleanup() {
    [ -n "$cpid" ] && kill "$cpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
cp -r "$demo" "$tmp/run"
cp "$tmp/run/vd.ini" "$tmp/vd.ini.before"

# 1. No display at all.
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= timeout 20 "$client" --data "$tmp/run" >/dev/null 2>"$tmp/err1"
code=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" -ne 0 ] && [ "$code" -ne 124 ] || fail "no display: exit code $code (stderr: $(cat "$tmp/err1"))"
grep -q "no display" "$tmp/err1" || fail "no display: no message on stderr: $(cat "$tmp/err1")"
[ "$ms" -lt 10000 ] || fail "no display: took $ms ms to end"
grep -q "no display" "$tmp/run/log.txt" 2>/dev/null || fail "no display: not in the log"
echo "no display: exit $code after $ms ms"

# 2. The display goes away while the client runs.
command -v Xvfb >/dev/null || { echo "Xvfb missing: the display loss case is skipped"; exit 77; }
# A display of our own, taken only once it answers. A display server that does
# not come up or dies under the client is the machine's fault, not the
# client's: it is said, and the case is tried once more on a new display.
start_display() {
    rm -f "$tmp/displayfd"
    exec 3>"$tmp/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >"$tmp/xvfb.err" 2>&1 &
    xpid=$!
    exec 3>&-
    for _ in $(seq 300); do
        if [ -s "$tmp/displayfd" ]; then
            display=":$(head -n1 "$tmp/displayfd")"
            xwininfo -display "$display" -root >/dev/null 2>&1 && return 0
        fi
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the display server did not come up: $(tail -n3 "$tmp/xvfb.err")"
    kill "$xpid" 2>/dev/null
    xpid=""
    return 1
}
window_open() { xwininfo -display "$display" -root -tree 2>/dev/null | grep -q "800x600+"; }
# Starts the client on a new display and waits for its 800 x 600 window.
# Returns 2 when the display server failed, or SDL could not open it (worth
# one more try).
start_client() {
    start_display || return 2
    DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$client" --data "$tmp/run" >/dev/null 2>"$tmp/err2" &
    cpid=$!
    for _ in $(seq 600); do
        window_open && return 0
        kill -0 "$cpid" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$xpid" 2>/dev/null || ! xwininfo -display "$display" -root >/dev/null 2>&1; then
        echo "the display server went away before the client's window came: $(tail -n3 "$tmp/xvfb.err")"
        kill "$cpid" 2>/dev/null
        wait "$cpid" 2>/dev/null
        kill "$xpid" 2>/dev/null
        cpid="" xpid=""
        return 2
    fi
    if kill -0 "$cpid" 2>/dev/null; then
        fail "no window of the client on $display within 60 s: $(cat "$tmp/err2")"
    fi
    wait "$cpid"
    local code=$?
    # SDL's own opening of the display (Xlib's XOpenDisplay, before any code of
    # ours runs on it) was seen to fail now and then under the address
    # sanitizer on a busy machine while the display answered other programs:
    # the new display server hung up on the connection's first message.
    if grep -q "x11 not available" "$tmp/err2"; then
        echo "SDL could not open the display $display (the client said: $(head -n1 "$tmp/err2"))"
        kill "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
        cpid="" xpid=""
        return 2
    fi
    fail "the client ended with code $code before its window came on a display that answers: $(cat "$tmp/err2")"
}
command -v xwininfo >/dev/null || { echo "xwininfo missing: the display loss case is skipped"; exit 77; }
tries=0
while :; do
    tries=$((tries + 1))
    start_client && break
    [ "$tries" -lt 3 ] || fail "the display could not be opened in $tries tries: the display loss case could not be run"
done
sleep 1  # a few frames drawn on it
kill -0 "$cpid" 2>/dev/null || fail "the client ended before the display went away: $(cat "$tmp/err2")"
kill "$xpid"
wait "$xpid" 2>/dev/null
xpid=""
code=""
for _ in $(seq 300); do
    if ! kill -0 "$cpid" 2>/dev/null; then
        wait "$cpid"
        code=$?
        break
    fi
    sleep 0.1
done
[ -n "$code" ] || fail "the client ran on for 30 s without its display"
cpid=""
[ "$code" -ne 0 ] || fail "display lost: exit code 0"
[ "$code" -lt 128 ] || fail "display lost: killed by signal $((code - 128)) (stderr: $(cat "$tmp/err2"))"
grep -q "display was lost" "$tmp/err2" || fail "display lost: no message: $(cat "$tmp/err2")"
grep -q "display was lost" "$tmp/run/log.txt" || fail "display lost: not in the log"
[ -s "$tmp/run/vd.ini" ] || fail "display lost: vd.ini gone or empty"
grep -q "^\[" "$tmp/run/vd.ini" || fail "display lost: vd.ini holds no section"
echo "display lost: exit $code"
