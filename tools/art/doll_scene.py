"""Effects around the doll, the four background layers and the watermark."""

import math
from svgkit import (W, L1, L2, L3, MID, DK, OL, INK, path, line, ellipse, circle, rect, tube, mirror,
                    g, star_points, heart_d, flower_d, circ_d, text, rng, f)
import doll_body

# Places around the doll (outside its middle) where effect shapes go.
def spots(seed, n=16):
    """The first five lie in the top-left corner: buttons show that corner as the effect's sample."""
    r = rng(seed)
    out = [(40 + (i % 3) * 60 + r() * 20, 40 + (i // 3) * 80 + (i % 3) * 20 + r() * 20, 0.8 + r() * 0.4)
           for i in range(5)]
    while len(out) < n:
        x, y = 30 + r() * 540, 40 + r() * 920
        if 150 < x < 450 and y > 80:
            continue
        out.append((x, y, 0.7 + r() * 0.6))
    return out


SAMPLES = {}


def scatter(k, seed, n, shape):
    """Shapes at the spots of an effect; the first five also make its sample for the buttons."""
    parts = [shape(x, y, s) for x, y, s in spots(seed, n)]
    SAMPLES[k] = "".join(parts[:5])
    doll_body.DEFS.append('<g id="Effect%dsample">%s</g>' % (k, SAMPLES[k]))
    return "".join(parts)


def effects():
    e = {}
    e[2] = scatter(2, 1, 16, lambda x, y, s: path(
        "M %s %s q 3 %s %s %s q %s 3 %s %s q -3 %s %s %s q %s -3 %s %s Z" % tuple(
            f(v) for v in (x, y - 16 * s, 13 * s, 13 * s, 16 * s, -13 * s, -13 * s, 16 * s, 13 * s, -13 * s,
                           -16 * s, 13 * s, 13 * s, -16 * s)), sw=2.5))
    e[3] = scatter(3, 2, 16, lambda x, y, s: path(heart_d(x, y, 16 * s), sw=2.5))
    e[4] = scatter(4, 3, 16, lambda x, y, s: circle(x, y, 18 * s, fill=W, sw=2.5, fill_opacity=0.6) + path(
        "M %s %s a %s %s 0 0 1 %s %s" % (f(x - 10 * s), f(y - 4 * s), f(10 * s), f(10 * s), f(8 * s), f(-8 * s)),
        fill="none", stroke=L3, sw=2.5))
    e[5] = scatter(5, 4, 16, lambda x, y, s: path(star_points(x, y, 18 * s, 8 * s), sw=2.5))
    e[6] = scatter(6, 5, 16, lambda x, y, s: g(
        path("M 0 -14 C 10 -8 10 8 0 14 C -10 8 -10 -8 0 -14 Z", sw=2.5) + line("M 0 -8 L 0 8", stroke=L3, sw=2),
        transform="translate(%s %s) rotate(%d) scale(%s)" % (f(x), f(y), int(x * 7) % 180, f(s))))
    spokes = (0, math.pi / 3, 2 * math.pi / 3, math.pi, 4 * math.pi / 3, 5 * math.pi / 3)
    flake = "".join(line("M 0 0 L %s %s" % (f(16 * math.cos(a)), f(16 * math.sin(a))), stroke=OL, sw=6)
                    for a in spokes) + \
        "".join(line("M 0 0 L %s %s" % (f(16 * math.cos(a)), f(16 * math.sin(a))), stroke=W, sw=2.5) for a in spokes)
    e[7] = scatter(7, 6, 16, lambda x, y, s: g(flake, transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(s))))
    note = ellipse(-6, 10, 9, 7, sw=2.5) + line("M 3 10 L 3 -16 L 14 -10", sw=3)
    e[8] = scatter(8, 7, 12, lambda x, y, s: g(note, transform="translate(%s %s) scale(%s)" % (
        f(x), f(y), f(s * 1.2))))
    bf = path("M 0 0 C -10 -18 -26 -14 -22 -2 C -20 6 -8 6 0 0 C -8 8 -16 18 -8 20 C -2 20 0 10 0 0 Z", sw=2.5)
    bf = bf + g(bf, transform="scale(-1 1)") + line("M 0 -6 L 0 12", stroke=OL, sw=3.5)
    e[9] = scatter(9, 8, 12, lambda x, y, s: g(bf, transform="translate(%s %s) rotate(%d) scale(%s)" % (
        f(x), f(y), int(x) % 40 - 20, f(s))))
    bands = ""
    # the rainbow keeps its own colors: a tint shifts all of them at once
    for i, c in enumerate(("#ffd2d8", "#ffe3c6", "#fff6c4", "#d6f3d2", "#d4e6ff")):
        r = 266 - i * 22
        bands += path("M %d 560 A %d %d 0 0 1 %d 560" % (300 - r, r, r, 300 + r), fill="none", stroke=c, sw=22)
    e[10] = path("M 23 560 A 277 277 0 0 1 577 560", fill="none", stroke=OL, sw=3) + bands + \
        path("M 155 560 A 145 145 0 0 1 445 560", fill="none", stroke=OL, sw=3) + \
        "".join(path("M %d 570 c -20 0 -30 -24 -8 -30 c 4 -20 34 -20 40 -4 c 18 -4 26 20 10 34 Z" % x, sw=3)
                for x in (50, 500))
    return e


FRAME = "M 0 0 L 600 0 L 600 1000 L 0 1000 Z"


def bleed(top, fill):
    """A shape that runs out of the frame at the sides and the bottom: filled to the frame's
    edges, outlined only along its top, so that nothing spills past the 600 x 1000 frame."""
    return path(top + " L 600 1000 L 0 1000 Z", fill=fill, stroke=None) + \
        g(line(top, stroke=OL, sw=3, stroke_linecap="butt"), transform="matrix(0.996 0 0 1 1.2 0)")


def background1():
    # The gradient lives in the defs, out of reach of the slot's palette: it is drawn in the
    # sky's colors itself (deeper above, lighter at the horizon; every channel 200 or above).
    doll_body.DEFS.append('<linearGradient id="bg1grad" x1="0" y1="0" x2="0" y2="1">'
                          '<stop offset="0" stop-color="#cce4ff"/><stop offset="1" stop-color="#eef6ff"/>'
                          '</linearGradient>')
    dots = "".join(circle(x, y, 5, fill="#ffffff", stroke=None, opacity=0.9)
                   for y in range(40, 1000, 80) for x in range(40 + (y // 80 % 2) * 40, 600, 80))
    return {1: rect(0, 0, 600, 1000, fill="url(#bg1grad)") + dots}


def background2():
    b, p = {}, {}
    # 1 meadow hills with flowers
    b[1] = bleed("M 0 720 C 120 660 220 690 320 720 C 420 690 520 650 600 690", L1) + \
        bleed("M 0 800 C 160 760 300 780 420 810 C 500 790 560 790 600 800", W)
    fl = ""
    r = rng(11)
    cols = ("#ff8fb1", "#ffd45c", "#a58cff", "#7fd6ff")
    for i in range(22):
        x, y = 20 + r() * 560, 820 + r() * 160
        fl += path(flower_d(x, y, 8), fill=cols[i % 4], stroke=INK, sw=2) + circle(x, y, 3.5, fill="#fff3a0", stroke=None)
    for i in range(14):
        x, y = 20 + r() * 560, 740 + r() * 60
        fl += line("M %s %s l -4 -12 M %s %s l 0 -14 M %s %s l 4 -12" % (f(x), f(y), f(x), f(y), f(x), f(y)),
                   stroke="#6cbf73", sw=3)
    p[1] = fl
    # 2 cozy room: wall trim and floorboards, with a rug
    b[2] = bleed("M 0 700 L 600 700", L1) + \
        "".join(rect(0, y - 1.5, 600, 3, fill=L3) for y in (760, 830, 910)) + \
        rect(0, 660, 600, 40, fill=W) + rect(0, 658.5, 600, 3, fill=OL) + rect(0, 698.5, 600, 3, fill=OL)
    p[2] = ellipse(300, 900, 250, 60, fill="#ffb3c8", stroke=INK, sw=3) + \
        ellipse(300, 900, 200, 44, fill="#ffd9e4", stroke=None) + ellipse(300, 900, 150, 30, fill="#b9e3ff", stroke=None)
    # 3 beach: sand and waves, shells and a starfish
    b[3] = bleed("M 0 640 C 60 630 120 650 180 640 C 240 630 300 650 360 640 C 420 630 480 650 540 640 "
                 "C 570 636 590 640 600 640", L2) + \
        bleed("M 0 760 C 100 740 200 780 300 770 C 400 760 500 780 600 760", W)
    p[3] = path("M 0 640 C 60 630 120 650 180 640 C 240 630 300 650 360 640 C 420 630 480 650 540 640 "
                "C 570 636 590 640 600 640 L 600 700 C 500 690 300 720 0 700 Z", fill="#9fdcf5", stroke=None,
                opacity=0.85) + g(line("M 0 700 C 300 720 500 690 600 700", stroke=INK, sw=3, stroke_linecap="butt"),
                            transform="matrix(0.996 0 0 1 1.2 0)") + \
        path(star_points(90, 880, 30, 13), fill="#ff9f6e", stroke=INK, sw=3) + \
        path("M 500 900 C 480 860 540 850 540 880 C 540 900 520 910 500 900 Z", fill="#ffd2e0", stroke=INK, sw=3) + \
        line("M 506 896 L 524 866 M 512 900 L 534 874", stroke=INK, sw=2)
    return b, p


def cloud_d(cx, cy, r, n, wob=0.28):
    """A closed scalloped outline: n round bumps on a circle of radius r (a leafy crown)."""
    pts = [(cx + r * math.cos(2 * math.pi * i / n - math.pi / 2) * (1 + 0.06 * ((i * 5) % 3 - 1)),
            cy + r * math.sin(2 * math.pi * i / n - math.pi / 2) * (1 + 0.06 * ((i * 5) % 3 - 1)))
           for i in range(n)]
    d = "M %s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        br = math.hypot(x1 - x0, y1 - y0) * (0.5 + wob)
        d += " A %s %s 0 0 1 %s %s" % (f(br), f(br), f(x1), f(y1))
    return d + " Z"


def background3():
    b, p = {}, {}
    # 1 an apple tree with a leafy crown, a trunk that flares into roots, and a bush
    b[1] = path(cloud_d(112, 450, 104, 12), fill=W, sw=3.5) + \
        line("M 60 420 q 14 -12 28 -4 M 138 380 q 14 -10 30 0 M 150 470 q 12 -8 26 2 M 70 500 q 12 -8 24 0",
             stroke=L3, sw=3) + \
        path(cloud_d(524, 690, 62, 9, 0.4), fill=L1, sw=3.5) + line("M 500 680 q 12 -8 24 0", stroke=L3, sw=3)
    p[1] = path("M 86 764 C 98 746 104 700 102 640 C 100 610 90 584 70 566 C 88 570 100 580 106 590 "
                "C 108 572 104 556 96 540 C 110 552 116 570 118 592 C 126 574 140 562 156 556 "
                "C 140 572 130 600 130 640 C 130 700 136 746 150 764 C 130 770 104 770 86 764 Z",
                fill="#c98f62", stroke=INK, sw=3) + \
        line("M 116 650 C 112 680 114 710 120 740", stroke="#a8714a", sw=3) + \
        "".join(circle(x, y, 10, fill="#ff6b7d", stroke=INK, sw=2.5) + circle(x - 3, y - 3, 2.5, fill="#ffd0d6", stroke=None)
                for x, y in ((62, 430), (140, 400), (164, 484), (40, 510), (104, 470)))
    # 2 a window with curtains
    b[2] = path("M 330 110 L 590 110 L 590 150 C 560 240 560 400 590 500 L 560 500 C 520 380 510 230 520 150 "
                "L 400 150 C 410 230 400 380 360 500 L 330 500 C 360 400 360 240 330 150 Z", fill=W, sw=3.5)
    p[2] = rect(360, 140, 200, 300, fill="#bfe8ff", stroke=INK, sw=4) + \
        line("M 460 140 L 460 440 M 360 290 L 560 290", stroke=INK, sw=4) + \
        circle(410, 210, 22, fill="#fff6b0", stroke=None) + rect(320, 100, 276, 14, rx=7, fill="#c98f62", stroke=INK, sw=3)
    # 3 a castle far away
    castle = ("M 40 640 L 40 470 L 30 470 L 60 420 L 90 470 L 80 470 L 80 540 L 130 540 L 130 500 L 150 500 "
              "L 150 520 L 170 520 L 170 500 L 190 500 L 190 540 L 240 540 L 240 470 L 230 470 L 260 420 "
              "L 290 470 L 280 470 L 280 640 Z")
    b[3] = path(castle, fill=L1, sw=3.5) + path("M 140 640 L 140 590 C 140 570 180 570 180 590 L 180 640 Z",
                                                  fill=L3, sw=3)
    p[3] = path("M 60 420 L 60 390 L 82 398 L 60 406", fill="#ff8fb1", stroke=INK, sw=2.5) + \
        path("M 260 420 L 260 390 L 282 398 L 260 406", fill="#a58cff", stroke=INK, sw=2.5) + \
        rect(52, 490, 16, 24, rx=8, fill="#ffe27a", stroke=INK, sw=2) + rect(252, 490, 16, 24, rx=8, fill="#ffe27a", stroke=INK, sw=2)
    # 4 moon and clouds
    b[4] = "".join(path("M %d %d c -30 0 -40 -36 -10 -42 c 6 -30 50 -30 58 -6 c 26 -6 40 30 14 48 Z" % (x, y), fill=W, sw=3.5)
                   for x, y in ((60, 200), (420, 120), (470, 420), (80, 520)))
    p[4] = path("M 500 260 A 60 60 0 1 1 440 180 A 46 46 0 1 0 500 260 Z", fill="#ffe27a", stroke=INK, sw=3) + \
        "".join(path(star_points(x, y, 9, 4), fill="#fff3a0", stroke=INK, sw=2) for x, y in ((200, 90), (330, 200),
                                                                                           (140, 330), (540, 560)))
    # 5 candy land lollipops (a surprise of the random pick)
    lol = ""
    pol = ""
    for x, y, r in ((90, 480, 60), (520, 560, 50), (470, 250, 36)):
        lol += circle(x, y, r, fill=W, sw=3.5) + path("M %d %d a %d %d 0 0 1 %d 0 a %d %d 0 0 1 %d 0 a %d %d 0 0 1 %d 0"
                                                      % (x - r * 0.6, y, r * 0.3, r * 0.3, r * 0.6, r * 0.3, r * 0.3,
                                                         -r * 0.3, r * 0.15, r * 0.15, r * 0.3),
                                                      fill="none", stroke=L3, sw=6)
        pol += rect(x - 6, y + r, 12, 700 - y - r if y < 600 else 120, fill="#fff", stroke=INK, sw=3) + \
            line("M %d %d L %d %d" % (x - 6, y + r + 20, x + 6, y + r + 10), stroke="#ff7aa0", sw=4)
    b[5] = lol
    p[5] = pol
    return b, p


def background4():
    b = {}
    # 2 bunting
    flags = ""
    for i in range(9):
        x = 10 + i * 66
        y = 40 + 26 * math.sin(math.pi * (i + 0.5) / 9)
        flags += path("M %s %s L %s %s L %s %s Z" % (f(x), f(y), f(x + 58), f(y + 4), f(x + 30), f(y + 60)),
                      fill=W if i % 2 else L2, sw=3)
    b[2] = path("M 3 31 Q 300 90 597 31", fill="none", stroke=OL, sw=3) + flags
    # 3 fairy lights
    bulbs = ""
    for i in range(11):
        x = 20 + i * 56
        y = 60 + 40 * math.sin(math.pi * i / 5.0) ** 2
        bulbs += ellipse(x, y + 16, 9, 13, fill=W, sw=2.5) + rect(x - 5, y, 10, 8, fill=L3, stroke=OL, sw=2)
    b[3] = path("M 3 52 C 100 120 200 40 300 100 C 400 140 500 40 597 70", fill="none", stroke=OL, sw=3) + bulbs
    # 4 lace frame
    lace = ""
    for i in range(15):
        x = 4.5 + i * 39.4
        lace += path("M %s 4.5 a 19.7 19.7 0 0 0 39.4 0 Z M %s 995.5 a 19.7 19.7 0 0 1 39.4 0 Z" % (f(x), f(x)),
                     fill=W, sw=2.5)
    for i in range(25):
        y = 4.5 + i * 39.64
        lace += path("M 4.5 %s a 19.82 19.82 0 0 1 0 39.64 Z M 595.5 %s a 19.82 19.82 0 0 0 0 39.64 Z" % (
            f(y), f(y)), fill=W, sw=2.5)
    b[4] = lace + "".join(path(heart_d(x, y, 22), fill=L2, sw=3) for x, y in ((40, 40), (560, 40), (40, 960), (560, 960)))
    # 5 hanging stars (a surprise of the random pick)
    st = ""
    for i, (x, ln) in enumerate(((60, 120), (150, 60), (450, 90), (540, 150), (250, 40), (360, 50))):
        st += line("M %d 3 L %d %d" % (x, x, ln), stroke=OL, sw=2.5) + path(star_points(x, ln + 22, 24, 10),
                                                                            fill=W if i % 2 else L2, sw=3)
    b[5] = st
    return b


def watermark():
    return {1: g(rect(0, 0, 250, 40, rx=20, fill="#ffffff", stroke="#c8a8e8", sw=3, fill_opacity=0.85) +
                 path(heart_d(26, 20, 10), fill="#ff8fb1", stroke=None) +
                 text(138, 27, "made with Doll Maker", 17, fill="#8a6bb0"),
                 transform="translate(338 948)")}
