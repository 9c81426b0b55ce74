#!/bin/sh
# Installs the build into a temporary root, moves the tree elsewhere and runs the installed app
# from there: the desktop files validate and agree with each other, the app finds its own art
# (and --art still wins), writes nothing into its install tree, and its window carries the
# title, class and icon the menu entry names.
#
#   install_test.sh BUILD_DIR SOURCE_ART
set -eu
BUILD="$1"
SOURCE_ART="$2"
work=$(mktemp -d)
. "$(dirname "$0")/../support/xvfb.sh"
xpid=""
trap '[ -n "$xpid" ] && kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "install test: $*"; exit 1; }

DESTDIR="$work/stage" cmake --install "$BUILD" --prefix /usr > "$work/install.log" || {
  cat "$work/install.log"; fail "cmake --install failed"; }
mv "$work/stage" "$work/moved"
root="$work/moved/usr"

desktop=$(ls "$root"/share/applications/*.desktop)
[ "$(echo "$desktop" | wc -l)" = 1 ] || fail "expected one desktop entry, found: $desktop"
id=$(basename "$desktop" .desktop)
key() { sed -n "s/^$1=//p" "$desktop"; }

for f in bin/dollmaker share/dollmaker/dollmaker.svg share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man6/dollmaker.6.gz \
         share/doc/dollmaker/copyright; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
for s in 48 128 256; do
  png="$root/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ -f "$png" ] || fail "not installed: $png"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$size" = "${s}x${s}" ] || fail "$png is $size, not ${s}x${s}"
done
zcat "$root/share/man/man6/dollmaker.6.gz" > "$work/man"
grep -qF '\-\-headless' "$work/man" || fail "the man page lacks the options"
grep -qF 'To quit, close the window.' "$work/man" || fail "the man page does not say how to quit"
grep -qF 'XDG_PICTURES_DIR/Dollmaker' "$work/man" || fail "the man page's FILES misnames the pictures folder"

desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate-tree --no-net "$work/moved" || fail "appstreamcli refused the installed tree"
# "Open with" hands the entry one picture, which opens as the doll it holds.
[ "$(key Exec)" = "dollmaker %f" ] || fail "Exec is '$(key Exec)', not the installed dollmaker with a file"
[ "$(key MimeType)" = "image/png;" ] || fail "MimeType is '$(key MimeType)', not image/png;"
[ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)', not the installed $id"
[ "$(key StartupWMClass)" = "$id" ] || fail "StartupWMClass is '$(key StartupWMClass)'"
# One main category, or some menus list the app twice.
main=$(key Categories | tr ';' '\n' |
       grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
[ "$main" = 1 ] || fail "Categories '$(key Categories)' has $main main categories"
# The window never ends a startup notification, so the entry promises none.
[ "$(key StartupNotify)" != true ] || fail "StartupNotify=true, which the app never ends"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch $id.desktop"

# The installed app on its own art: through the start screen into the editor and a picture.
find "$work/moved" | sort > "$work/tree.before"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_PICTURES_DIR="$work/home/pictures"
printf 'ads consent required\ntap optOut_Btn\ntap Firstbutton\nget zoomstate\ncapture %s\n' "$work/shot.png" > "$work/run.txt"
"$root/bin/dollmaker" --headless --size 540x960 --data-dir "$work/data1" --script "$work/run.txt" > "$work/run.out" 2> "$work/run.err" || {
  cat "$work/run.err"; fail "the installed app failed"; }
grep -q '{"field":"zoomstate","value":1}' "$work/run.out" || fail "no editor: $(cat "$work/run.out")"
[ -s "$work/shot.png" ] || fail "no capture written"
find "$work/moved" | sort > "$work/tree.after"
cmp -s "$work/tree.before" "$work/tree.after" || {
  diff "$work/tree.before" "$work/tree.after"; fail "running the app changed its install tree"; }

# The window: title and class as the menu entry says, and an icon.
start_xvfb 1024x768
printf 'wait 2000\nget zoomstate\n' > "$work/window.txt"
"$root/bin/dollmaker" --size 540x600 --ads none --data-dir "$work/data" --script "$work/window.txt" > /dev/null 2>&1 &
app=$!
wid=$(timeout 10 xdotool search --sync --name "^$(key Name)\$" | head -n 1) || true
[ -n "$wid" ] || fail "no window named '$(key Name)'"
xprop -id "$wid" WM_CLASS > "$work/class"
grep -q "\"$(key StartupWMClass)\"" "$work/class" || fail "window class $(cat "$work/class")"
xprop -id "$wid" -notype 32c _NET_WM_ICON | head -c 200 > "$work/icon"
grep -q '= 128, 128,' "$work/icon" || fail "no 128 x 128 window icon: $(cat "$work/icon")"
wait $app || fail "the window exited with an error"

# It really reads the installed art: broken there, the app says where; --art still wins.
echo '<svg' > "$root/share/dollmaker/dollmaker.svg"
if "$root/bin/dollmaker" --headless --script "$work/run.txt" > /dev/null 2> "$work/broken.err"; then
  fail "the app ran on a broken installed art"
fi
grep -q "moved/usr/share/dollmaker/dollmaker.svg" "$work/broken.err" || fail "message: $(cat "$work/broken.err")"
"$root/bin/dollmaker" --headless --art "$SOURCE_ART" --size 540x960 --data-dir "$work/data2" --script "$work/run.txt" > "$work/art.out" ||
  fail "--art did not override the installed art"
grep -q '{"field":"zoomstate","value":1}' "$work/art.out" || fail "no editor with --art"

# A copy of the binary without its share/ folder looks only beside itself: it names where it
# looked and never falls back to the art of the machine that built it; so does a copy of the
# build's own binary away from its build folder.
for b in "$root/bin/dollmaker" "$BUILD/dollmaker"; do
  rm -rf "$work/lone"
  mkdir "$work/lone"
  cp "$b" "$work/lone/dollmaker"
  if "$work/lone/dollmaker" --headless --script "$work/run.txt" > /dev/null 2> "$work/lone.err"; then
    fail "a lone copy of $b ran on art it found elsewhere"
  fi
  grep -qF "$work/share/dollmaker/dollmaker.svg" "$work/lone.err" || fail "lone copy of $b: $(cat "$work/lone.err")"
done
echo "install test: ok ($id)"
