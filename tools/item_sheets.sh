#!/bin/sh
# Captures every item page at a phone's size (540 x 960 unless given), with the start doll,
# into OUT/items-PAGE-SIZE.png: the sheets to judge whether each tile tells its variant apart.
set -eu
BIN="${1:-build/dollmaker}"
OUT="${2:-docs/item-sheets}"
SIZE="${3:-540x960}"
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  printf 'ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\n'
  while read -r page taps; do
    [ -n "$taps" ] && printf '%s\n' "$taps" | tr ';' '\n'
    printf 'capture %s/items-%s-%s.png\n' "$OUT" "$page" "$SIZE"
  done <<PAGES
face
eyes tap Category1button1
body tap Category1button3
hairfront tap Panelsbutton2
hairback tap Category2button1
strands tap Category2button3
torso tap Panelsbutton3
bottomwear tap Category3button1
coat tap Category3button3
shoes tap Category3button5
bonus tap Panelsbutton4
effect tap Panelsbutton5
background tap Category5button1
PAGES
} > "$work/script.txt"
"$BIN" --headless --size "$SIZE" --data-dir "$work/data" --script "$work/script.txt" > /dev/null
