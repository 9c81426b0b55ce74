#!/bin/sh
# The real window under a virtual X server, started with a saved picture as its argument: the
# editor must show that picture's doll, pixel for pixel as a headless run that opened it, and
# not the start doll.
set -eu
BIN="$1"
ART="$2"
DIFF="$3"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# Headless: a doll of random items and colours with its hair hidden, saved; the opt-out it
# leaves lets the start button lead straight in. Then what the editor shows with the start
# doll, and with the saved one opened, and where the backdrop is.
cat > "$work/make.txt" <<SCRIPT
ads consent required
tap optOut_Btn
tap Firstbutton
wait 250
capture $work/start.png
get dollcode
random 0.31 0.72 0.05 0.93 0.47 0.66 0.12 0.88 0.29 0.54 0.71 0.18 0.39 0.83 0.61 0.07 0.95 0.42 0.26 0.58 0.77 0.14 0.36 0.69 0.51 0.03 0.84 0.22 0.63 0.45
tap Randomitembutton
tap areyousureboxyes
tap Randomcolorbutton
tap areyousureboxyes
tap Panelsbutton2
tap Hairvisibilitybutton1
permission grant
tap Savepicbutton
wait 100
SCRIPT
"$BIN" --headless --art "$ART" --size 540x960 --seed 20 --data-dir "$work/data" --pictures-dir "$work/pictures" \
  --script "$work/make.txt" > "$work/make.out"
picture=$(ls "$work"/pictures/dollmaker-*.png 2>/dev/null | head -n 1)
[ -n "$picture" ] || { echo "no picture saved: $(cat "$work/make.out")"; exit 1; }
printf 'tap Firstbutton\nwait 500\ncapture %s\ndump Background\nget historySteps\n' "$work/expected.png" > "$work/expect.txt"
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/expect.txt" "$picture" > "$work/expect.out"
num() { grep '"node":"Background"' "$work/expect.out" | sed "s/.*\"$1\":\([0-9.]*\).*/\1/" | cut -d. -f1; }
bx=$(num x); by=$(num y); bw=$(num width); bh=$(num height)
[ -n "$bw" ] && [ -n "$bh" ] || { echo "no backdrop in: $(cat "$work/expect.out")"; exit 1; }
startDiff=$("$DIFF" "$work/start.png" "$work/expected.png" "$bx" "$by" "$bw" "$bh")
[ "$startDiff" -gt 1000 ] || { echo "the saved doll looks like the start doll ($startDiff pixels differ)"; exit 1; }

start_xvfb 1280x1024

# The window, started as "Open with" starts it: the desktop entry's command line with the
# picture for its %f (the test's own options ahead of it). Its script only enters the editor
# and looks.
entry="$(dirname "$0")/../../data/dollmaker.desktop.in"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "dollmaker %f" ] || { echo "the desktop entry's Exec is '$exec_line'"; exit 1; }
printf 'tap Firstbutton\nwait 500\ncapture %s\nget historySteps\n' "$work/window.png" > "$work/window.txt"
set -- "$picture"  # what %f becomes
timeout 30 "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" \
  --script "$work/window.txt" "$@" > "$work/window.out" 2>"$work/window.err"
[ -s "$work/window.png" ] || { echo "the window drew nothing"; cat "$work/window.err"; exit 1; }
grep -q 'open failed' "$work/window.out" "$work/window.err" && { echo "the window refused the picture"; cat "$work/window.out"; exit 1; }
same=$("$DIFF" "$work/expected.png" "$work/window.png" "$bx" "$by" "$bw" "$bh")
started=$("$DIFF" "$work/start.png" "$work/window.png" "$bx" "$by" "$bw" "$bh")
echo "doll pixels that differ from the opened doll: $same, from the start doll: $started"
[ "$same" -eq 0 ] || { echo "the window does not show the saved doll"; exit 1; }
[ "$started" -gt 1000 ] || { echo "the window shows the start doll"; exit 1; }
grep -q '{"field":"historySteps","value":0}' "$work/window.out" || { echo "opening from the command line was a step: $(cat "$work/window.out")"; exit 1; }

# The window's title names the file opened.
printf 'tap Firstbutton\nwait 2500\n' > "$work/title.txt"
timeout 30 "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" \
  --script "$work/title.txt" "$picture" > "$work/title.out" 2>&1 &
tpid=$!
want="$(basename "$picture") - Doll Maker"
titled=""
for _ in $(seq 40); do
  sleep 0.1
  xdotool search --name "^$want\$" >/dev/null 2>&1 && { titled=yes; break; }
done
wait $tpid || true
[ -n "$titled" ] || { echo "no window titled '$want'"; exit 1; }

# A bad picture on the command line: the start doll, and the line and the note that say why
# (the doll is compared once the note has gone, 4 s later).
echo "not a picture" > "$work/bad.png"
printf 'get note\ntap Firstbutton\nwait 4500\ncapture %s\n' "$work/badwindow.png" > "$work/bad.txt"
timeout 30 "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" \
  --script "$work/bad.txt" "$work/bad.png" > "$work/bad.out" 2>"$work/bad.err"
grep -q "open failed: $work/bad.png: it is not a PNG picture" "$work/bad.out" || { echo "no line for the bad picture: $(cat "$work/bad.out")"; exit 1; }
grep -q '{"field":"note","value":"Cannot read this file bad.png"}' "$work/bad.out" || { echo "no note for the bad picture: $(cat "$work/bad.out")"; exit 1; }
fromStart=$("$DIFF" "$work/start.png" "$work/badwindow.png" "$bx" "$by" "$bw" "$bh")
[ "$fromStart" -eq 0 ] || { echo "a bad picture changed the start doll ($fromStart pixels)"; exit 1; }
# Ctrl+C puts the code of the doll shown on the clipboard; Ctrl+V applies the code there.
startCode=$(cat "$work/make.out" | sed -n 's/.*"field":"dollcode","value":"\([^"]*\)".*/\1/p' | head -n 1)
printf 'tap Firstbutton\nwait 500\nget dollcode\nwait 2500\nget dollcode\nget historySteps\n' > "$work/keys.txt"
timeout 30 "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" \
  --script "$work/keys.txt" "$picture" > "$work/keys.out" 2>"$work/keys.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name 'Doll Maker$' | head -n 1)
for _ in $(seq 100); do grep -q dollcode "$work/keys.out" && break; sleep 0.05; done
xdotool key --window "$wid" ctrl+c
sleep 0.3
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
shown=$(sed -n 's/.*"field":"dollcode","value":"\([^"]*\)".*/\1/p' "$work/keys.out" | head -n 1)
[ -n "$shown" ] && [ "$copied" = "$shown" ] || { echo "Ctrl+C copied '$copied', the doll's code is '$shown'"; exit 1; }
printf '%s' "$startCode" | xclip -selection clipboard
sleep 0.3
xdotool key --window "$wid" ctrl+v
wait $app
pasted=$(sed -n 's/.*"field":"dollcode","value":"\([^"]*\)".*/\1/p' "$work/keys.out" | tail -n 1)
[ "$pasted" = "$startCode" ] || { echo "Ctrl+V did not apply the code: $(cat "$work/keys.out")"; exit 1; }
grep -q '{"field":"historySteps","value":1}' "$work/keys.out" || { echo "the paste was not one step: $(cat "$work/keys.out")"; exit 1; }
echo "reopening in the window: ok"
