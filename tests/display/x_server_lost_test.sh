#!/usr/bin/env bash
# The X server goes away under a running bridge: the program says so in one
# line and ends with 1 at once, instead of waiting on the dead connection.
# Run by scripts/display-tests; it starts and kills an Xvfb of its own, so it
# runs in the pass without a window manager only.
# Usage: x_server_lost_test.sh path/to/kavro-bridge output-directory
set -euo pipefail

bridge=$(realpath "$1")
out=$2
mkdir -p "$out"
if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "ok: a lost X server is checked in the pass without a window manager"
  exit 0
fi
work=$(mktemp -d)
xvfb_pid=
pid=
cleanup() {
  set +e
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: the private Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && exec "$bridge" >"$out/bridge.stdout" 2>"$out/bridge.stderr") &
pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^KAVRO Graphics\$" >/dev/null 2>&1 && break
  sleep 0.1
done
# Let it animate for a while, so the loss comes in the middle of its waits.
sleep 1
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: kavro-bridge still runs 10 s after its X server ended ($(ps -o pcpu= -p "$pid")% CPU)"
  exit 1
fi
code=0
wait "$pid" || code=$?
pid=
failures=0
[ "$code" = 1 ] && echo "ok: it ends with 1 when the X server goes away" ||
  { echo "FAIL: it ended with $code, not 1"; failures=1; }
if grep -q "the connection to the X display $DISPLAY was lost" "$out/bridge.stderr"; then
  echo "ok: it says the connection was lost"
else
  echo "FAIL: no line about the lost connection in: $(head -c 300 "$out/bridge.stderr")"
  failures=1
fi
[ "$failures" -eq 0 ]
