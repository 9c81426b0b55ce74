#!/bin/sh
# The item pages in the real window under a virtual X server, clicked by a real X input tool:
# a category tab, a flipper's next button and an item button; the doll on screen must change.
set -eu
BIN="$1"
ART="$2"
DIFF="$3"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# Headless first: it leaves the opt-out (so the start button leads straight in) and tells
# where the three buttons are and where the doll is drawn.
cat > "$work/first.txt" <<SCRIPT
ads consent required
tap optOut_Btn
tap Firstbutton
wait 250
locate Panelsbutton3
tap Panelsbutton3
locate Category3button1
tap Category3button1
locate Bottomwearbutton5
dump Background
SCRIPT
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/first.txt" > "$work/first.out"
at() { grep "\"node\":\"$1\",\"screenX\"" "$work/first.out" | sed 's/.*"screenX":\([0-9.]*\),"screenY":\([0-9.]*\).*/\1 \2/' | awk '{printf "%d %d", $1, $2}'; }
num() { grep '"node":"Background"' "$work/first.out" | sed "s/.*\"$1\":\([0-9.]*\).*/\1/" | cut -d. -f1; }
tab=$(at Panelsbutton3); next=$(at Category3button1); item=$(at Bottomwearbutton5)
bx=$(num x); by=$(num y); bw=$(num width); bh=$(num height)
[ -n "$tab" ] && [ -n "$next" ] && [ -n "$item" ] && [ -n "$bw" ] || { echo "no positions in: $(cat "$work/first.out")"; exit 1; }

start_xvfb 1280x1024

cat > "$work/window.txt" <<SCRIPT
tap Firstbutton
wait 500
capture $work/before.png
wait 9000
capture $work/after.png
dump Bottomwear1
dump Panels2
SCRIPT
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --script "$work/window.txt" > "$work/window.out" 2>"$work/window.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
for _ in $(seq 100); do [ -s "$work/before.png" ] && break; sleep 0.05; done
sleep 0.3
click() {
  xdotool mousemove --window "$wid" $1 $2
  sleep 0.15
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
  sleep 0.4
}
click $tab
click $next
click $item
wait $app
cat "$work/window.out"
grep -q '"node":"Panels2".*"page":3,' "$work/window.out" || { echo "the tab click did not reach the tab"; cat "$work/window.err"; exit 1; }
grep -q '"node":"Bottomwear1".*"page":5,' "$work/window.out" || { echo "the flipper or item click was lost"; cat "$work/window.err"; exit 1; }
changed=$("$DIFF" "$work/before.png" "$work/after.png" "$bx" "$by" "$bw" "$bh")
echo "doll pixels changed: $changed"
[ "$changed" -gt 200 ] || { echo "the doll on screen did not change"; exit 1; }
echo "item pages in the window: ok"
