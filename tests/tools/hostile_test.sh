#!/usr/bin/env bash
# kavro-replay under hostile programs and paths. Every case checks the exit
# code, the one line said (or none), that every file there before is
# byte-identical afterwards with no temporaries left, that no process of the
# case is left, and that it ended within its bound. Cases needing root (a
# device node, a full file system) run in a private mount namespace on a
# tmpfs, never against the real /dev.
# Usage: hostile_test.sh KAVRO_REPLAY HOSTILE_PROGRAM WORK_DIR [--private-mounts]
# A new case is a call to run_case (or a few lines around it) below.
set -uo pipefail
replay=$1
program=$2
work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
export LSAN_OPTIONS="suppressions=$root/tests/display/leak_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failures=0
serial=0

fail() {
  echo "FAIL: $case_name: $*"
  failures=$((failures + 1))
  case_ok=0
}

# Type, size and content of everything under the case's folder.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | sort | while read -r type path; do
    if [ "$type" = f ]; then echo "f $path $(sha256sum <"$path" | cut -c1-64)"; else echo "$type $path"; fi
  done)
}

# The processes that carry this case's tag in their environment.
tagged_processes() {
  grep -l -s -a "HOSTILE_TAG=$1\$" /proc/[0-9]*/environ 2>/dev/null | grep -v "^/proc/$$/" || true
}

# run_case NAME CODE PATTERN BOUND -- COMMAND...: runs COMMAND in the case's
# folder ($dir, prepared by the caller), with HOSTILE_TAG set.
# PATTERN: the one "kavro-replay:" line on standard error (grep -E), or ""
# for none; line_prefix=kavro looks at the library's lines instead.
run_case() {
  case_name=$1 want_code=$2 want_line=$3 bound=$4
  shift 5
  case_ok=1
  local before after started ended code lines count tag leftover
  before=$(snapshot "$dir")
  tag="$$-$((++serial))"
  log=$work/logs/$tag
  started=$(date +%s%N)
  (cd "$dir" && HOSTILE_TAG=$tag timeout -s KILL $((bound + 30)) "$@" >"$log.out" 2>"$log.err")
  code=$?
  ended=$(date +%s%N)
  check_after "$tag" "$code" "$before" "$started" "$ended"
}

