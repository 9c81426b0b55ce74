#!/bin/sh
# Resizing the window under a virtual X server with a window manager: from the moment the
# window has its new size, the screen never shows the old layout cut off, nor a white strip
# where the window grew (resize_probe reads the screen as fast as it can after each resize).
# Growing, shrinking and changing shape (wide to portrait and back), on the start screen and in
# the editor.
#
#   resize_window_e2e.sh DOLLMAKER ART RESIZE_PROBE
set -eu
BIN="$1"
ART="$2"
PROBE="$3"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
wm=""
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null || true; [ -n "$wm" ] && kill $wm 2>/dev/null || true; [ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1600x1200
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
fail=0
for screen in start editor; do
  if [ $screen = editor ]; then printf 'tap Firstbutton\n' > "$work/s.txt"; else : > "$work/s.txt"; fi
  echo 'wait 60000' >> "$work/s.txt"
  "$BIN" --art "$ART" --size 800x600 --ads none --data-dir "$work/data" --script "$work/s.txt" \
    > /dev/null 2> "$work/app.err" &
  app=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
  sleep 1
  echo "$screen:"
  mkdir -p "$work/$screen"
  RESIZE_PROBE_SHOTS="$work/$screen" "$PROBE" "$wid" 900x700 800x600 1000x620 600x900 1280x800 760x560 || fail=1
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  app=""
done
[ -n "${DOLL_KEEP_SCREENSHOTS:-}" ] && cp -r "$work/start" "$work/editor" "$DOLL_KEEP_SCREENSHOTS/"
[ $fail = 0 ] || { echo "a resize showed the old layout or a white strip"; exit 1; }
echo "resize: ok"
