#!/bin/sh
# Renders the README's pictures headless: the start screen, the consent menu and the editor
# with the initial doll, in the three layouts; the editor with the built-in service's banner,
# after a yes in its consent menu and a close of its full-screen ad; the colour panel over
# a tinted doll; an item page of each category with the worn items marked; and a doll with
# random items and colours, and the same doll zoomed in.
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

# name, then the taps that dress the doll on that category's page (';' between them).
shot() {
  name="$1"
  printf 'ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n' > "$work/items.txt"
  echo "$2" | tr ';' '\n' | sed 's/^ *//; s/^/tap /' >> "$work/items.txt"
  printf 'capture %s\n' "$OUT/items-$name.png" >> "$work/items.txt"
  "$BIN" --headless --size 540x960 --data-dir "$work/data-items-$name" --script "$work/items.txt" \
    > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
}
shot face "Nosebutton4; Mouthbutton2; Extrabutton5"
shot hair "Panelsbutton2; Hairfrontbutton3; Category2button1; Hairbackbutton4"
shot clothing "Panelsbutton3; Torsobutton4; Category3button1; Category3button3; Coatbutton2"
shot bonus "Panelsbutton4; Bonusitembutton3; Bonusitem3button1"
shot background "Panelsbutton5; Category5button1; Backgroundbutton2; Background3button2"

# A fixed seed keeps the random doll the same from run to run.
printf '%s\n' 'ads consent required' 'tap optOut_Btn' 'tap Firstbutton' 'wait 250' \
  'tap Randomitembutton' 'tap areyousureboxyes' 'tap Randomcolorbutton' 'tap areyousureboxyes' \
  "capture $OUT/random-540x960.png" 'tap zoombutton' "capture $OUT/zoomed-540x960.png" \
  > "$work/random.txt"
"$BIN" --headless --size 540x960 --seed 11 --data-dir "$work/data-random" \
  --script "$work/random.txt" > /dev/null 2>&1
# The any-colour box over the front hair, after two colours were picked in it.
for size in 540x960 1280x800; do
  if [ "$size" = 1280x800 ]; then open="tap Panelsbuttonlandscape2"; else open="tap Panelsbutton2
tap Gotocolors"; fi
  printf '%s\n' 'ads consent required' 'tap optOut_Btn' 'tap Firstbutton' 'wait 250' "$open" \
    'tap Customcolorbutton1' 'type #7b4fd8' 'tap customColorOk' 'tap Customcolorbutton2' \
    'type #ffd6ec' 'tap customColorOk' 'tap Customcolorbutton1' 'type #3a7bd5' \
    "capture $OUT/anycolor-$size.png" > "$work/anycolor.txt"
  "$BIN" --headless --size "$size" --data-dir "$work/data-anycolor-$size" \
    --script "$work/anycolor.txt" > /dev/null 2>&1
done
echo "screenshots in $OUT"
