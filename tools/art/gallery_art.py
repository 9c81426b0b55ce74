"""The gallery of saved dolls: its tool-bar buttons and its card of tiles. The tiles are empty
frames; the app draws each doll into its tile from the picture's record."""

from svgkit import path, line, rect, circle, text, heart_d, f
from ui import (PANEL_EDGE, PINK, PINK_DK, LAV, LAV_DK, MINT, MINT_DK, UI_INK, UI_SW, button, picture,
                tile, card, pill)

INK = "#3b2a4f"   # labels: dark on every fill used here
# The card, in its own units; the app fits it to the screen.
CARD_W, CARD_H = 560, 880
TILE_W, TILE_H = 164, 206
COLS, ROWS = 3, 3
GRID_X, GRID_Y, GAP = 22, 88, 13
TILES = COLS * ROWS - 1   # the first place holds the last run's doll


def gallery_icon(w, h, disabled=False):
    """Four little framed pictures, one with a heart: the saved dolls."""
    cx, cy, s = w / 2, h / 2, min(w, h)
    body = tile(w, h, "#ffffff", LAV_DK)
    q = s * 0.22
    for i, (dx, dy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        x, y = cx + dx * q * 0.62 - q / 2, cy + dy * q * 0.62 - q / 2
        body += rect(x, y, q, q, rx=4, fill="#bfe6ff" if i != 1 else "#ffe3ee", stroke=UI_INK, sw=2)
    body += path(heart_d(cx + q * 0.62, cy - q * 0.62, q * 0.22), fill=PINK, stroke=None)
    return body


def trash_icon(w, h, on):
    cx, cy, s = w / 2, h / 2, min(w, h)
    body = tile(w, h, "#ffe3ee" if on else "#ffffff", PINK_DK if on else LAV_DK)
    body += rect(cx - s * 0.2, cy - s * 0.16, s * 0.4, s * 0.42, rx=5, fill="#ffffff", stroke=UI_INK, sw=UI_SW)
    body += line("M %s %s L %s %s" % (f(cx - s * 0.28), f(cy - s * 0.2), f(cx + s * 0.28), f(cy - s * 0.2)),
                 stroke=UI_INK, sw=UI_SW + 1)
    body += rect(cx - s * 0.08, cy - s * 0.3, s * 0.16, s * 0.1, rx=3, fill="none", stroke=UI_INK, sw=UI_SW)
    for dx in (-0.09, 0, 0.09):
        body += line("M %s %s L %s %s" % (f(cx + dx * s), f(cy - s * 0.08), f(cx + dx * s), f(cy + s * 0.18)),
                     stroke=UI_INK, sw=2)
    return body


def arrow_art(w, h, back):
    m = -1 if back else 1
    body = pill(w, h, LAV, LAV_DK, "", 10, INK)
    cx, cy = w / 2, h / 2
    body += path("M %s %s L %s %s L %s %s Z" % (f(cx + m * 14), f(cy), f(cx - m * 10), f(cy - 16),
                                                f(cx - m * 10), f(cy + 16)), fill="#ffffff", stroke=INK, sw=3)
    return body


# Eight tools in each bar's length: the places of all of them.
PORTRAIT_STEP, PORTRAIT_H = 66, 62
LANDSCAPE_STEP, LANDSCAPE_W = 73, 70


def tool_buttons(portrait):
    """The gallery's button, the last of each tool bar."""
    if portrait:
        return button("Gallerybutton", 8, 8 + 7 * PORTRAIT_STEP, gallery_icon(76, PORTRAIT_H))
    return button("Gallerybuttonlandscape", 10 + 7 * LANDSCAPE_STEP, 5, gallery_icon(LANDSCAPE_W, 70))


def tile_xy(place):
    col, row = place % COLS, place // COLS
    return GRID_X + col * (TILE_W + GAP), GRID_Y + row * (TILE_H + GAP)


def build_gallery():
    # Stretched over the whole screen by the app: it dims the editor and takes its taps.
    body = picture(rect(0, 0, 100, 100, fill="#2a1f3a", opacity="0.55"), name="Galleryveil")
    body += picture(card(CARD_W, CARD_H) + text(CARD_W / 2, 58, "Your dolls", 34, fill=UI_INK))
    body += button("Galleryclose", CARD_W - 64, 18, circle(22, 22, 20, fill="#ffffff", stroke=UI_INK, sw=3) +
                   line("M 14 14 L 30 30 M 30 14 L 14 30", stroke=UI_INK, sw=4))
    body += button("Gallerytrash", 20, 14, trash_icon(56, 56, False))
    body += picture(trash_icon(56, 56, True), name="Gallerytrashon", x=20, y=14, extra=' doll:visible="false"')
    x, y = tile_xy(0)
    last = tile(TILE_W, TILE_H, "#fff4d6", "#e0b94a") + \
        text(TILE_W / 2, TILE_H - 12, "Last doll", 20, fill=INK)
    body += button("Gallerylast", x, y, last)
    for i in range(1, TILES + 1):
        x, y = tile_xy(i)
        body += button("Gallerytile%d" % i, x, y, tile(TILE_W, TILE_H, "#ffffff", LAV_DK))
    by = GRID_Y + ROWS * (TILE_H + GAP) + 8
    body += button("Galleryback", 22, by, arrow_art(150, 64, True))
    body += button("Gallerynext", CARD_W - 172, by, arrow_art(150, 64, False))
    # Asked before a picture goes to the trash.
    ask = picture(rect(0, 0, 460, 230, rx=24, fill="#fffaf6", stroke=PANEL_EDGE, sw=5) +
                  text(230, 62, "Move this picture", 28, fill=UI_INK) +
                  text(230, 98, "to the trash?", 28, fill=UI_INK))
    ask += button("Gallerytrashyes", 40, 134, pill(170, 66, MINT, MINT_DK, "Yes", 28, INK))
    ask += button("Gallerytrashno", 250, 134, pill(170, 66, PINK, PINK_DK, "No", 28, INK))
    body += '<g id="Gallerytrashask" doll:kind="group" doll:visible="false" transform="translate(50 300)">%s</g>' % ask
    return '<g id="Gallery" doll:kind="group" doll:visible="false">%s</g>' % body
