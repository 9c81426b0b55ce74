#!/bin/sh
# The icon tool: one well-formed SVG with unique ids from the art, and a clear message for a
# look that names a slot the art lacks or a colour it cannot read.
#
#   icon_test.sh MAKE_ICON ART LOOK
set -eu
TOOL="$1"; ART="$2"; LOOK="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "icon test: $*"; exit 1; }

"$TOOL" "$ART" "$LOOK" "$work/icon.svg" 64="$work/icon.png" 32="$work/icon.bmp" || fail "the real look failed"
dup=$(grep -o ' id="[^"]*"' "$work/icon.svg" | sort | uniq -d)
[ -z "$dup" ] || fail "ids repeat: $dup"
grep -q 'filter=' "$work/icon.svg" && fail "the icon uses filters, which icon viewers may not draw"
[ -s "$work/icon.png" ] && [ -s "$work/icon.bmp" ] || fail "no PNG or BMP written"

check() {  # LOOK_TEXT EXPECTED_MESSAGE
  printf '%b' "$1" > "$work/bad.look"
  if "$TOOL" "$ART" "$work/bad.look" "$work/bad.svg" 2> "$work/err"; then fail "accepted: $1"; fi
  grep -qF "$2" "$work/err" || fail "for '$1' the message was: $(cat "$work/err")"
}
check 'frame Skincolor2\nSkincolor2 1\nHat9 1\n' "Character has no slot Hat9"
check 'frame Skincolor2\nSkincolor2 1 #ffe0c\n' "bad.look:2: '#ffe0c' is not a colour #rrggbb"
check 'frame Skincolor2\nSkincolor2 0\n' "bad.look:2: expected SLOT VARIANT"
check 'frame Nose\nSkincolor2 1\n' "frame slot Nose is not among the slots drawn"
check 'Skincolor2 1\n' "no frame line"
echo "icon test: ok"
