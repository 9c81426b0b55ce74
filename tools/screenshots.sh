#!/bin/sh
# Renders the README's pictures headless: the start screen, the consent menu and the editor
# with the initial doll, in the three layouts; the editor with the built-in service's banner,
# after a yes in its consent menu and a close of its full-screen ad; then the colour panel over
# a tinted doll.
set -eu
BIN="${1:-build/dollmaker}"
OUT="${2:-docs/screenshots}"
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 540x960 800x1000 1280x800; do
  printf 'capture %s\nads consent required\ncapture %s\ntap optOut_Btn\ntap Firstbutton\nwait 250\ncapture %s\n' \
    "$OUT/start-$size.png" "$OUT/consent-$size.png" "$OUT/editor-$size.png" > "$work/script.txt"
  "$BIN" --headless --size "$size" --data-dir "$work/data-$size" --script "$work/script.txt" > /dev/null 2>&1
  printf 'wait 400\ntap optIn_Btn\ntap Firstbutton\ntap HouseInterstitialClose\nwait 250\ncapture %s\n' \
    "$OUT/banner-$size.png" > "$work/banner.txt"
  "$BIN" --headless --ads house --size "$size" --data-dir "$work/house-$size" --script "$work/banner.txt" > /dev/null 2>&1
done

# The colour panel: each item page turns it to its own targets; swatches of both palettes
# tint the mouth, eyes, skin, hair, top and skirt. On narrow screens the panel opens over the
# item page (Gotocolors) and closes again (Gotoitems) before the next page.
colouring() {  # $1: tab prefix, $2: open line, $3: close line
  cat <<SCRIPT
ads consent required
tap optOut_Btn
tap Firstbutton
wait 250
$2
tap Colorbutton12
tap Color12colors[3]
$3
tap Category1button1
$2
tap Coloreyebutton
tap Colorbutton8
tap Color8colors[4]
tap Color8part2colors[9]
$3
tap Category1button3
$2
tap Colorextrabody4button
tap Colorbutton2
tap Color2colors[9]
tap Color2part2colors[9]
$3
tap ${1}2
$2
tap Colorbutton14
tap Color14colors[9]
tap Color14part2colors[14]
$3
tap Category2button1
$2
tap Color14colors[9]
tap Color14part2colors[14]
$3
tap ${1}3
$2
tap Colorbutton11
tap Color11colors[3]
tap Color11part2colors[8]
$3
tap Category3button1
$2
tap Colorbutton9
tap Color9colors[4]
tap Color9part2colors[9]
SCRIPT
}
for size in 540x960 800x1000 1280x800; do
  if [ "$size" = 1280x800 ]; then
    colouring Panelsbuttonlandscape "" "" > "$work/colour.txt"
  else
    colouring Panelsbutton "tap Gotocolors" "tap Gotoitems" > "$work/colour.txt"
  fi
  echo "capture $OUT/colors-$size.png" >> "$work/colour.txt"
  rm -rf "$work/data-colour"
  if ! "$BIN" --headless --size "$size" --data-dir "$work/data-colour" --script "$work/colour.txt" > /dev/null 2> "$work/err.txt"; then
    # The page changes come from the item pages; without them the picture is kept as it is.
    echo "colour panel at $size not rendered: $(tail -n 1 "$work/err.txt")"
  fi
done
echo "screenshots in $OUT"
