#!/bin/sh
# Drags a corner of the app's window as a user does (openbox: Alt + right button) from one size
# to another in small steps, while resize_probe reads the window, and prints the share of grabs
# that showed the plain background (no frame of the new size yet), then the app's peak memory.
# A measurement, not a test.
#
#   resize_drag.sh DOLLMAKER ART RESIZE_PROBE FROM_WxH TO_WxH [STEPS] [STEP_MS] [editor]
set -eu
BIN="$1"; ART="$2"; PROBE="$3"; FROM="$4"; TO="$5"; STEPS="${6:-30}"; STEP_MS="${7:-16}"
SCREEN="${8:-start}"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""; wm=""; app=""; probe=""
trap '[ -n "$probe" ] && kill $probe 2>/dev/null || true; [ -n "$app" ] && kill $app 2>/dev/null || true; [ -n "$wm" ] && kill $wm 2>/dev/null || true; [ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
fw=${FROM%x*}; fh=${FROM#*x}; tw=${TO%x*}; th=${TO#*x}
start_xvfb "$(( (fw > tw ? fw : tw) + 100 ))x$(( (fh > th ? fh : th) + 150 ))"
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
if [ "$SCREEN" = editor ]; then printf 'tap Firstbutton\n' > "$work/s.txt"; else : > "$work/s.txt"; fi
echo 'wait 60000' >> "$work/s.txt"
"$BIN" --art "$ART" --size "$FROM" --ads none --data-dir "$work/data" --script "$work/s.txt" \
  > /dev/null 2> "$work/app.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
xdotool windowmove "$wid" 10 40 windowsize "$wid" "$fw" "$fh"
sleep 1.5
# The press lies inside the window near its bottom right corner, so openbox takes that corner.
x=$((10 + fw - 20)); y=$((40 + fh - 20))
xdotool mousemove "$x" "$y"
sleep 0.2
ms=$(( STEPS * (STEP_MS + 4) + 300 ))
"$PROBE" --watch "$wid" "$ms" &
probe=$!
xdotool keydown alt mousedown 3
i=1
while [ $i -le "$STEPS" ]; do
  xdotool mousemove "$((x + (tw - fw) * i / STEPS))" "$((y + (th - fh) * i / STEPS))"
  sleep "$(echo "$STEP_MS" | awk '{print $1/1000}')"
  i=$((i + 1))
done
xdotool mouseup 3 keyup alt
wait $probe || true
probe=""
sleep 0.5
echo "final size: $(xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')" \
  "peak $(awk '/VmHWM/{print $2 " " $3}' "/proc/$app/status")"
