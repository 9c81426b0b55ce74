"""The export box: the height of the picture, the backdrop switch, Export and the X."""

import ui
from svgkit import rect, circle, line, text, path, heart_d
from ui import PINK, LAV, LAV_DK, MINT, MINT_DK, UI_INK, UI_SW, button

SIZES = ("Screen", "1024", "2048", "4096")
GREY = "#e4dcef"
GREY_DK = "#a797c0"


def _hidden_look(name, body):
    """A second look inside a button, shown by the app instead of the first: it closes the
    button's own picture and opens a named one."""
    return '</g><g id="%s" doll:kind="picture" doll:visible="false">%s' % (name, body)


def _size_button(i, x, y, w, h, ink):
    label = SIZES[i]
    plain = ui.pill(w, h, "#ffffff", LAV, label, 22, ink)
    chosen = ui.pill(w, h, LAV, LAV_DK, label, 22, ink) + \
        rect(5, 5, w - 10, h - 10, rx=(h - 10) / 2, fill="none", stroke="#ffffff", sw=2)
    name = "exportSize%d" % (i + 1)
    return button(name, x, y, plain + _hidden_look(name + "On", chosen))


def _switch(x, y, w, h):
    """Off: a grey track, the knob on the left; on: mint, the knob on the right."""
    r = h / 2 - 4

    def look(fill, edge, knob_x, word, word_x):
        return (rect(2, 2, w - 4, h - 4, rx=h / 2 - 2, fill=fill, stroke=edge, sw=UI_SW + 1) +
                text(word_x, h / 2 + 7, word, 20, fill=UI_INK) +
                circle(knob_x, h / 2, r, fill="#ffffff", stroke=edge, sw=UI_SW))
    off = look(GREY, GREY_DK, h / 2, "Off", w - 34)
    on = look(MINT, MINT_DK, w - h / 2, "On", 30)
    return button("exportBackdrop", x, y, off + _hidden_look("exportBackdropOn", on))


def build_export_box(readable_pill, ink):
    """The box's node, hidden until the app opens it; the size of the other boxes (500 x 380),
    so the boxes' group keeps its size."""
    w, h = 500, 380
    body = ui.picture(ui.card(w, h) + path(heart_d(70, 58, 14), fill=PINK, stroke=None) +
                      text(250, 70, "Export picture", 30, fill=UI_INK) +
                      text(250, 110, "Height in pixels", 19, fill=UI_INK, weight="normal") +
                      text(186, 218, "Backdrop", 22, fill=UI_INK, anchor="end") +
                      text(250, 280, "Off: the doll alone, on a clear background", 17,
                           fill=UI_INK, weight="normal"))
    for i in range(4):
        body += _size_button(i, 34 + i * 110, 124, 100, 58, ink)
    body += _switch(206, 192, 124, 40)
    body += button("exportClose", 438, 18, circle(22, 22, 20, fill="#ffffff", stroke=UI_INK, sw=3) +
                   line("M 14 14 L 30 30 M 30 14 L 14 30", stroke=UI_INK, sw=4))
    body += readable_pill("exportGo", 150, 298, 200, 62, MINT, MINT_DK, "Export", 26)
    return '<g id="exportBox" doll:kind="group" doll:visible="false">%s</g>' % body
