"""Panels, buttons, icons and dialogs. Each function returns SVG text of nodes."""

import math
from svgkit import (W, L2, L3, INK, path, line, ellipse, circle, rect, g, text, star_points,
                    heart_d, flower_d, f, recolor)

# Soft panel palette.
PANEL = "#fff7fb"
PANEL_EDGE = "#d9b8ea"
BAR = "#f1e4fb"
TILE = "#f3ecfc"
TILE_EDGE = "#c7b0e6"
PINK = "#ff9fc0"
PINK_DK = "#e2709a"
LAV = "#b9a3e8"
LAV_DK = "#8c74c8"
MINT = "#a9e4cf"
MINT_DK = "#5fb89a"
# Words in the palette's own hues, deep enough to read on the pale panels (4.5:1 or more).
ROSE_INK = "#b83a72"
LAV_INK = "#6e55b0"
MINT_INK = "#2e7a62"
SUN = "#ffd76a"
SKY = "#9fd6f5"
UI_INK = "#5a4870"
UI_SW = 3

DEFS = []


def fit(box, w, h, pad=5):
    bx, by, bw, bh = box
    s = min((w - 2 * pad) / bw, (h - 2 * pad) / bh)
    tx = (w - bw * s) / 2 - bx * s
    ty = (h - bh * s) / 2 - by * s
    return "translate(%s %s) scale(%s)" % (f(tx), f(ty), f(round(s, 4)))


BODY_OF = None   # set by the generator: element id -> its SVG body (gray, to be tinted)
COLORED_OF = None   # element id -> its SVG body as the doll shows it untinted
_HEX = None


