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

# Tints multiply every plain colour, also inside the gradients a picture references, and each
# picture's references stay its own: two slots share one gradient and get two tinted copies.
cat > "$work/small.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:d="urn:dollmaker:art" width="100" height="100">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#808080"/></linearGradient></defs>
  <g id="Character" d:kind="group">
    <g id="Head" d:kind="paged" d:pages="2">
      <g id="Head_1" d:kind="picture" d:on="1"><rect x="10" y="10" width="40" height="40" fill="#ffffff" stroke="#f0f"/></g>
      <g id="Head_2" d:kind="picture" d:on="2"><rect x="10" y="10" width="40" height="40" fill="url(#g)"/></g>
    </g>
    <g id="Hat" d:kind="paged" d:pages="1">
      <g id="Hat_1" d:kind="picture"><rect x="20" y="0" width="20" height="10" fill="url(#g)"/></g>
    </g>
  </g>
</svg>
SVG
printf 'frame Head\nHead 1 #ff8000\nHat 5 #0000ff\n' > "$work/small.look"
"$TOOL" "$work/small.svg" "$work/small.look" "$work/small-icon.svg" || fail "the small art failed"
grep -q 'fill="#ff8000" stroke="#ff0000"' "$work/small-icon.svg" || fail "head not tinted: $(cat "$work/small-icon.svg")"
grep -q 'stop-color="#0000ff"' "$work/small-icon.svg" && grep -q 'stop-color="#000080"' "$work/small-icon.svg" ||
  fail "the hat's gradient is not tinted: $(cat "$work/small-icon.svg")"
ref=$(grep -o 'fill="url(#[^)]*)"' "$work/small-icon.svg" | grep -v icon-tile | sed 's/.*#\([^)]*\).*/\1/')
[ -n "$ref" ] && grep -q "<linearGradient id=\"$ref\"" "$work/small-icon.svg" || fail "the hat's reference '$ref' is dangling"
printf 'frame Head\nHead 2 #ff0000\nHat 1 #0000ff\n' > "$work/small.look"
"$TOOL" "$work/small.svg" "$work/small.look" "$work/small-icon.svg" || fail "the small art failed"
[ "$(grep -o '<linearGradient id="[^"]*"' "$work/small-icon.svg" | sort -u | wc -l)" = 3 ] ||
  fail "expected the tile's gradient and one per slot: $(cat "$work/small-icon.svg")"
grep -q 'stop-color="#800000"' "$work/small-icon.svg" && grep -q 'stop-color="#000080"' "$work/small-icon.svg" ||
  fail "each slot's copy of the gradient is not tinted its own way"
grep -q 'd:' "$work/small-icon.svg" && fail "the art's own attributes reached the icon"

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
