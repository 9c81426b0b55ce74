#!/bin/sh
# Renders the README's pictures headless: the start screen, the consent menu and the editor
# with the initial doll, in the three layouts; and an item page of each category with the
# worn items marked.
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
echo "screenshots in $OUT"
