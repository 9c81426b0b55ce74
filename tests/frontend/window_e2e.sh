#!/bin/sh
# The real window under a virtual X server, clicked by a real X input tool: the start button
# of a user who opted out earlier leads into the editor.
set -eu
BIN="$1"
ART="$2"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
trap 'kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT

# An earlier run leaves the opt-out; it also tells where the start button is.
printf 'ads consent required\ntap optOut_Btn\nlocate Firstbutton\n' > "$work/first.txt"
"$BIN" --headless --art "$ART" --size 540x960 --data-dir "$work/data" --script "$work/first.txt" > "$work/first.out"
x=$(sed -n 's/.*"screenX":\([0-9.]*\).*/\1/p' "$work/first.out" | cut -d. -f1)
y=$(sed -n 's/.*"screenY":\([0-9.]*\).*/\1/p' "$work/first.out" | cut -d. -f1)
[ -n "$x" ] && [ -n "$y" ] || { echo "no start button position in: $(cat "$work/first.out")"; exit 1; }

start_xvfb 1280x1024

printf 'get zoomstate\nwait 4000\nget zoomstate\n' > "$work/window.txt"
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --script "$work/window.txt" > "$work/window.out" 2>"$work/window.err" &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1)
sleep 0.5
xdotool mousemove --window "$wid" "$x" "$y"
sleep 0.1
xdotool mousedown 1
sleep 0.05
xdotool mouseup 1
wait $app
cat "$work/window.out"
head -n 1 "$work/window.out" | grep -q '"value":null' || { echo "the editor showed before the click"; exit 1; }
tail -n 1 "$work/window.out" | grep -q '{"field":"zoomstate","value":1}' || { echo "the click did not reach the start button"; cat "$work/window.err"; exit 1; }
# A script that ends with a wait ends when the wait does (it used to sleep until an input).
printf 'wait 300\n' > "$work/tail.txt"
timeout 15 "$BIN" --art "$ART" --size 540x960 --ads none --data-dir "$work/data" --script "$work/tail.txt" \
  > /dev/null 2>&1 || { echo "a window script ending in a wait did not end"; exit 1; }

# In the window the permission and the photo library are the desktop's own: a save puts one
# whole picture into the pictures folder and the check mark plays once it is there.
printf 'tap Firstbutton\nwait 400\ntap Savepicbutton\nwait 150\ndump checkMark\nwait 500\n' > "$work/save.txt"
"$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" --pictures-dir "$work/pictures" \
  --script "$work/save.txt" > "$work/save.out" 2>"$work/save.err"
count=$(ls "$work/pictures" 2>/dev/null | grep -c '^dollmaker-.*\.png$' || true)
[ "$count" = 1 ] || { echo "expected one saved picture, found: $(ls -a "$work/pictures" 2>&1)"; cat "$work/save.err"; exit 1; }
grep -q '"node":"checkMark".*"visible":true' "$work/save.out" || { echo "no check mark after the save: $(cat "$work/save.out")"; exit 1; }
# The window's script is read as it comes: a command's answer shows while the feed is still
# open, and the app closes once the feed ends.
mkfifo "$work/feed"
"$BIN" --art "$ART" --size 540x960 --ads none --data-dir "$work/data" --script - < "$work/feed" \
  > "$work/feed.out" 2>"$work/feed.err" &
app=$!
exec 4>"$work/feed"
printf 'get zoomstate\n' >&4
for _ in $(seq 100); do [ -s "$work/feed.out" ] && break; sleep 0.1; done
grep -q '{"field":"zoomstate","value":null}' "$work/feed.out" || { echo "no answer while the feed was open: $(cat "$work/feed.out" "$work/feed.err")"; exit 1; }
printf 'wait 100\n' >&4
exec 4>&-
wait $app || { echo "the window's fed script failed: $(cat "$work/feed.err")"; exit 1; }
# A line without end is refused by its number, as headless.
if "$BIN" --art "$ART" --size 540x960 --data-dir "$work/data" --script /dev/zero > /dev/null 2>"$work/zero.err"; then
  echo "an endless line was taken"; exit 1
fi
grep -qx 'script:1: line longer than 65536 bytes' "$work/zero.err" || { echo "$(cat "$work/zero.err")"; exit 1; }

# Under a file-size limit the save fails like a full disk; the window goes on and closes as
# its script says (a limit used to kill it with SIGXFSZ).
printf 'tap Firstbutton\nwait 400\ntap Savepicbutton\nwait 300\nget zoomstate\n' > "$work/limit.txt"
status=0
(ulimit -f 40; exec "$BIN" --art "$ART" --size 540x960 --ads scripted --data-dir "$work/data" \
  --pictures-dir "$work/limited" --script "$work/limit.txt" > "$work/limit.out" 2>"$work/limit.err") || status=$?
[ "$status" = 0 ] || { echo "exit $status under a file-size limit: $(cat "$work/limit.err")"; exit 1; }
grep -q 'save failed: .*\.png: File too large' "$work/limit.out" || { echo "no failed save: $(cat "$work/limit.out")"; exit 1; }
grep -q '{"field":"zoomstate","value":1}' "$work/limit.out" || { echo "the script did not go on"; exit 1; }
[ -z "$(ls -A "$work/limited" 2>/dev/null)" ] || { echo "left behind: $(ls -a "$work/limited")"; exit 1; }
echo "window end-to-end: ok"
