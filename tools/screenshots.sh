#!/bin/sh
# Renders the README's pictures headless: the start screen, the consent menu and the editor
# with the initial doll, in the three layouts; and the editor with the built-in service's
# banner, after a yes in its consent menu and a close of its full-screen ad.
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
echo "screenshots in $OUT"
