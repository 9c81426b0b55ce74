#!/bin/sh
# The export box in the real window under a virtual X server: Ctrl+E typed by a real X input
# tool opens it, the script picks 2048 and taps Export, and the picture lands in the pictures
# folder at that height, with the note naming it.
set -eu
BIN="$1"
ART="$2"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null || true; [ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# Headless first: it leaves the opt-out, so the start button leads straight in.
printf 'ads consent required\ntap optOut_Btn\n' > "$work/first.txt"
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/first.txt" > /dev/null

start_xvfb 1280x1024

cat > "$work/window.txt" <<SCRIPT
tap Firstbutton
wait 800
dump exportBox
capture $work/ready.png
wait 4000
dump exportBox
get focus
tap exportSize3
tap exportGo
wait 3000
dump exportBox
get note
SCRIPT
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --pictures-dir "$work/pictures" --script "$work/window.txt" > "$work/window.out" 2>"$work/window.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
for _ in $(seq 100); do [ -s "$work/ready.png" ] && break; sleep 0.05; done
xdotool mousemove --window "$wid" 5 5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers ctrl+e
wait $app
app=""
cat "$work/window.out"
boxes=$(grep '"node":"exportBox"' "$work/window.out" | sed 's/.*"visible":\([a-z]*\).*/\1/' | tr '\n' ' ')
[ "$boxes" = "false true false " ] || { echo "the box was not opened by Ctrl+E and closed by Export: $boxes"; cat "$work/window.err"; exit 1; }
grep -q '"field":"focus","value":"exportClose"' "$work/window.out" || { echo "the box did not take the focus"; exit 1; }
set -- "$work"/pictures/*.png
[ "$#" -eq 1 ] && [ -f "$1" ] || { echo "no picture, or more than one: $*"; exit 1; }
name=$(basename "$1")
grep -q "\"field\":\"note\",\"value\":\"Saved $name in" "$work/window.out" || { echo "the note does not name $name"; exit 1; }
# The height from the PNG header: bytes 20 to 23, big-endian.
height=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
echo "exported $name, $height pixels tall"
[ "$height" -eq 2048 ] || { echo "the picture is $height pixels tall, not 2048"; exit 1; }
