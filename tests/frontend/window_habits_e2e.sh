#!/bin/sh
# The window's habits under a virtual X server, with real keys and clicks (xdotool):
# undo does nothing behind the confirmation box, which takes the focus; F6, Tab and Return
# move and keep the focus; a tool's tip shows; F11 follows the window's real full-screen state.
set -eu
BIN="$1"
ART="$2"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
wm=""
trap '[ -n "$wm" ] && kill $wm 2>/dev/null || true; [ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1600x1200
opened() {  # waits for the window, then its first frame
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
  sleep 0.8
}
point() {  # where `tap NAME` would press, from a headless run at the same size
  grep "\"node\":\"$1\",\"screenX\"" "$work/where.out" |
    sed 's/.*"screenX":\([0-9.]*\),"screenY":\([0-9.]*\).*/\1 \2/' | awk '{printf "%d %d", $1, $2}'
}

# --- The box: a click on undo and Ctrl+Z behind it change nothing; it holds the focus. ---
printf 'tap Firstbutton\nwait 300\ntap Nosebutton3\nlocate Clearbuttonlandscape\nlocate Undobuttonlandscape\n' |
  "$BIN" --headless --art "$ART" --size 1280x800 --ads none --data-dir "$work/data" --script - > "$work/where.out"
clear=$(point Clearbuttonlandscape)
undo=$(point Undobuttonlandscape)
[ -n "$clear" ] && [ -n "$undo" ] || { echo "no buttons in: $(cat "$work/where.out")"; exit 1; }
cat > "$work/box.txt" <<SCRIPT
tap Firstbutton
wait 300
tap Nosebutton3
wait 1700
get focus
wait 1500
get historySteps
dump Nose
get areyousure
SCRIPT
"$BIN" --art "$ART" --size 1280x800 --ads none --data-dir "$work/data" --script "$work/box.txt" > "$work/box.out" 2>"$work/box.err" &
app=$!
opened
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool mousemove --window "$wid" $clear click 1
sleep 1.2
xdotool mousemove --window "$wid" $undo click 1
sleep 0.3
xdotool key ctrl+z
wait $app
grep -q '"field":"focus","value":"areyousureboxno"' "$work/box.out" || { echo "the box did not take the focus"; cat "$work/box.out"; exit 1; }
grep -q '"field":"historySteps","value":1' "$work/box.out" || { echo "undo reached behind the box"; cat "$work/box.out"; exit 1; }
grep -q '"node":"Nose".*"page":3,' "$work/box.out" || { echo "the doll behind the box changed"; exit 1; }
echo "box: ok"

# --- Focus: F6 jumps to the item page, Tab to its next arrow, Return flips the page and the
# focus stays on the arrow that took its place. ---
cat > "$work/focus.txt" <<SCRIPT
tap Firstbutton
wait 2500
get focus
dump Category1Flipper
SCRIPT
"$BIN" --art "$ART" --size 540x960 --ads none --data-dir "$work/data" --script "$work/focus.txt" > "$work/focus.out" 2>"$work/focus.err" &
app=$!
opened
# The pointer still, inside the window: a moving mouse takes the ring away.
xdotool mousemove --window "$wid" 5 5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.3
for k in F6 F6 Tab Return; do xdotool key --clearmodifiers $k; sleep 0.15; done
wait $app
grep -q '"node":"Category1Flipper".*"page":2,' "$work/focus.out" || { echo "F6, Tab and Return did not flip the page"; cat "$work/focus.out"; exit 1; }
grep -q '"field":"focus","value":"Category1button3"' "$work/focus.out" || { echo "the focus left the page arrow"; cat "$work/focus.out"; exit 1; }
echo "focus: ok"

# --- A tool's tip: the mouse resting on the save button names it with its key. ---
printf 'tap Firstbutton\nwait 300\nlocate Savepicbuttonlandscape\n' |
  "$BIN" --headless --art "$ART" --size 1280x800 --ads none --data-dir "$work/data" --script - > "$work/where.out"
save=$(point Savepicbuttonlandscape)
cat > "$work/tip.txt" <<SCRIPT
tap Firstbutton
wait 2500
dump toolTip
capture $work/tip.png
SCRIPT
"$BIN" --art "$ART" --size 1280x800 --ads none --data-dir "$work/data" --script "$work/tip.txt" > "$work/tip.out" 2>"$work/tip.err" &
app=$!
opened
xdotool mousemove --window "$wid" $save
wait $app
grep -q '"node":"toolTip","exists":true,"visible":true' "$work/tip.out" || { echo "no tip over the save button"; cat "$work/tip.out"; exit 1; }
[ -n "${DOLL_KEEP_SCREENSHOTS:-}" ] && cp "$work/tip.png" "$DOLL_KEEP_SCREENSHOTS/"
echo "tip: ok"

# --- Full screen, under a window manager: F11 goes from the window's real state. ---
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
expect() {  # expect SIZE WHAT
  sleep 0.9
  [ "$(geometry)" = "$1" ] || { echo "$2: the window is $(geometry), not $1"; cat "$work/full.err"; exit 1; }
}
"$BIN" --art "$ART" --size 540x960 --ads none --fullscreen --data-dir "$work/data" > /dev/null 2>"$work/full.err" &
app=$!
opened
xdotool windowfocus --sync "$wid" 2>/dev/null || true
expect 1600x1200 "--fullscreen"
xdotool key F11
expect 540x960 "the first F11 after --fullscreen"
xdotool key F11
expect 1600x1200 "F11 again"
wmctrl -r "Doll Maker" -b remove,fullscreen
expect 540x960 "the window manager's own leaving"
xdotool key F11
expect 1600x1200 "F11 after the window manager left full screen"
xdotool key F11
expect 540x960 "F11 once more"
wmctrl -r "Doll Maker" -b add,fullscreen
expect 1600x1200 "the window manager's own full screen"
xdotool key F11
expect 540x960 "F11 after the window manager's full screen"
kill $app; wait $app 2>/dev/null || true
kill $wm; wait $wm 2>/dev/null || true
wm=""
echo "full screen: ok"
