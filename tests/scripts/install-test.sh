#!/usr/bin/env bash
# The install as a player gets it: `cmake --install` of the built tree into a
# temporary prefix puts the client, the launcher, the demo server, the demo data,
# the desktop entry and its icon in their places. The install tree is then made
# read-only and the installed game is run headless on its demo with the XDG
# folders pointed at temporary ones: everything it writes (settings, the server
# list, logs, the lock, a crash dump) lands in those folders; nothing in the
# install tree, the working folder or the home folder.
#   install-test.sh BUILD_DIR [crash]   (crash: also check the crash dump; not
#                                        under the sanitizers, whose own handler
#                                        takes the signal)
set -euo pipefail
build=$1
crash=${2:-}
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $1"
  exit 1
}
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }

# What the install gives.
for f in bin/vdclient bin/vdclient-demo libexec/vdclient/vdtestserver share/vdclient/demo.script \
  share/vdclient/demo/vd.ini share/vdclient/demo/server.lst share/vdclient/demo/menu/share.dat \
  share/vdclient/demo/map/001.dat share/vdclient/demo/installed share/applications/vdclient.desktop \
  share/icons/hicolor/64x64/apps/vdclient.png; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for f in bin/vdclient bin/vdclient-demo libexec/vdclient/vdtestserver; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
[ "$(head -c 8 "$prefix/share/icons/hicolor/64x64/apps/vdclient.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the icon is no PNG file"
grep -qx 'Exec=vdclient-demo' "$prefix/share/applications/vdclient.desktop" || fail "the desktop entry does not run the launcher"
grep -qx 'Icon=vdclient' "$prefix/share/applications/vdclient.desktop" || fail "the desktop entry names no icon"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (scripts/deps.sh installs it)"
desktop-file-validate "$prefix/share/applications/vdclient.desktop" || fail "the desktop entry is not valid"

# The installed game, read-only, run by a user whose folders are all temporary.
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
listing >"$tmp/before"
mkdir -p "$tmp/home" "$tmp/work"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state XDG_PICTURES_DIR=$tmp/pictures
config=$XDG_CONFIG_HOME/vdclient
state=$XDG_STATE_HOME/vdclient
cd "$tmp/work"

# 1. The launcher: the demo server started, listed, the client run on the demo.
"$prefix/bin/vdclient-demo" --headless --frames 30 >"$tmp/run1.log" 2>&1 || { cat "$tmp/run1.log"; fail "the launcher's run failed"; }
[ -f "$config/vd.ini" ] || fail "no settings in $config"
# The user's copy starts as the shipped defaults (the client adds what it keeps).
missing=$(grep -Fxv -f "$config/vd.ini" "$prefix/share/vdclient/demo/vd.ini" || true)
[ -z "$missing" ] || fail "the user's settings lack the shipped lines: $missing"
grep -q '^Demo_Town 127\.0\.0\.1 [0-9][0-9]* 0 1' "$config/server.lst" || fail "the launcher listed no demo server"
grep -q '^listening on 127\.0\.0\.1:' "$state/server.log" || fail "the demo server's log is not in $state"
[ -f "$state/vdclient.lock" ] || fail "the instance lock is not in $state"

# 1b. The launcher without HOME: the XDG folders are enough; without those too
# the client's own line names what to set.
env -u HOME "$prefix/bin/vdclient-demo" --headless --frames 5 >"$tmp/run1b.log" 2>&1 || { cat "$tmp/run1b.log"; fail "the launcher's run without HOME failed"; }
status=0
env -u HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME "$prefix/bin/vdclient-demo" --headless --frames 5 >"$tmp/run1c.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the launcher without any user folder went on"
grep -q 'parameter not set' "$tmp/run1c.log" && { cat "$tmp/run1c.log"; fail "the launcher's shell stopped on the unset HOME"; }
grep -q 'XDG_CONFIG_HOME' "$tmp/run1c.log" || { cat "$tmp/run1c.log"; fail "the client's line on the missing folders is not shown"; }

# 2. The client alone (it finds its data beside bin), with the user's settings
# turned to logging: the log goes to the state folder; a crash leaves its
# dump there.
sed -i 's/^WriteLog=0/WriteLog=1/' "$config/vd.ini"
grep -q '^WriteLog=1' "$config/vd.ini" || fail "the demo settings have no WriteLog line to change"
if [ "$crash" = crash ]; then
  "$prefix/bin/vdclient" --headless --frames 100000000 >"$tmp/run2.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    grep -q 'program start' "$state/log.txt" 2>/dev/null && break
    sleep 0.1
  done
  kill -SEGV "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  dumps=$(find "$state" -maxdepth 1 -type f -name 'vdclient*' ! -name vdclient.lock | wc -l)
  [ "$dumps" -ge 1 ] || { ls -la "$state"; cat "$tmp/run2.log"; fail "no crash dump in $state"; }
else
  "$prefix/bin/vdclient" --headless --frames 30 >"$tmp/run2.log" 2>&1 || { cat "$tmp/run2.log"; fail "the client's run failed"; }
fi
grep -q 'program start' "$state/log.txt" || fail "the client's log is not in $state"

# Nothing written anywhere else.
listing >"$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "the install tree changed"
[ -z "$(ls -A "$tmp/work")" ] || fail "files in the working folder: $(ls -A "$tmp/work")"
[ -z "$(ls -A "$tmp/home")" ] || fail "files in the home folder: $(find "$tmp/home")"
[ ! -e "$tmp/pictures" ] || [ -z "$(ls -A "$tmp/pictures")" ] || fail "pictures without a screenshot"
echo "installed: $(cd "$prefix" && find . -type f | wc -l) files; written: $(cd "$tmp" && find config state -type f | sort | tr '\n' ' ')"
