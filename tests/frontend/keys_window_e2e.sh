#!/bin/sh
# Keys in the real window under a virtual X server, typed by a real X input tool: Tab to an
# item tile, Return, then Ctrl+Z; the doll on screen must change and then come back.
set -eu
BIN="$1"
ART="$2"
DIFF="$3"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# Headless first: it leaves the opt-out (so the start button leads straight in), counts the Tab
# presses that reach the tile, and tells where the doll is drawn.
{
  printf 'ads consent required\ntap optOut_Btn\nlocate Firstbutton\ntap Firstbutton\nwait 250\ndump Background\n'
  for _ in $(seq 60); do printf 'key tab\nget focus\n'; done
} > "$work/first.txt"
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/first.txt" > "$work/first.out"
tabs=$(grep '"field":"focus"' "$work/first.out" | grep -n '"Nosebutton3"' | head -n 1 | cut -d: -f1)
num() { grep '"node":"Background"' "$work/first.out" | sed "s/.*\"$1\":\([0-9.]*\).*/\1/" | cut -d. -f1; }
bx=$(num x); by=$(num y); bw=$(num width); bh=$(num height)
play=$(grep '"node":"Firstbutton","screenX"' "$work/first.out" | sed 's/.*"screenX":\([0-9.]*\),"screenY":\([0-9.]*\).*/\1 \2/' | awk '{printf "%d %d", $1, $2}')
[ -n "$tabs" ] && [ -n "$bw" ] && [ -n "$play" ] || { echo "no focus order or doll in: $(cat "$work/first.out")"; exit 1; }

start_xvfb 1280x1024

cat > "$work/window.txt" <<SCRIPT
tap Firstbutton
wait 500
capture $work/before.png
wait 4500
capture $work/tapped.png
get historySteps
wait 3000
capture $work/undone.png
get historySteps
get canRedo
dump Nose
SCRIPT
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --script "$work/window.txt" > "$work/window.out" 2>"$work/window.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
for _ in $(seq 100); do [ -s "$work/before.png" ] && break; sleep 0.05; done
# The pointer into the window, still, before the first key: a moving mouse takes the ring away.
xdotool mousemove --window "$wid" 5 5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.3
for _ in $(seq "$tabs"); do xdotool key --clearmodifiers Tab; sleep 0.03; done
sleep 0.2
xdotool key --clearmodifiers Return
sleep 3.5
xdotool key ctrl+z
wait $app
cat "$work/window.out"
grep -q '"field":"historySteps","value":1' "$work/window.out" || { echo "Return did not tap the tile"; cat "$work/window.err"; exit 1; }
grep -q '"field":"historySteps","value":0' "$work/window.out" || { echo "Ctrl+Z did not undo"; cat "$work/window.err"; exit 1; }
grep -q '"node":"Nose".*"page":1,' "$work/window.out" || { echo "the nose is not back"; exit 1; }
changed=$("$DIFF" "$work/before.png" "$work/tapped.png" "$bx" "$by" "$bw" "$bh")
back=$("$DIFF" "$work/before.png" "$work/undone.png" "$bx" "$by" "$bw" "$bh")
echo "doll pixels changed by Return: $changed, left changed after Ctrl+Z: $back"
[ "$changed" -gt 20 ] || { echo "the doll on screen did not change"; exit 1; }
[ "$back" -eq 0 ] || { echo "the doll on screen did not come back"; exit 1; }

# Under a window manager: F11 and Alt+Return take the window to the whole screen and back,
# Ctrl+Q quits; a save just before the window's close button is whole on disk.
openbox >/dev/null 2>&1 &
wm=$!
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null || true; kill $wm 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 0.5
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
start() {
  "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --pictures-dir "$work/pictures" > /dev/null 2>"$work/$1.err" &
  app=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
  sleep 0.8
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
ended() {  # the app ended by itself within 3 s, with code 0
  for _ in $(seq 30); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then kill "$app"; echo "$1 did not end the app"; exit 1; fi
  wait "$app" || { echo "$1 ended the app with an error"; cat "$work/$2.err"; exit 1; }
}
start full
[ "$(geometry "$wid")" = "540x960" ] || { echo "the window is not 540x960 at first: $(geometry "$wid")"; exit 1; }
xdotool key F11
sleep 0.8
[ "$(geometry "$wid")" = "1280x1024" ] || { echo "F11 did not fill the screen: $(geometry "$wid")"; exit 1; }
xdotool key alt+Return
sleep 0.8
[ "$(geometry "$wid")" = "540x960" ] || { echo "Alt+Return did not give the window back: $(geometry "$wid")"; exit 1; }
# The window manager done with the change before the window goes.
sleep 1
xdotool key ctrl+q
ended "Ctrl+Q" full

start close
xdotool mousemove --window "$wid" $play click 1
sleep 0.8
xdotool key ctrl+s
sleep 0.15
wmctrl -c "Doll Maker"
ended "the close button" close
saved=$(ls "$work/pictures"/dollmaker-*.png 2>/dev/null | head -n 1)
[ -n "$saved" ] || { echo "no picture after Ctrl+S and the close button"; ls -la "$work/pictures"; exit 1; }
"$DIFF" "$saved" "$saved" 0 0 1 1 >/dev/null || { echo "the picture is not whole: $saved"; exit 1; }
echo "keys in the window: ok"