check_after() {
  local tag=$1 code=$2 before=$3 started=$4 ended=$5 lines count after waited
  [ "$code" = "$want_code" ] || fail "exit code $code, wanted $want_code"
  lines=$(grep -E "^${line_prefix:-kavro-replay}:" "$log.err" || true)
  count=$(printf '%s' "$lines" | grep -c . || true)
  if [ -z "$want_line" ]; then
    [ "$count" = 0 ] || fail "wanted no line, said: $lines"
  elif [ "$count" != 1 ] || ! printf '%s\n' "$lines" | grep -Eq -- "$want_line"; then
    fail "wanted one line matching /$want_line/, said: $lines (all in $log.err)"
  fi
  after=$(snapshot "$dir")
  while read -r entry; do
    [ -z "$entry" ] && continue
    grep -qxF -- "$entry" <<<"$after" || fail "changed or removed: $entry"
  done <<<"$before"
  if [ -z "${allow_temporaries:-}" ] && grep -Eq '\.part-[0-9]+-[0-9]+( |$)' <<<"$after"; then
    fail "temporaries left: $(grep -E '\.part-[0-9]+-[0-9]+( |$)' <<<"$after")"
  fi
  waited=0
  while [ -n "$(tagged_processes "$tag")" ] && [ $waited -lt 20 ]; do sleep 0.1; waited=$((waited + 1)); done
  leftover=$(tagged_processes "$tag")
  if [ -n "$leftover" ]; then
    fail "processes left: $(for p in $leftover; do p=${p#/proc/}; tr '\0' ' ' <"/proc/${p%%/*}/cmdline" 2>/dev/null; echo; done)"
    for p in $leftover; do p=${p#/proc/}; kill -KILL "${p%%/*}" 2>/dev/null; done
  fi
  local seconds=$(((ended - started) / 1000000000))
  [ "$seconds" -le "$bound" ] || fail "took $seconds s, bound $bound s"
  [ "$case_ok" = 1 ] && echo "ok: $case_name (${seconds}s)"
}

# A fresh folder for a case, with a script and a precious file in it.
new_dir() {
  dir=$work/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  printf 'KAVRO_PERIODIC(3);\nKAVRO_MOUSE(10, 20);\n' >"$dir/s.scr"
  echo precious >"$dir/old.gif"
}

# Runs kavro-replay in the background, sends it a signal after a second and
# checks as run_case does.
signal_case() {
  local name=$1 signal=$2 want=$3 line=$4
  shift 4
  case_name=$name want_code=$want want_line=$line bound=15
  case_ok=1
  local before tag started pid code
  before=$(snapshot "$dir")
  tag="$$-$((++serial))"
  log=$work/logs/$tag
  started=$(date +%s%N)
  (cd "$dir" && exec env HOSTILE_TAG="$tag" "$@" >"$log.out" 2>"$log.err") &
  pid=$!
  sleep 1.5
  kill -"$signal" "$pid"
  { wait "$pid"; } 2>/dev/null
  code=$?
  check_after "$tag" "$code" "$before" "$started" "$(date +%s%N)"
}

private_mount_cases() {
  local mnt=$work/private
  mkdir -p "$mnt"
  mount -t tmpfs -o size=256k tmpfs "$mnt" || { echo "skipped: no tmpfs could be mounted"; return; }
  dir=$mnt/device
  mkdir -p "$dir"
  printf 'KAVRO_PERIODIC(3);\n' >"$dir/s.scr"
  mknod "$dir/full" c 1 7
  run_case "a device node as the GIF is refused and kept" 2 "cannot write .*full: it is a device" 10 -- \
    "$replay" "$program" s.scr --gif full
  [ -c "$dir/full" ] || fail "the device node is gone"

  dir=$mnt/full
  mkdir -p "$dir"
  printf 'KAVRO_PERIODIC(400);\n' >"$dir/s.scr"
  echo precious >"$dir/old.gif"
  echo precious >"$dir/frame-000002.png"
  # The file system full to the last block.
  dd if=/dev/zero of="$dir/filler" bs=1k status=none 2>/dev/null
  run_case "a full disk fails the GIF and keeps the old one" 2 "cannot write .*old.gif" 20 -- \
    "$replay" "$program" s.scr --gif old.gif
  run_case "a full disk fails the frames and keeps the old ones" 2 "cannot write .*frame-" 20 -- \
    "$replay" "$program" s.scr --out .
  umount "$mnt"
}

if [ "${4:-}" = "--private-mounts" ]; then
  private_mount_cases
  exit $((failures > 0))
fi

rm -rf "$work"
mkdir -p "$work/logs"

# Data loss: outputs over inputs, and a failed run's outputs.
new_dir gif-kept
run_case "a failed run leaves an existing GIF alone" 4 "is it a KAVRO program" 10 -- "$replay" /bin/true s.scr --gif old.gif
new_dir gif-program
cp "$program" "$dir/prog"
run_case "the program as the GIF is refused" 2 "the GIF ./prog is the program" 10 -- "$replay" ./prog s.scr --gif ./prog
run_case "the script as the GIF is refused" 2 "the GIF s.scr is the script" 10 -- "$replay" "$program" s.scr --gif s.scr
new_dir gif-odd
mkdir "$dir/folder.gif"
ln -s old.gif "$dir/link.gif"
mkfifo "$dir/fifo.gif"
run_case "a folder as the GIF is refused" 2 "folder.gif: it is a folder" 10 -- "$replay" "$program" s.scr --gif folder.gif
run_case "a symbolic link as the GIF is refused" 2 "link.gif: it is a symbolic link" 10 -- "$replay" "$program" s.scr --gif link.gif
run_case "a FIFO as the GIF is refused" 2 "fifo.gif: it is a FIFO" 10 -- "$replay" "$program" s.scr --gif fifo.gif
run_case "standard output as the GIF is refused" 2 "cannot write /dev/stdout" 10 -- "$replay" "$program" s.scr --gif /dev/stdout
new_dir compare
(cd "$dir" && "$replay" "$program" s.scr --out ref >/dev/null 2>&1) || fail "making the reference frames"
run_case "frames into their own reference folder are refused" 2 "into the reference folder ref" 10 -- \
  "$replay" "$program" s.scr --out ref --compare ref
run_case "frames into a folder inside the reference folder are refused" 2 "into the reference folder" 10 -- \
  "$replay" "$program" s.scr --out ref/new --compare ref
run_case "a GIF into the reference folder is refused" 2 "into the reference folder" 10 -- \
  "$replay" "$program" s.scr --gif ref/a.gif --compare ref
new_dir frame-script
printf 'KAVRO_PERIODIC(3);\n' >"$dir/frame-000001.png"
run_case "frames over the script are refused" 2 "would overwrite the script" 10 -- "$replay" "$program" frame-000001.png --out .

# References that are damaged or of another size.
new_dir references
mkdir "$dir/ref"
(cd "$dir" && "$replay" "$program" s.scr --frames 0,1 --out ref >/dev/null 2>&1) || fail "making the reference frames"
head -c 60 "$dir/ref/frame-000000.png" >"$dir/cut.png" && mv "$dir/cut.png" "$dir/ref/frame-000000.png"
run_case "a truncated reference is unreadable, not missing" 1 "frame-000000.png is unreadable: " 10 -- \
  "$replay" "$program" s.scr --frames 0 --out new --compare ref
# A PNG header claiming 8192 x 8192, which is never decoded.
printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x02\0\0\0' >"$dir/ref/frame-000001.png"
run_case "an oversized reference differs by its size" 1 "frame-000001.png is 8192 x 8192, the frame 595 x 496" 10 -- \
  "$replay" "$program" s.scr --frames 1 --out new2 --compare ref

# Hangs and runaway processes.
for mode in fork-sleep fork-exec fork-setsid; do
  new_dir "$mode"
  run_case "a child left by the program ($mode) holds nothing" 0 "" 20 -- \
    env HOSTILE_MODE=$mode "$replay" "$program" s.scr --gif new.gif
done
new_dir never-wait
run_case "a program that never waits is bounded by --max-seconds" 5 "stopped after 2 seconds.*--max-seconds" 10 -- \
  env HOSTILE_MODE=never-wait "$replay" "$program" s.scr --max-seconds 2 --gif old.gif
new_dir wrapper
printf '#!/bin/sh\nsleep 100\n' >"$dir/wrapper"
chmod +x "$dir/wrapper"
run_case "a program that is no KAVRO program and never ends is bounded" 5 "stopped after 2 seconds.*--max-seconds" 10 -- \
  "$replay" ./wrapper s.scr --max-seconds 2
new_dir program-folder
mkdir "$dir/prog"
run_case "a folder as the program is refused" 2 "cannot run program ./prog: it is a folder" 5 -- "$replay" ./prog s.scr
new_dir fifo-script
mkfifo "$dir/fifo.scr"
run_case "a FIFO as the script is refused without blocking" 2 "fifo.scr: it is a FIFO" 5 -- "$replay" "$program" fifo.scr
new_dir crash
run_case "a crash is reported at its turn and leaves the GIF alone" 4 "crashed \(signal 11, .*\) at turn 3 \(after a tick, script line 1\)" 10 -- \
  env HOSTILE_MODE=crash-at-3 "$replay" "$program" s.scr --gif old.gif
run_case "an early end is reported at its turn" 3 "ended by itself at turn 3 \(after a tick, script line 1\)" 10 -- \
  env HOSTILE_MODE=exit-at-3 "$replay" "$program" s.scr --out frames

# Signals: a long replay with a lingering child, ended from outside.
for signal in INT TERM; do
  new_dir "signal-$signal"
  printf 'KAVRO_PERIODIC(2000000000);\n' >"$dir/s.scr"
  signal_case "SIG$signal ends the run, the program and its child" "$signal" $((128 + $(kill -l "$signal"))) "interrupted" \
    env HOSTILE_MODE=fork-sleep "$replay" "$program" s.scr --frames 0 --gif old.gif
done
new_dir signal-KILL
printf 'KAVRO_PERIODIC(2000000000);\n' >"$dir/s.scr"
# Killed outright, nothing can clean up after it: the frame being written
# when it died may stay behind under its hidden temporary name.
allow_temporaries=1 signal_case "SIGKILL of kavro-replay ends the program too" KILL 137 "" \
  env HOSTILE_MODE=fork-sleep "$replay" "$program" s.scr --out frames
frames=$(ls "$dir/frames" | wc -l)
sleep 1
[ "$(ls "$dir/frames" | wc -l)" = "$frames" ] || fail "frames are still being written"

# The library's own picture.
new_dir picture
mkdir "$dir/picture.png"
line_prefix=kavro run_case "KAVRO_PICTURE that cannot be written exits non-zero" 1 \
  "cannot write the picture to picture.png: it is a folder" 20 -- env KAVRO_BACKEND=headless KAVRO_PICTURE=picture.png "$program"

if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && unshare -m --propagation private true 2>/dev/null; then
  unshare -m --propagation private bash "$0" "$replay" "$program" "$work" --private-mounts || failures=$((failures + 1))
else
  echo "skipped: the cases with a device node and a full disk need root and a private mount namespace"
fi
echo "$failures failed"
[ "$failures" -eq 0 ]
