#!/usr/bin/env bash
# With every font hidden (a private mount namespace with an empty tmpfs over
# the font folders), a program's text cannot show: it says so in one line,
# once, and still runs to its end. Needs root for the namespace; skipped
# otherwise.
# Usage: no_font_test.sh path/to/kavro-bridge
set -euo pipefail
bridge=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hide='for dir in /usr/share/fonts /usr/local/share/fonts; do [ -d "$dir" ] && mount -t tmpfs none "$dir"; done'
if ! unshare -m sh -c "$hide" 2>/dev/null; then
  echo "SKIPPED: no private mount namespace here (needs root)"
  exit 0
fi
code=0
(cd "$work" && unshare -m sh -c "$hide; HOME=$work XDG_CACHE_HOME=$work KAVRO_BACKEND=headless \
  KAVRO_PICTURE=$work/shot.png timeout 60 $bridge" >"$work/out" 2>"$work/err") || code=$?
failures=0
[ "$code" = 0 ] && echo "ok: the program runs to its end" || { echo "FAIL: exit code $code"; failures=1; }
said=$(grep -c "kavro: no font was found" "$work/err" || true)
[ "$said" = 1 ] && echo "ok: one line says no font was found" ||
  { echo "FAIL: the no-font line came $said times: $(head -c 400 "$work/err")"; failures=1; }
[ -s "$work/shot.png" ] && echo "ok: the picture is still written" || { echo "FAIL: no picture"; failures=1; }
[ "$failures" -eq 0 ]
