#!/bin/sh
# Any colour in the real window under a virtual X server: the front hair's "Any colour" box
# opens, a hex value is typed with a real X input tool and Return takes it; the hair on screen
# must change and carry exactly the tint a swatch of that colour gives.
set -eu
BIN="$1"
ART="$2"
DIFF="$3"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# Headless first: it leaves the opt-out, tells where the doll is drawn, and the tint a swatch of
# the colour gives, through the same box and its `type`.
cat > "$work/first.txt" <<'SCRIPT'
ads consent required
tap optOut_Btn
tap Firstbutton
wait 250
dump Background
tap Panelsbutton2
tap Gotocolors
tap Customcolorbutton1
type #3a7bd5
key return
dump Hairfront1
SCRIPT
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/first.txt" > "$work/first.out"
num() { grep '"node":"Background"' "$work/first.out" | sed "s/.*\"$1\":\([0-9.]*\).*/\1/" | cut -d. -f1; }
bx=$(num x); by=$(num y); bw=$(num width); bh=$(num height)
want=$(grep '"node":"Hairfront1"' "$work/first.out" | sed 's/.*"tint":\(\[[^]]*\]\).*/\1/')
[ -n "$bw" ] && [ -n "$want" ] || { echo "no doll or tint in: $(cat "$work/first.out")"; exit 1; }
case "$want" in
  "[0.22745098039215686,0.4823529411764706,0.8352941176470589,1,0,0,0,0]") ;;
  *) echo "headless: #3a7bd5 gave the tint $want"; exit 1 ;;
esac

start_xvfb 1280x1024

cat > "$work/window.txt" <<SCRIPT
tap Firstbutton
wait 500
tap Panelsbutton2
tap Gotocolors
wait 300
capture $work/before.png
tap Customcolorbutton1
get focus
wait 4500
get customColor
tap Gotoitems
wait 300
capture $work/typed.png
dump Hairfront1
get historySteps
SCRIPT
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --script "$work/window.txt" > "$work/window.out" 2>"$work/window.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
for _ in $(seq 100); do [ -s "$work/before.png" ] && break; sleep 0.05; done
xdotool mousemove --window "$wid" 5 5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.8
xdotool type --delay 40 '#3a7bd5'
sleep 0.3
xdotool key --clearmodifiers Return
wait $app || { echo "the app failed"; cat "$work/window.out" "$work/window.err"; exit 1; }
cat "$work/window.out"
grep -q '"field":"focus","value":"customColorHex"' "$work/window.out" || { echo "the box did not take the focus"; cat "$work/window.err"; exit 1; }
grep -q '"field":"customColor","value":null' "$work/window.out" || { echo "Return did not close the box"; cat "$work/window.err"; exit 1; }
got=$(grep '"node":"Hairfront1"' "$work/window.out" | sed 's/.*"tint":\(\[[^]]*\]\).*/\1/')
[ "$got" = "$want" ] || { echo "typed #3a7bd5 gave the tint $got, a swatch gives $want"; exit 1; }
grep -q '"field":"historySteps","value":1' "$work/window.out" || { echo "not one step"; exit 1; }
changed=$("$DIFF" "$work/before.png" "$work/typed.png" "$bx" "$by" "$bw" "$bh")
echo "doll pixels changed by the typed colour: $changed"
[ "$changed" -gt 500 ] || { echo "the hair on screen did not change"; exit 1; }
echo "any colour in the window: ok"