def tinted(body, t):
    """A copy of a drawing with its colors multiplied, as a tint does (or darkened like the
    eyebrow's default tint). Plain fills cost nothing to draw, filters do."""
    import re
    global _HEX
    if _HEX is None:
        _HEX = re.compile(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b")

    def rep(m):
        h = m.group(1)
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        c = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
        if t == "brow":
            c = [max(0, v - 235) for v in c]
        elif t[0] == "deep":
            # A part drawn without outlines (a shadow, a blush), deepened to read on a tile.
            c = [round(v * k / 255.0) for v, k in zip(c, t[1])]
        else:
            c = [round(v * k / 255.0) for v, k in zip(c, t)]
        return "#%02x%02x%02x" % tuple(c)
    if t != "brow" and t[0] != "deep":
        # Gray lines as the doll shows them, in plum, so a thumbnail's outlines stand out from
        # a tile of any pale colour; fills take the tint.
        body = re.sub(r'stroke="(#[0-9a-fA-F]{6})"',
                      lambda m: 'stroke="%s"' % (recolor(m.group(1), tuple(t)) if
                                                 m.group(1)[1:3] == m.group(1)[3:5] == m.group(1)[5:7] else
                                                 m.group(1)), body)
    return _HEX.sub(rep, body)


def uses(refs):
    """refs: [(element id, tint rgb or None or 'brow')]"""
    out = ""
    for rid, t in refs:
        if t is None:
            out += '<use href="#%s"/>' % rid
        else:
            out += "<g>%s</g>" % tinted(BODY_OF(rid), t)
    return out


def tile(w, h, fill=TILE, edge=TILE_EDGE, rx=12):
    return rect(1.5, 1.5, w - 3, h - 3, rx=rx, fill=fill, stroke=edge, sw=UI_SW)


_patterns = [0]


def window(content, x, y, w, h, rx=10, opacity=None):
    """`content` seen through a rounded window. It is drawn as a pattern fill: picture bounds
    come from ink, clipped or not, and a filled rectangle has exactly its own extent."""
    _patterns[0] += 1
    pid = "pt%d" % _patterns[0]
    DEFS.append('<pattern id="%s" patternUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">%s'
                '</pattern>' % (pid, f(x), f(y), f(w), f(h), content))
    return rect(x, y, w, h, rx=rx, fill="url(#%s)" % pid, opacity=opacity)


# The thinnest line a thumbnail draws, in tile units (about 1.5 pixels on a phone): the doll's
# own lines, scaled down into a tile, would blur into the tile's colour.
THUMB_LINE = 1.7


def thick(body, scale):
    """`body` with every stroke at least THUMB_LINE wide once scaled by `scale` (or three times
    its own width)."""
    import re
    least = THUMB_LINE / scale

    def rep(m):
        # Outlines only (the doll's are 2.5 and up), at most thrice as wide: fine detail (a
        # meadow's flowers) stays detail, not blots.
        sw = float(m.group(1))
        return 'stroke-width="%s"' % f(sw if sw < 2.5 else max(sw, min(least, 3 * sw)))
    return re.sub(r'stroke-width="([0-9.]+)"', rep, body)


def thumb(refs, box, w, h, fill=TILE, edge=TILE_EDGE):
    place = fit(box, w, h)
    scale = float(place.rsplit("scale(", 1)[1].rstrip(")"))
    inline = "".join("<g>%s</g>" % (COLORED_OF(rid) if t is None else tinted(BODY_OF(rid), t)) for rid, t in refs)
    return tile(w, h, fill, edge) + window('<g transform="%s">%s</g>' % (place, thick(inline, scale)),
                                           3, 3, w - 6, h - 6)


def button(name, x, y, body, extra=""):
    return ('<g id="%s" doll:kind="button" transform="translate(%s %s)"%s><g doll:kind="picture">%s</g></g>'
            % (name, f(x), f(y), extra, body))


def picture(body, name=None, x=0, y=0, on=None, extra=""):
    a = ' id="%s"' % name if name else ""
    if on is not None:
        a += ' doll:on="%s"' % on
    if x or y:
        a += ' transform="translate(%s %s)"' % (f(x), f(y))
    return '<g%s doll:kind="picture"%s>%s</g>' % (a, extra, body)


# ---- icons, drawn in a box of w x h from (0, 0) ----

def dice_icon(w, h, accent=PINK):
    s = min(w, h)
    cx, cy = w / 2, h / 2
    d = s * 0.62
    pips = [(-0.25, -0.25), (0.25, 0.25), (0, 0), (0.25, -0.25), (-0.25, 0.25)]
    body = rect(-d / 2, -d / 2, d, d, rx=d * 0.22, fill="#ffffff", stroke=UI_INK, sw=UI_SW) + \
        "".join(circle(px * d, py * d, d * 0.08, fill=accent if i == 2 else UI_INK, stroke=None)
                for i, (px, py) in enumerate(pips))
    return g(body, transform="translate(%s %s) rotate(-12)" % (f(cx), f(cy)))


def random_button_art(w, h, accent=PINK):
    return tile(w, h, "#fff0f6", PINK) + dice_icon(w, h, accent) + \
        path(star_points(w * 0.82, h * 0.2, min(w, h) * 0.1, min(w, h) * 0.045), fill=SUN, stroke=UI_INK, sw=2)


def swap_arrows(cx, cy, s, sw=UI_SW + 1.5):
    """Two arrows chasing each other round (cx, cy), s across."""
    a = s * 0.26
    return (line("M %s %s C %s %s %s %s %s %s" % tuple(f(v) for v in (
        cx - a, cy - a * 0.2, cx - a, cy - a * 1.2, cx + a, cy - a * 1.2, cx + a, cy - a * 0.4)),
        stroke=UI_INK, sw=sw) +
        path("M %s %s l %s %s l %s %s Z" % tuple(f(v) for v in (
            cx + a - s * 0.1, cy - a * 0.5, s * 0.2, 0, -s * 0.1, s * 0.12)), fill=UI_INK, stroke=UI_INK, sw=2) +
        line("M %s %s C %s %s %s %s %s %s" % tuple(f(v) for v in (
            cx + a, cy + a * 0.2, cx + a, cy + a * 1.2, cx - a, cy + a * 1.2, cx - a, cy + a * 0.4)),
            stroke=LAV_DK, sw=sw) +
        path("M %s %s l %s %s l %s %s Z" % tuple(f(v) for v in (
            cx - a - s * 0.1, cy + a * 0.5, s * 0.2, 0, -s * 0.1, -s * 0.12)), fill=LAV_DK, stroke=LAV_DK, sw=2))


def swap_art(w, h, label=None):
    return tile(w, h, "#eef8ff", SKY) + swap_arrows(w / 2, h / 2, min(w, h))


def swap_badge(w, h):
    """The swap arrows on a small disc in the top right corner, over a thumbnail of what moves."""
    s = min(w, h) * 0.5
    cx, cy = w - s * 0.62, s * 0.62
    return circle(cx, cy, s * 0.5, fill="#ffffff", stroke=SKY, sw=2) + swap_arrows(cx, cy, s * 0.9, UI_SW)


def split_art(w, h, shown, hidden, box, fill="#f0fbf6", edge=MINT_DK):
    """A hide toggle: the part as it is on the left, the same with the part hidden on the
    right, in two panes of one picture, so the tile says what a tap takes away."""
    place = fit(box, w, h, 4)
    scale = float(place.rsplit("scale(", 1)[1].rstrip(")"))

    def pane(refs, x):
        inline = "".join("<g>%s</g>" % (COLORED_OF(r) if t is None else tinted(BODY_OF(r), t)) for r, t in refs)
        # A pattern draws its content from its own corner: shift back to the tile's frame.
        body = '<g transform="translate(%s 0) %s">%s</g>' % (f(3 - x), place, thick(inline, scale))
        return window(body, x, 3, w / 2 - 3 - 1, h - 6, rx=8)
    return tile(w, h, fill, edge) + pane(shown, 3) + pane(hidden, w / 2 + 1) + \
        line("M %s %s L %s %s" % (f(w / 2), f(6), f(w / 2), f(h - 6)), stroke=edge, sw=2, stroke_dasharray="3 3")


def chevron_art(size, direction):
    r = size / 2
    d = 1 if direction == "next" else -1
    return circle(r, r, r - 2, fill=LAV, stroke=UI_INK, sw=UI_SW) + \
        line("M %s %s L %s %s L %s %s" % tuple(f(v) for v in (
            r - d * r * 0.2, r - r * 0.38, r + d * r * 0.22, r, r - d * r * 0.2, r + r * 0.38)),
            stroke="#ffffff", sw=5)


def palette_icon(cx, cy, s):
    d = ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(f(v) for v in (
        cx, cy - s, cx + s * 1.1, cy - s, cx + s * 1.2, cy + s * 0.6, cx + s * 0.3, cy + s * 0.9,
        cx - s * 0.1, cy + s, cx - s * 0.05, cy + s * 0.45, cx - s * 0.5, cy + s * 0.6,
        cx - s * 1.3, cy + s * 0.8, cx - s * 1.1, cy - s, cx, cy - s)))
    blobs = "".join(circle(cx + s * dx, cy + s * dy, s * 0.18, fill=c, stroke=None) for dx, dy, c in
                    ((-0.5, -0.35, "#ff6f91"), (0.05, -0.55, SUN), (0.55, -0.2, "#6fc3ff"),
                     (0.55, 0.35, "#7ddc8a")))
    return path(d, fill="#fffaf0", stroke=UI_INK, sw=UI_SW) + blobs


