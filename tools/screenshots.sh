#!/bin/sh
# Renders the README's pictures headless: the start screen, the consent menu and the editor
# with the initial doll, in the three layouts; then a doll with random items and colours, and
# the same doll zoomed in.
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
done
# A fixed seed keeps the random doll the same from run to run.
printf '%s\n' 'ads consent required' 'tap optOut_Btn' 'tap Firstbutton' 'wait 250' \
  'tap Randomitembutton' 'tap areyousureboxyes' 'tap Randomcolorbutton' 'tap areyousureboxyes' \
  "capture $OUT/random-540x960.png" 'tap zoombutton' "capture $OUT/zoomed-540x960.png" \
  > "$work/random.txt"
"$BIN" --headless --size 540x960 --seed 11 --data-dir "$work/data-random" \
  --script "$work/random.txt" > /dev/null 2>&1
echo "screenshots in $OUT"
