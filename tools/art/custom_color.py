"""A colour of one's own: the button at the end of each palette and the box it opens.

The box's pictures that show the colour being picked are drawn white (or a grey ramp) so the
app tints them: the preview, the recent colours, the brightness track."""

import ui
from svgkit import rect, circle, line, text, path, heart_d, f
from ui import PINK, LAV, MINT, MINT_DK, UI_INK, UI_SW, button, picture

# The box, in its own units (the size of the other boxes, so the boxes' group keeps its size).
BOX_W, BOX_H = 500, 380
FIELD = (30, 92, 250, 150)     # hue left to right, saturation full at the top, none at the bottom
VALUE = (30, 250, 250, 50)     # brightness, dark to bright
RECENT = (30, 310, 8, 28, 44)  # x, y, count, width, height
PREVIEW = (304, 92, 166, 62)
HEX = (304, 164, 166, 56)
OK = (304, 300, 166, 62)
MARK_R = 11
KNOB_R = 15

HUES = ("#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff", "#ff0000")


def _defs():
    stops = "".join('<stop offset="%s" stop-color="%s"/>' % (f(i / 6), c) for i, c in enumerate(HUES))
    ui.DEFS.append('<linearGradient id="ccHue" x1="0" y1="0" x2="1" y2="0">%s</linearGradient>' % stops)
    ui.DEFS.append('<linearGradient id="ccWhite" x1="0" y1="0" x2="0" y2="1">'
                   '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
                   '<stop offset="1" stop-color="#ffffff" stop-opacity="1"/></linearGradient>')
    ui.DEFS.append('<linearGradient id="ccValue" x1="0" y1="0" x2="1" y2="0">'
                   '<stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>'
                   '</linearGradient>')


def hue_wheel(cx, cy, r):
    """Six slices of the hues round a white middle: the icon of "any colour"."""
    out = ""
    import math
    for i in range(6):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        out += path("M %s %s L %s %s A %s %s 0 0 1 %s %s Z" % (
            f(cx), f(cy), f(cx + r * math.cos(a0)), f(cy + r * math.sin(a0)), f(r), f(r),
            f(cx + r * math.cos(a1)), f(cy + r * math.sin(a1))), fill=HUES[i], stroke=None)
    return out + circle(cx, cy, r, fill="none", stroke=UI_INK, sw=UI_SW - 0.5) + \
        circle(cx, cy, r * 0.38, fill="#ffffff", stroke=UI_INK, sw=2)


def custom_button(name, x, y, w, h):
    """The last thing on a palette: a wide tile with the hue wheel and "Any colour"."""
    body = ui.tile(w, h, "#ffffff", "#9fd8c2", rx=14) + hue_wheel(34, h / 2, 18) + \
        text(w / 2 + 18, h / 2 + 8, "Any colour", 22, fill=UI_INK)
    return button(name, x, y, body)


def _second_picture(name, body, extra=""):
    """A named picture inside a button, after its first one."""
    return '</g><g id="%s" doll:kind="picture"%s>%s' % (name, extra, body)


def _field():
    x, y, w, h = FIELD
    body = rect(0, 0, w, h, rx=10, fill="url(#ccHue)") + rect(0, 0, w, h, rx=10, fill="url(#ccWhite)")
    shade = rect(0, 0, w, h, rx=10, fill="#000000")
    edge = rect(0, 0, w, h, rx=10, fill="none", stroke=UI_INK, sw=UI_SW)
    return button("customColorField", x, y, body + _second_picture("customColorFieldShade", shade) +
                  _second_picture("customColorFieldEdge", edge))


def _value():
    x, y, w, h = VALUE
    track = rect(0, 10, w, h - 20, rx=(h - 20) / 2, fill="url(#ccValue)")
    edge = rect(0, 10, w, h - 20, rx=(h - 20) / 2, fill="none", stroke=UI_INK, sw=UI_SW)
    # The button's own picture is the touch area: the whole height, not only the thin track.
    area = rect(0, 0, w, h, fill="#fffaf6")
    return button("customColorValue", x, y, area + _second_picture("customColorValueTrack", track) +
                  _second_picture("customColorValueEdge", edge))


def _recent():
    x0, y, n, w, h = RECENT
    pitch = (FIELD[2] - w) / (n - 1)
    slots, buttons = "", ""
    for i in range(n):
        x = x0 + i * pitch
        slots += rect(x + 1.5, y + 1.5, w - 3, h - 3, rx=8, fill="none", stroke="#d9c8ee", sw=2,
                      stroke_dasharray="3 4")
        look = ui.tile(w, h, "#ffffff", UI_INK, rx=8)
        swatch = rect(4, 4, w - 8, h - 8, rx=5, fill="#ffffff")
        buttons += button("customColorRecent%d" % (i + 1), x, y,
                          look + _second_picture("customColorRecent%dSwatch" % (i + 1), swatch),
                          extra=' doll:visible="false"')
    return slots, buttons


def build_custom_color_box(readable_pill, ink):
    """The box's node, hidden until a palette's "Any colour" opens it."""
    _defs()
    px, py, pw, ph = PREVIEW
    hx, hy, hw, hh = HEX
    slots, recents = _recent()
    base = (ui.card(BOX_W, BOX_H) + path(heart_d(70, 52, 14), fill=PINK, stroke=None) +
            text(250, 64, "Any colour", 30, fill=UI_INK) + slots)
    body = picture(base)
    body += _field() + _value()
    body += picture(rect(0, 0, pw, ph, rx=14, fill="#ffffff"), name="customColorPreview", x=px, y=py)
    body += picture(rect(1.5, 1.5, pw - 3, ph - 3, rx=13, fill="none", stroke=UI_INK, sw=UI_SW), x=px, y=py)
    body += button("customColorHex", hx, hy, ui.tile(hw, hh, "#ffffff", LAV, rx=12))
    body += recents
    body += picture(circle(MARK_R, MARK_R, MARK_R - 2, fill="none", stroke="#ffffff", sw=4) +
                    circle(MARK_R, MARK_R, MARK_R - 2, fill="none", stroke=UI_INK, sw=1.5),
                    name="customColorFieldMark", x=FIELD[0] - MARK_R, y=FIELD[1] - MARK_R,
                    extra=' doll:touch="none"')
    body += picture(circle(KNOB_R, KNOB_R, KNOB_R - 2, fill="#ffffff", stroke=UI_INK, sw=UI_SW),
                    name="customColorValueMark", x=VALUE[0] - KNOB_R, y=VALUE[1] + VALUE[3] / 2 - KNOB_R,
                    extra=' doll:touch="none"')
    body += button("customColorClose", 438, 18, circle(22, 22, 20, fill="#ffffff", stroke=UI_INK, sw=3) +
                   line("M 14 14 L 30 30 M 30 14 L 14 30", stroke=UI_INK, sw=4))
    body += readable_pill("customColorOk", OK[0], OK[1], OK[2], OK[3], MINT, MINT_DK, "OK", 26)
    return '<g id="customColorBox" doll:kind="group" doll:visible="false">%s</g>' % body
