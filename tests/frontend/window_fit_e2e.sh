#!/bin/sh
# The first window on a 1366 x 768 screen under a window manager: the window and its title bar
# lie on the screen and the window keeps the shape asked for (the default 1280 x 800, and a
# --size taller than the screen); --fullscreen covers the screen; the window has a minimum
# size. Then a save into a pictures folder that cannot be made, in the real window: the box
# says so, names the folder and the reason (also on standard error with --debug), and its X
# closes it.
#
#   window_fit_e2e.sh BIN ART
set -eu
BIN="$1"
ART="$2"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
wmpid=""
trap '[ -n "$wmpid" ] && kill $wmpid 2>/dev/null || true; [ -n "$xpid" ] && kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "window fit: $*"; exit 1; }

start_xvfb 1366x768
HOME="$work/home" openbox --sm-disable >/dev/null 2>&1 &
wmpid=$!
# The window manager is up once it has claimed the screen.
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Long enough for a loaded machine: each run is killed once measured.
printf 'wait 30000\n' > "$work/hold.txt"
# Runs the window with the given options; sets the client's x, y, w, h and the frame's
# left, right, top and bottom.
place() {
  "$BIN" --art "$ART" --ads none --data-dir "$work/data" --script "$work/hold.txt" "$@" > /dev/null 2> "$work/err" &
  app=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doll Maker$' | head -n 1) || true
  [ -n "$wid" ] || fail "no window for $*"
  # Framed once the window manager has put its extents on the window (and moved it, if it did).
  for _ in $(seq 50); do xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break; sleep 0.1; done
  sleep 0.5
  xwininfo -id "$wid" > "$work/info"
  x=$(sed -n 's/.*Absolute upper-left X: *\(-\{0,1\}[0-9]*\).*/\1/p' "$work/info")
  y=$(sed -n 's/.*Absolute upper-left Y: *\(-\{0,1\}[0-9]*\).*/\1/p' "$work/info")
  w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' "$work/info")
  h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' "$work/info")
  extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  left=$(echo "$extents" | cut -d, -f1); right=$(echo "$extents" | cut -d, -f2)
  top=$(echo "$extents" | cut -d, -f3); bottom=$(echo "$extents" | cut -d, -f4)
  xprop -id "$wid" WM_NORMAL_HINTS > "$work/hints"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  echo "window fit ($*): ${w}x${h} at $x,$y, frame $left,$right,$top,$bottom"
}
on_screen() {
  [ "$((x - ${left:-0}))" -ge 0 ] && [ "$((y - ${top:-0}))" -ge 0 ] &&
    [ "$((x + w + ${right:-0}))" -le 1366 ] && [ "$((y + h + ${bottom:-0}))" -le 768 ] ||
    fail "$1: window or frame off the screen"
  [ "${top:-0}" -gt 0 ] || fail "$1: no title bar: is the window manager running?"
}
# The shape as asked, to the rounding of a pixel.
shape() {
  [ $(( (w * $2 - h * $1) * 100 / (h * $2) )) -eq 0 ] || fail "$3: ${w}x${h} is not the shape of $1x$2"
}

place
on_screen "default size"
shape 1280 800 "default size"
grep -q 'minimum size: 360 by 400' "$work/hints" || fail "no minimum size: $(cat "$work/hints")"

place --size 540x960
on_screen "--size 540x960"
shape 540 960 "--size 540x960"

place --size 800x600
on_screen "--size 800x600"
[ "$w" = 800 ] && [ "$h" = 600 ] || fail "a size that fits was changed to ${w}x${h}"

place --fullscreen
[ "$x" = 0 ] && [ "$y" = 0 ] && [ "$w" = 1366 ] && [ "$h" = 768 ] || fail "--fullscreen gave ${w}x${h} at $x,$y"

# A pictures folder through a file.
echo "a file" > "$work/file"
printf 'tap Firstbutton\nwait 400\ntap Savepicbutton\nwait 300\ndump dialogBox\ncapture %s\ntap dialogBoxClose\nwait 300\ndump dialogBox\n' \
  "$work/box.png" > "$work/box.txt"
"$BIN" --art "$ART" --ads none --size 540x700 --data-dir "$work/data" --pictures-dir "$work/file/Pictures" --debug \
  --script "$work/box.txt" > "$work/box.out" 2> "$work/box.err" || { cat "$work/box.err"; fail "the save box run failed"; }
grep '"node":"dialogBox"' "$work/box.out" | head -n 1 | grep -q '"visible":true' || fail "no box: $(cat "$work/box.out")"
grep '"node":"dialogBox"' "$work/box.out" | tail -n 1 | grep -q '"visible":false' || fail "the X did not close the box"
grep -qF "permission refused: $work/file/Pictures: cannot be made (Not a directory)" "$work/box.err" ||
  fail "no refusal on stderr: $(cat "$work/box.err")"
[ -s "$work/box.png" ] || fail "no capture of the box"
[ -n "${KEEP_BOX_PICTURE:-}" ] && cp "$work/box.png" "$KEEP_BOX_PICTURE"
echo "window fit: ok"