def hanger_icon(cx, cy, s):
    return (line("M %s %s C %s %s %s %s %s %s L %s %s L %s %s L %s %s Z" % tuple(f(v) for v in (
        cx, cy - s * 0.3, cx, cy - s * 0.8, cx - s * 0.4, cy - s * 0.8, cx - s * 0.3, cy - s * 0.55,
        cx + s * 0.0, cy - s * 0.3, cx + s, cy + s * 0.45, cx - s, cy + s * 0.45)), stroke=UI_INK, sw=UI_SW) +
        path("M %s %s L %s %s L %s %s L %s %s Z" % tuple(f(v) for v in (
            cx - s * 0.55, cy + s * 0.1, cx + s * 0.55, cy + s * 0.1, cx + s * 0.75, cy + s * 0.95,
            cx - s * 0.75, cy + s * 0.95)), fill=PINK, stroke=UI_INK, sw=UI_SW))


def pill(w, h, fill, edge, label, size=None, tcol="#ffffff"):
    size = size or h * 0.42
    return rect(2, 2, w - 4, h - 4, rx=(h - 4) / 2, fill=fill, stroke=edge, sw=UI_SW + 1) + \
        rect(10, 6, w - 20, (h - 4) * 0.36, rx=(h - 4) * 0.18, fill="#ffffff", stroke=None, opacity=0.35) + \
        text(w / 2, h / 2 + size * 0.36, label, size, fill=tcol)


def card(w, h, fill="#fffaf6", edge=PANEL_EDGE):
    return rect(3, 3, w - 6, h - 6, rx=28, fill=fill, stroke=edge, sw=5) + \
        rect(14, 14, w - 28, h - 28, rx=20, fill="none", stroke=edge, sw=2, stroke_dasharray="2 8",
             stroke_linecap="round")


def check_frame(w, h, k, frames=16):
    """Frame k of the check mark: a disc pops up, then the tick is drawn."""
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.42
    t = min(1.0, k / 4.0)
    disc = circle(cx, cy, max(2, r * (0.4 + 0.6 * t) * (1.08 if k == 4 else 1.0)), fill=MINT, stroke=MINT_DK,
                  sw=UI_SW + 1)
    if k <= 4:
        return disc
    p = min(1.0, (k - 4) / 7.0)
    tick = [(cx - r * 0.5, cy + r * 0.02), (cx - r * 0.12, cy + r * 0.4), (cx + r * 0.55, cy - r * 0.38)]
    l1 = math.dist(tick[0], tick[1])
    l2 = math.dist(tick[1], tick[2])
    L = (l1 + l2) * p
    pts = [tick[0]]
    if L <= l1:
        a = L / l1
        pts.append((tick[0][0] + (tick[1][0] - tick[0][0]) * a, tick[0][1] + (tick[1][1] - tick[0][1]) * a))
    else:
        a = (L - l1) / l2
        pts += [tick[1], (tick[1][0] + (tick[2][0] - tick[1][0]) * a, tick[1][1] + (tick[2][1] - tick[1][1]) * a)]
    d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts)
    sparkle = ""
    if k >= 11:
        for i, (dx, dy) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1))):
            sparkle += path(star_points(cx + dx * r * 1.0, cy + dy * r * 0.95, 5, 2, 4), fill=SUN, stroke=None)
    return disc + line(d, stroke="#ffffff", sw=8) + sparkle
