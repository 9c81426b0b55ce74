"""The category padlocks beside the tabs: an open look, and a closed one over it while locked."""

from svgkit import path, rect, circle, f
from ui import tile, button, PINK, PINK_DK, UI_INK, UI_SW, ROSE_INK

OPEN_FILL = "#ffffff"
OPEN_EDGE = "#c7b0e6"
SHUT_FILL = "#ffe3ee"


def padlock_icon(cx, cy, s, shut):
    """A padlock of height s centred on (cx, cy); an open one has its shackle lifted aside."""
    bw, bh = s * 0.62, s * 0.46
    bx, by = cx - bw / 2, cy - bh * 0.1
    r = bw * 0.3
    lift = 0 if shut else s * 0.16
    sx = cx + (0 if shut else bw * 0.3)
    shackle = path("M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s" % (
        f(sx - r), f(by - lift + 1), f(sx - r), f(by - r * 0.9 - lift), f(r), f(r),
        f(sx + r), f(by - r * 0.9 - lift), f(sx + r), f(by + (0 if shut else -lift * 0.4))),
        fill="none", stroke=UI_INK, sw=UI_SW)
    body = rect(bx, by, bw, bh, rx=s * 0.08, fill=PINK if shut else "#f3ecfc", stroke=UI_INK, sw=UI_SW - 0.5)
    hole = circle(cx, by + bh * 0.42, s * 0.06, fill=UI_INK if shut else "#b8a8cc", stroke=None)
    return shackle + body + hole


def lock_look(w, h, shut):
    s = min(w, h) * (0.8 if w < h else 0.9)
    s = min(s, 30)
    return tile(w, h, SHUT_FILL if shut else OPEN_FILL, ROSE_INK if shut else OPEN_EDGE, rx=8) + \
        padlock_icon(w / 2, h / 2 + s * 0.1, s, shut)


def lock_button(name, x, y, w, h):
    """`name` with its open look, and `<name>locked`, the closed look, hidden until locked."""
    return button(name, x, y, lock_look(w, h, False) +
                  '</g><g id="%slocked" doll:kind="picture" doll:visible="false">%s' % (name, lock_look(w, h, True)))
