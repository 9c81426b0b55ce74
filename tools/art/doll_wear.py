"""Clothes, shoes, bonus items and body extras, in the shared 600 x 1000 frame."""

from svgkit import (W, L1, L2, L3, MID, DK, OL, SW, path, line, ellipse, circle, rect, tube,
                    mirror, mirrored, g, star_points, heart_d, flower_d, circ_d, ell_d, f)
import doll_body


def symd(start, segs):
    """A closed path symmetric about x = 300 from its left half: `start` lies on the centre line,
    `segs` run down the left side ('L', x, y) or ('C', x1, y1, x2, y2, x, y) back to the line."""
    def m(x):
        return 600 - x
    d = "M %s %s" % (f(start[0]), f(start[1]))
    pts = [start]
    for s in segs:
        if s[0] == "L":
            d += " L %s %s" % (f(s[1]), f(s[2]))
            pts.append((s[1], s[2]))
        else:
            d += " C " + " ".join(f(v) for v in s[1:])
            pts.append((s[5], s[6]))
    for i in range(len(segs) - 1, -1, -1):
        s = segs[i]
        x0, y0 = pts[i]
        if s[0] == "L":
            d += " L %s %s" % (f(m(x0)), f(y0))
        else:
            d += " C %s %s %s %s %s %s" % (f(m(s[3])), f(s[4]), f(m(s[1])), f(s[2]), f(m(x0)), f(y0))
    return d + " Z"


def clip(name, d):
    doll_body.DEFS.append('<clipPath id="%s" clipPathUnits="userSpaceOnUse"><path d="%s"/></clipPath>'
                          % (name, d))
    return "url(#%s)" % name


SIDE = [("C", 238, 500, 246, 520, 248, 545), ("C", 246, 570, 238, 592, 236, 612), ("L", 300, 614)]
CROP = [("C", 240, 490, 246, 508, 250, 530), ("L", 300, 532)]


def sleeve_long(width=34, end=612):
    return mirror(tube("M 238 428 C 222 476 210 546 %s %s" % (f(201 + (626 - end) * 0.05), f(end)), width))


def cuff_long(y=606, fill=L2):
    return mirror(ellipse(202, y, 20, 9, fill=fill))


def stripes(cl, y0, y1, step, w=10):
    return g("".join(rect(150, y, 300, w, fill=L2) for y in range(y0, y1, step)), clip_path=cl)


def dots(cl, x0, y0, x1, y1, step=26, r=6):
    out = ""
    row = 0
    for y in range(y0, y1, step):
        for x in range(x0 + (row % 2) * step // 2, x1, step):
            out += circle(x, y, r, fill=L2, stroke=None)
        row += 1
    return g(out, clip_path=cl)


def torso():
    t1, t2 = {}, {}
    tee = symd((300, 424), [("C", 286, 424, 276, 414, 272, 402), ("L", 244, 404),
                            ("C", 226, 408, 212, 424, 204, 458), ("L", 236, 474)] + SIDE)
    # 1 t-shirt with a star print
    t1[1] = path(tee)
    t2[1] = path(star_points(300, 500, 28, 12), fill=W, stroke=OL, sw=3) + \
        mirror(line("M 205 452 L 236 468", stroke=DK, sw=3))
    # 2 striped tank top
    tank = symd((300, 438), [("C", 280, 438, 266, 422, 264, 404), ("L", 252, 404),
                             ("C", 250, 428, 246, 446, 238, 458)] + SIDE)
    t1[2] = path(tank)
    t2[2] = stripes(clip("tankclip", tank), 470, 612, 28, 12) + path(tank, fill="none")
    # 3 blouse with puff sleeves, collar and buttons
    blouse = symd((300, 420), [("C", 288, 420, 278, 412, 274, 402), ("L", 246, 404),
                               ("C", 200, 400, 190, 450, 214, 478),
                               ("C", 222, 476, 230, 472, 236, 466)] + SIDE)
    t1[3] = path(blouse) + mirror(line("M 214 478 C 210 460 214 440 226 424", stroke=L3, sw=3))
    t2[3] = mirror(path("M 300 424 C 290 440 268 446 256 432 C 252 420 262 408 274 402 "
                        "C 280 414 290 420 300 424 Z")) + \
        "".join(circle(300, y, 5, fill=W) for y in (462, 498, 534, 570))
    # 4 sweater with long sleeves
    sweater = symd((300, 422), [("C", 288, 422, 278, 412, 274, 402), ("L", 246, 404),
                                ("C", 228, 410, 224, 440, 230, 470)] + SIDE)
    t1[4] = sleeve_long(36) + path(sweater) + line("M 240 590 L 360 590", stroke=L3, sw=3)
    t2[4] = cuff_long() + path(symd((300, 592), [("L", 238, 592), ("L", 236, 614), ("L", 300, 616)])) + \
        path(heart_d(300, 496, 20), fill=W) + path("M 272 404 Q 300 432 328 404", fill="none", sw=6, stroke=OL)
    # 5 off-shoulder top with a frill
    off = symd((300, 434), [("L", 226, 432), ("C", 216, 440, 212, 450, 214, 462),
                            ("C", 226, 466, 232, 466, 238, 466)] + SIDE)
    t1[5] = path(off)
    t2[5] = path(symd((300, 424), [("L", 232, 424), ("C", 206, 430, 200, 450, 212, 462),
                                   ("C", 228, 452, 236, 470, 252, 458), ("C", 268, 470, 280, 452, 300, 462)]))
    # 6 sailor top with collar and bow
    t1[6] = path(tee)
    t2[6] = path(symd((300, 480), [("L", 274, 402), ("L", 242, 406), ("C", 236, 430, 238, 448, 246, 458),
                                   ("L", 300, 480)])) + line("M 250 430 L 286 466 M 346 426 L 312 464",
                                                            stroke=DK, sw=3) + \
        path("M 300 482 L 270 470 L 272 498 Z M 300 482 L 330 470 L 328 498 Z") + \
        path("M 296 484 L 284 520 L 294 516 L 300 486 L 306 516 L 316 520 L 304 484 Z") + \
        circle(300, 482, 7, fill=W)
    # 7 crop top with polka dots
    crop = symd((300, 426), [("C", 286, 426, 276, 414, 272, 402), ("L", 244, 404),
                             ("C", 226, 408, 214, 424, 208, 452), ("L", 236, 466)] + CROP)
    t1[7] = path(crop)
    t2[7] = dots(clip("cropclip", crop), 210, 420, 400, 540, 28, 7) + path(crop, fill="none")
    # 8 turtleneck
    turtle = symd((300, 404), [("L", 278, 404), ("L", 246, 406), ("C", 228, 410, 224, 440, 230, 470)] + SIDE)
    t1[8] = sleeve_long(36) + path(turtle) + mirror(line("M 262 440 L 262 600", stroke=L3, sw=3))
    t2[8] = path("M 280 372 C 290 366 310 366 320 372 L 324 410 C 310 418 290 418 276 410 Z") + \
        line("M 280 384 L 320 384 M 278 396 L 322 396", stroke=L3, sw=2.5) + cuff_long(606, W)
    # 9 shirt with a vest over it
    shirt = symd((300, 430), [("L", 282, 404), ("L", 246, 404),
                              ("C", 228, 410, 224, 440, 230, 470)] + SIDE)
    t1[9] = sleeve_long(34) + path(shirt) + mirror(path("M 300 430 L 278 400 L 262 416 L 290 440 Z")) + \
        cuff_long(606, W)
    vest = symd((300, 600), [("L", 288, 452), ("L", 270, 412), ("L", 252, 410),
                             ("C", 246, 436, 244, 456, 240, 470)] + SIDE[:2] + [("L", 300, 600)])
    t2[9] = path(vest) + "".join(circle(306, y, 4, fill=W) for y in (486, 520, 554)) + \
        line("M 300 600 L 300 470", stroke=OL, sw=3)
    return t1, t2


def bottomwear():
    b1, b2 = {}, {}
    W0 = ("L", 252, 528)
    # 1 a-line skirt
    aline = symd((300, 528), [W0, ("C", 240, 580, 226, 640, 212, 690), ("C", 250, 702, 280, 704, 300, 704)])
    b1[1] = path(aline) + mirror(line("M 262 548 C 254 600 246 650 240 696", stroke=L3, sw=3))
    b2[1] = path(symd((300, 526), [("L", 252, 526), ("L", 250, 544), ("L", 300, 546)])) + \
        g(path(symd((300, 680), [("L", 200, 670), ("L", 200, 720), ("L", 300, 720)]), fill=W),
          clip_path=clip("alineclip", aline)) + path(aline, fill="none")
    # 2 shorts
    shorts = symd((300, 528), [W0, ("C", 244, 560, 238, 600, 238, 652), ("L", 296, 654), ("L", 300, 610)])
    b1[2] = path(shorts) + line("M 300 548 L 300 606", stroke=L3, sw=3)
    b2[2] = mirror(path("M 238 636 L 296 638 L 296 654 L 238 652 Z")) + \
        path(symd((300, 526), [("L", 252, 526), ("L", 250, 542), ("L", 300, 544)]))
    # 3 long jeans
    jeans = symd((300, 528), [W0, ("C", 244, 600, 246, 700, 254, 876), ("L", 298, 878), ("L", 300, 620)])
    b1[3] = path(jeans) + line("M 300 548 L 300 616", stroke=L3, sw=3) + \
        mirror(line("M 274 640 L 280 870", stroke=L3, sw=2.5))
    b2[3] = mirror(path("M 254 556 C 266 560 276 556 282 548 L 282 530", fill="none", sw=3) +
                   path("M 252 858 L 298 860 L 298 878 L 254 876 Z")) + \
        path(symd((300, 526), [("L", 252, 526), ("L", 250, 542), ("L", 300, 544)])) + circle(300, 535, 4, fill=L2)
    # 4 pleated plaid skirt
    pleat = symd((300, 528), [W0, ("C", 240, 570, 226, 610, 210, 652), ("L", 228, 664), ("L", 246, 652),
                              ("L", 264, 666), ("L", 282, 654), ("L", 300, 668)])
    b1[4] = path(pleat) + mirror(line("M 262 540 L 246 652 M 280 540 L 282 654", stroke=L3, sw=3))
    b2[4] = g(rect(150, 572, 300, 8, fill=L3) + rect(150, 620, 300, 8, fill=L3) +
              "".join(rect(x, 520, 7, 160, fill=L2) for x in (226, 266, 330, 370)),
              clip_path=clip("pleatclip", pleat)) + path(pleat, fill="none")
    # 5 tutu
    tutu = ("M 250 528 L 350 528 C 380 540 420 560 436 596 C 420 604 410 600 402 606 "
            "C 390 616 370 610 360 616 C 346 626 330 616 316 624 C 300 632 290 618 274 624 "
            "C 258 628 246 612 232 614 C 214 612 206 602 190 606 C 176 600 166 604 164 596 "
            "C 180 560 220 540 250 528 Z")
    b1[5] = path(tutu) + path("M 250 540 C 230 560 200 570 186 590 M 350 540 C 370 560 400 570 414 590",
                              fill="none", stroke=L3, sw=3)
    b2[5] = path(symd((300, 524), [("L", 250, 524), ("L", 248, 544), ("L", 300, 546)])) + \
        "".join(path(star_points(x, y, 8, 3.5), fill=W, sw=2.5) for x, y in ((232, 580), (300, 596), (368, 580)))
    # 6 long maxi skirt with a flower hem
    maxi = symd((300, 528), [W0, ("C", 240, 640, 222, 760, 206, 860), ("C", 250, 874, 280, 876, 300, 876)])
    b1[6] = path(maxi) + mirror(line("M 262 560 C 256 660 246 760 236 864", stroke=L3, sw=3))
    b2[6] = "".join(path(flower_d(x, 842 + (i % 2) * 8, 9), fill=W, sw=2.5) + circle(x, 842 + (i % 2) * 8, 4, fill=L2, sw=2)
                    for i, x in enumerate(range(222, 384, 26))) + \
        path(symd((300, 526), [("L", 252, 526), ("L", 250, 542), ("L", 300, 544)]))
    # 7 overalls
    bib = symd((300, 452), [("L", 266, 452), ("L", 262, 530), ("L", 244, 560), ("C", 238, 600, 236, 630, 238, 652),
                            ("L", 296, 654), ("L", 300, 610)])
    b1[7] = mirror(tube("M 270 458 L 252 408", 12)) + path(bib) + line("M 300 560 L 300 606", stroke=L3, sw=3)
    b2[7] = path("M 280 470 L 320 470 L 320 506 Q 300 514 280 506 Z") + mirror(circle(270, 462, 6, fill=L2))
    # 8 puffy bloomers
    bloom = symd((300, 528), [W0, ("C", 230, 560, 214, 610, 226, 640), ("C", 240, 656, 284, 658, 298, 640),
                              ("L", 300, 612)])
    b1[8] = path(bloom) + line("M 300 548 L 300 610", stroke=L3, sw=3)
    b2[8] = mirror(path("M 226 636 C 220 650 228 664 238 660 C 244 672 258 670 262 660 C 270 672 284 670 286 658 "
                        "C 296 662 302 650 298 640 C 284 654 240 654 226 636 Z"))
    # 9 mermaid skirt
    merm = symd((300, 528), [W0, ("C", 246, 620, 258, 720, 266, 800), ("C", 250, 840, 222, 870, 206, 890),
                             ("C", 240, 900, 280, 890, 300, 882)])
    b1[9] = path(merm)
    b2[9] = g("".join(line("M %d %d q 10 10 20 0" % (x + (r % 2) * 10, 560 + r * 22), stroke=L3, sw=2.5)
                      for r in range(11) for x in range(236, 360, 20)), clip_path=clip("mermclip", merm)) + \
        path(symd((300, 790), [("L", 266, 800), ("C", 250, 840, 222, 870, 206, 890), ("C", 240, 900, 280, 890, 300, 882)]))
    # 10 wide cargo pants
    wide = symd((300, 528), [W0, ("C", 234, 620, 220, 760, 216, 880), ("L", 294, 882), ("L", 300, 630)])
    b1[10] = path(wide) + line("M 300 548 L 300 626", stroke=L3, sw=3) + mirror(line("M 256 650 L 256 876", stroke=L3, sw=2.5))
    b2[10] = mirror(path("M 226 690 L 264 690 L 264 740 L 224 740 Z") + line("M 226 702 L 264 702", stroke=OL, sw=3)) + \
        path(symd((300, 526), [("L", 252, 526), ("L", 250, 542), ("L", 300, 544)]))
    # 11 ball gown
    gown = symd((300, 528), [W0, ("C", 200, 600, 130, 760, 112, 880), ("C", 160, 900, 240, 910, 300, 906)])
    b1[11] = path(gown) + mirror(line("M 262 560 C 230 660 200 780 180 890", stroke=L3, sw=3) +
                                 line("M 282 560 C 276 680 266 800 258 904", stroke=L3, sw=3))
    b2[11] = path("M 116 862 C 140 880 160 870 180 884 C 200 870 220 888 240 878 C 260 894 280 880 300 892 "
                  "C 320 880 340 894 360 878 C 380 888 400 870 420 884 C 440 870 460 880 484 862 "
                  "L 488 884 C 420 912 180 912 112 884 Z") + \
        path(symd((300, 524), [("L", 250, 524), ("L", 248, 546), ("L", 300, 548)]))
    return b1, b2


def coat_panel(hem, front=284, flare=0):
    return symd((300, 404), [("L", 276, 400), ("L", 242, 402), ("C", 226, 408, 222, 430, 226, 456),
                             ("C", 232, 520, 226, 600 + flare, 222 - flare, hem), ("L", front, hem + 4),
                             ("L", front, 440), ("L", 300, 404)])


def open_panel(hem, inner=282, flare=0):
    """Left half of an open coat (mirrored for the right)."""
    return ("M 276 400 L 242 402 C 226 408 222 430 226 456 C 232 520 %s %s %s %s L %s %s "
            "L %s 446 L 290 410 Z" % (f(226 - flare * 0.5), f(600), f(222 - flare), f(hem),
                                      f(inner), f(hem + 4), f(inner)))


def coats():
    c1, c2, c3 = {}, {}, {}
    # 2 cardigan
    c1[2] = sleeve_long(40, 614) + mirror(path(open_panel(626, 284)))
    c2[2] = cuff_long(608, W) + mirror(path("M 284 446 L 290 410 L 296 412 L 290 626 L 284 628 Z"))
    c3[2] = "".join(circle(278, y, 5, fill=W) for y in (470, 512, 554))
    # 3 raincoat with the hood down
    rain = coat_panel(700, 300, 16)
    c1[3] = sleeve_long(42, 616) + path(rain) + line("M 300 440 L 300 700", stroke=OL, sw=3)
    c2[3] = path("M 238 404 C 230 380 250 364 300 364 C 350 364 370 380 362 404 C 340 424 260 424 238 404 Z") + \
        cuff_long(610, W)
    c3[3] = "".join(rect(290, y, 20, 8, rx=4, fill=W, stroke=OL, sw=3) for y in (470, 530, 590, 650))
    # 4 cape
    cape = "M 250 400 L 350 400 C 400 420 440 560 450 660 C 380 680 220 680 150 660 C 160 560 200 420 250 400 Z"
    c1[4] = path(cape)
    c2[4] = path("M 300 430 C 330 430 370 440 372 470 C 372 500 330 470 300 470 C 270 470 228 500 228 470 "
                 "C 230 440 270 430 300 430 Z", fill=L2) if False else \
        path("M 246 404 C 260 440 340 440 354 404 C 352 396 248 396 246 404 Z")
    c3[4] = path("M 300 426 L 272 412 L 274 442 Z M 300 426 L 328 412 L 326 442 Z") + circle(300, 426, 7, fill=W)
    # 5 blazer with lapels
    c1[5] = sleeve_long(40, 614) + mirror(path(open_panel(640, 296)))
    c2[5] = mirror(path("M 276 400 L 262 420 L 274 430 L 268 442 L 296 500 L 296 420 Z"))
    c3[5] = "".join(circle(312, y, 5, fill=W) for y in (530, 570)) + \
        mirror(path("M 240 590 L 272 590 L 272 598 L 240 598 Z"))
    # 6 long trench coat
    c1[6] = sleeve_long(40, 614) + mirror(path(open_panel(820, 292, 20)))
    c2[6] = mirror(path("M 276 400 L 252 414 L 270 440 L 292 470 L 294 412 Z") +
                   path("M 226 556 L 292 560 L 292 576 L 226 574 Z"))
    c3[6] = "".join(circle(x, y, 5, fill=W) for x in (272, 328) for y in (480, 520))
    # 7 bolero
    bolero = "M 276 400 L 242 402 C 226 408 222 430 226 456 C 230 470 240 482 256 480 C 270 460 276 440 278 404 Z"
    c1[7] = sleeve_long(38, 560) + mirror(path(bolero))
    c2[7] = mirror(ellipse(213, 556, 22, 10, fill=W) + line("M 256 480 C 270 460 276 440 278 404", stroke=OL, sw=6))
    c3[7] = path(heart_d(300, 420, 8), fill=W, sw=2.5)
    # 8 puffy winter coat
    puff = coat_panel(664, 300, 8)
    c1[8] = sleeve_long(46, 612) + path(puff) + \
        g("".join(line("M 150 %d L 450 %d" % (y, y), stroke=L3, sw=3) for y in range(470, 660, 44)),
          clip_path=clip("puffclip", puff))
    c2[8] = path("M 232 408 C 236 386 260 378 300 378 C 340 378 364 386 368 408 C 350 426 250 426 232 408 Z",
                 fill=W) + cuff_long(604, W) + \
        path("M 214 652 C 250 672 350 672 386 652 L 388 674 C 350 690 250 690 212 674 Z")
    c3[8] = line("M 300 424 L 300 664", stroke=OL, sw=5) + rect(294, 460, 12, 18, rx=3, fill=W, stroke=OL, sw=2.5)
    # 9 long lab coat
    c1[9] = sleeve_long(40, 616) + mirror(path(open_panel(780, 288, 6)))
    c2[9] = mirror(path("M 234 640 L 272 640 L 272 686 L 234 686 Z") + path("M 276 400 L 258 420 L 288 470 L 290 410 Z"))
    c3[9] = "".join(circle(280, y, 4.5, fill=W) for y in (520, 580, 640)) + \
        rect(362, 600, 6, 30, fill=W, stroke=OL, sw=2.5)
    # 10 poncho
    poncho = "M 272 400 L 328 400 C 370 420 440 520 460 620 L 300 660 L 140 620 C 160 520 230 420 272 400 Z"
    c1[10] = path(poncho)
    c2[10] = "".join(line("M %d %d l 0 16" % (x, 620 + (40 * (x - 140) / 160 if x <= 300 else 40 * (460 - x) / 160)),
                          stroke=OL, sw=3) for x in range(150, 460, 14))
    c3[10] = g("".join(path("M %d 560 l 14 -16 l 14 16 l 14 -16 l 14 16" % x, fill="none", stroke=DK, sw=3)
                       for x in range(140, 460, 56)), clip_path=clip("ponclip", poncho)) + \
        path("M 272 400 C 280 420 320 420 328 400", fill="none", stroke=OL, sw=5)
    # 11 wizard robe with wide sleeves
    robe = coat_panel(900, 300, 40)
    c1[11] = mirror(path("M 240 420 C 210 480 180 560 166 630 C 190 650 230 648 246 630 C 240 560 250 500 260 450 Z")) + \
        path(robe) + line("M 300 440 L 300 900", stroke=L3, sw=3)
    c2[11] = "".join(path(star_points(x, y, 12, 5), fill=W, sw=2.5) for x, y in
                     ((230, 560), (372, 610), (256, 760), (348, 820), (196, 860), (404, 720)))
    c3[11] = path("M 300 416 m -12 0 a 12 12 0 1 0 24 0 a 12 12 0 1 0 -24 0", fill=W) + \
        path(star_points(300, 416, 8, 3.5), fill=L2, sw=2)
    return c1, c2, c3


FOOT_Y = 896


def shoes():
    s1, s2 = {}, {}
    sneaker = "M 246 884 C 240 900 248 914 276 914 C 298 914 306 906 302 890 L 298 866 L 250 866 Z"
    s1[2] = mirror(path(sneaker))
    s2[2] = mirror(path("M 242 900 C 244 912 256 918 276 918 C 298 918 306 910 304 900 Z") +
                   line("M 260 872 L 288 880 M 262 882 L 290 872", stroke=OL, sw=3))
    mj = "M 248 888 C 244 904 254 912 276 912 C 296 912 304 904 300 888 C 292 880 256 880 248 888 Z"
    s1[3] = mirror(path(mj))
    s2[3] = mirror(path("M 254 884 L 296 878 L 296 886 L 254 892 Z") + circle(290, 883, 4, fill=L2, sw=2))
    ankle = "M 252 840 L 298 840 L 302 890 C 306 906 298 914 276 914 C 248 914 240 902 246 886 Z"
    s1[4] = mirror(path(ankle))
    s2[4] = mirror(path("M 242 902 C 244 914 256 918 276 918 C 300 918 306 910 304 902 Z") +
                   path("M 250 836 L 300 836 L 300 852 L 250 852 Z"))
    tall = "M 254 740 L 298 740 L 302 890 C 306 906 298 914 276 914 C 248 914 240 902 246 886 Z"
    s1[5] = mirror(path(tall) + line("M 276 760 L 278 880", stroke=L3, sw=3))
    s2[5] = mirror(path("M 250 736 C 270 744 290 744 302 736 L 302 756 C 290 764 270 764 250 756 Z") +
                   path("M 242 902 C 244 914 256 918 276 918 C 300 918 306 910 304 902 Z"))
    s1[6] = mirror(line("M 254 892 L 298 892 M 258 880 L 294 876", stroke=OL, sw=7) +
                   line("M 254 892 L 298 892 M 258 880 L 294 876", stroke=W, sw=3))
    s2[6] = mirror(path("M 244 904 C 246 912 256 914 276 914 C 298 914 306 910 304 902 Z"))
    s1[7] = mirror(path("M 248 890 C 246 906 256 912 276 912 C 296 912 304 904 300 890 C 290 898 258 898 248 890 Z"))
    s2[7] = mirror(line("M 256 890 L 294 850 M 294 890 L 258 846 M 258 846 L 292 810 M 294 852 L 262 816",
                        stroke=OL, sw=6) +
                   line("M 256 890 L 294 850 M 294 890 L 258 846 M 258 846 L 292 810 M 294 852 L 262 816",
                        stroke=W, sw=2.5))
    rain = "M 250 800 L 300 800 L 302 890 C 306 906 298 914 276 914 C 248 914 240 902 246 886 Z"
    s1[8] = mirror(path(rain))
    s2[8] = mirror(path("M 246 796 L 304 796 L 304 812 L 246 812 Z") +
                   path("M 242 902 C 244 914 256 918 276 918 C 300 918 306 910 304 902 Z") +
                   circle(266, 830, 4, fill=L2, stroke=None) + circle(284, 850, 4, fill=L2, stroke=None))
    s1[9] = mirror(path("M 250 880 C 248 898 256 906 278 906 C 292 906 298 900 298 886 C 290 876 258 872 250 880 Z"))
    s2[9] = mirror(path("M 290 900 L 300 900 L 298 920 L 292 920 Z") +
                   path("M 274 884 L 262 876 L 262 892 Z M 274 884 L 286 876 L 286 892 Z") +
                   circle(274, 884, 4, fill=W, sw=2))
    s1[10] = mirror(path("M 240 892 C 236 870 256 858 276 860 C 300 862 312 876 308 896 "
                         "C 304 914 286 918 274 918 C 250 918 242 908 240 892 Z"))
    s2[10] = mirror(path("M 258 866 C 248 840 250 822 258 820 C 268 822 268 846 266 864 Z") +
                    path("M 284 866 C 288 840 296 826 304 830 C 310 838 300 856 292 868 Z") +
                    circle(264, 890, 3, fill=DK, stroke=None) + circle(286, 890, 3, fill=DK, stroke=None) +
                    ellipse(275, 898, 4, 3, fill=L3, stroke=None))
    skate = "M 252 830 L 298 830 L 300 890 C 304 900 296 906 276 906 C 250 906 242 900 246 888 Z"
    s1[11] = mirror(path(skate) + line("M 262 846 L 290 846 M 262 862 L 290 862", stroke=L3, sw=3))
    s2[11] = mirror(path("M 244 904 L 304 904 L 304 914 L 244 914 Z") +
                    circle(254, 924, 8, fill=W) + circle(294, 924, 8, fill=W))
    return s1, s2


HAND_R = (401, 640)


def bonus1():
    b1, b2 = {}, {}
    b1[2] = line("M 401 640 C 420 580 440 540 462 482", stroke=OL, sw=2.5) + ellipse(466, 420, 46, 56)
    b2[2] = path("M 462 476 L 470 476 L 474 488 L 458 488 Z", sw=2.5) + \
        path("M 444 394 C 448 380 460 374 470 374 C 462 380 454 388 452 400 Z", fill=W, stroke=None)
    # held: the bear by its paw, the cone and the bag's handle in the hand
    b1[3] = circle(456, 632, 30) + circle(434, 606, 12) + circle(478, 606, 12) + \
        ellipse(456, 694, 34, 38) + mirror(circle(430, 726, 12) + circle(430, 672, 11), 456)
    b2[3] = circle(434, 606, 6, fill=L2, stroke=None) + circle(478, 606, 6, fill=L2, stroke=None) + \
        ellipse(456, 644, 13, 10, fill=W) + circle(456, 640, 3.5, fill=DK, stroke=None) + \
        circle(445, 624, 3.5, fill=DK, stroke=None) + circle(467, 624, 3.5, fill=DK, stroke=None) + \
        path("M 456 664 L 440 654 L 440 674 Z M 456 664 L 472 654 L 472 674 Z", fill=L2) + ellipse(456, 702, 18, 16, fill=L2, stroke=None)
    b1[3], b2[3] = (g(b, transform="translate(-20 -30)") for b in (b1[3], b2[3]))
    b1[4] = circle(416, 562, 24) + circle(396, 580, 20) + circle(434, 584, 20) + \
        path("M 406 552 C 410 544 420 542 426 546", fill="none", stroke=W, sw=4)
    b2[4] = path("M 384 590 L 446 590 L 414 664 Z") + \
        line("M 396 604 L 430 630 M 432 604 L 404 640 M 410 596 L 426 610", stroke=L3, sw=2.5)
    b1[4], b2[4] = (g(b, transform="translate(-10 10)") for b in (b1[4], b2[4]))
    b1[5] = path(star_points(448, 520, 30, 13)) + circle(440, 512, 4, fill=W, stroke=None)
    b2[5] = tube("M 404 648 L 442 540", 8) + \
        path("M 440 548 C 460 560 470 580 460 600 C 452 580 446 570 436 562 Z", sw=2.5)
    b1[6] = path("M 410 684 L 480 684 C 488 720 486 748 478 760 L 412 760 C 404 748 402 720 410 684 Z") + \
        line("M 410 700 L 480 700", stroke=L3, sw=3)
    b2[6] = line("M 418 684 C 414 640 476 640 472 684", stroke=OL, sw=8) + \
        line("M 418 684 C 414 640 476 640 472 684", stroke=W, sw=3) + \
        rect(436, 694, 18, 14, rx=4, fill=W, stroke=OL, sw=2.5)
    b1[6], b2[6] = (g(b, transform="translate(-44 -12)") for b in (b1[6], b2[6]))
    return b1, b2


def gloves():
    g3, g4 = {}, {}
    hand = (199, 640)
    g3[2] = mirror(circle(199, 641, 19) + path("M 188 612 L 214 614 L 212 630 L 186 628 Z"))
    g4[2] = mirror(path("M 184 602 L 216 606 L 214 620 L 182 616 Z"))
    g3[3] = mirror(tube("M 226 520 C 216 560 208 600 202 628", 28) + circle(199, 641, 19))
    g4[3] = mirror(ellipse(226, 518, 19, 8, fill=W))
    g3[4] = mirror(ellipse(199, 646, 24, 26) + path("M 178 640 C 166 636 164 652 178 656 Z", sw=3))
    g4[4] = mirror(path("M 180 612 L 218 616 L 216 634 L 178 630 Z") +
                   line("M 186 614 L 184 630 M 196 615 L 194 631 M 206 616 L 204 632", stroke=L3, sw=2.5))
    g3[5] = mirror(path("M 183 620 L 215 622 L 215 646 L 183 644 Z"))
    g4[5] = mirror(line("M 183 628 L 215 630 M 183 638 L 215 640", stroke=OL, sw=3))
    g3[6] = mirror(circle(199, 641, 19) + path("M 188 612 L 214 614 L 212 630 L 186 628 Z"))
    g4[6] = mirror(path("M 178 610 C 184 600 192 608 196 602 C 202 608 210 600 216 606 C 224 606 224 618 216 618 "
                        "L 182 614 C 174 614 174 606 178 610 Z") + circle(199, 606, 4, fill=L2, sw=2))
    return g3, g4


def hats():
    h5, h6 = {}, {}
    h5[2] = path("M 360 110 C 330 80 300 84 304 112 C 300 140 330 142 360 116 Z") + \
        path("M 366 110 C 396 80 426 84 422 112 C 426 140 396 142 366 116 Z")
    h6[2] = ellipse(363, 113, 12, 12) + path("M 356 122 L 344 156 L 356 150 L 362 124 Z M 370 122 L 384 154 L 372 150 L 364 124 Z")
    h5[3] = path("M 190 140 C 180 90 240 66 310 66 C 390 66 430 100 420 134 C 380 150 230 156 190 140 Z")
    h6[3] = path("M 196 136 C 260 150 360 146 418 130 L 420 144 C 360 160 250 162 194 150 Z") + \
        path("M 306 66 L 304 50 L 312 52 Z", sw=3)
    crown = ""
    for i, x in enumerate(range(196, 420, 28)):
        y = 130 - 28 * (1 - ((x - 308) / 112.0) ** 2)
        crown += path(flower_d(x, y, 12 if i % 2 == 0 else 10), fill=W, sw=2.5) + circle(x, y, 5, fill=L2, sw=2)
    h5[4] = path("M 190 136 C 240 96 360 96 410 136", fill="none", stroke=OL, sw=8) + \
        path("M 190 136 C 240 96 360 96 410 136", fill="none", stroke=W, sw=4)
    h6[4] = crown
    h5[5] = path("M 160 150 C 200 128 400 128 440 150 C 400 170 200 170 160 150 Z") + \
        path("M 230 140 C 260 90 290 40 340 20 C 330 50 346 60 350 80 C 360 110 366 130 370 140 C 320 150 270 150 230 140 Z")
    h6[5] = path("M 236 128 C 280 138 330 138 364 128 L 368 142 C 320 152 280 152 232 142 Z") + \
        path("M 300 134 L 306 122 L 318 122 L 310 132 Z", fill=W, sw=2.5)
    h5[6] = path("M 240 118 L 250 72 L 276 100 L 300 58 L 324 100 L 350 72 L 360 118 C 320 128 280 128 240 118 Z")
    h6[6] = circle(300, 78, 8, fill=W) + circle(250, 82, 5, fill=W) + circle(350, 82, 5, fill=W) + \
        circle(300, 110, 7, fill=L2)
    return h5, h6


def bodyextra1():
    b = {}
    b[2] = ellipse(300, 914, 110, 16, fill=L3, stroke=None, opacity=0.8)
    # fairy wings: long and narrow, unlike the butterfly's round ones
    fairy = "M 290 468 C 236 430 156 392 138 410 C 124 428 214 468 290 482 Z " \
            "M 290 488 C 236 502 172 540 170 556 C 172 572 248 524 292 496 Z"
    b[3] = mirror(path(fairy, fill=W) + line("M 286 476 C 240 450 190 424 156 414", stroke=L3, sw=2.5) +
                  line("M 286 492 C 250 512 214 534 186 550", stroke=L3, sw=2.5))
    angel = ""
    for i in range(4):
        angel += path("M 290 460 C %d %d %d %d %d %d C %d %d %d %d 290 %d Z" % (
            250 - i * 14, 420 - i * 8, 170 - i * 10, 400 + i * 30, 150 - i * 6, 430 + i * 34,
            190 - i * 4, 470 + i * 30, 250, 500, 480 + i * 6), fill=W if i % 2 == 0 else L1)
    b[4] = mirror(angel)
    bat = "M 292 450 C 250 420 190 400 150 420 C 162 440 160 460 150 480 C 170 474 186 480 196 500 " \
          "C 206 480 224 480 240 494 C 250 474 270 470 292 476 Z"
    b[5] = mirror(path(bat) + line("M 290 456 L 196 500 M 290 456 L 240 494 M 290 456 L 150 420", stroke=L3, sw=2.5))
    bfly = "M 292 470 C 250 390 150 360 146 420 C 144 470 210 484 290 484 Z " \
           "M 292 488 C 230 490 170 520 184 570 C 200 610 262 560 292 500 Z"
    b[6] = mirror(path(bfly) + circle(200, 430, 16, fill=L2, sw=2.5) + circle(216, 540, 12, fill=L2, sw=2.5) +
                  circle(176, 410, 6, fill=L3, stroke=None))
    return b


def bodyextra2():
    e1, e2 = {}, {}
    e1[2] = mirror(path("M 198 170 L 190 82 L 262 134 Z"))
    e2[2] = mirror(path("M 204 158 L 200 106 L 244 138 Z", fill=L2, sw=2.5))
    e1[3] = mirror(path("M 236 140 C 200 90 196 10 226 4 C 256 0 266 80 262 130 Z"))
    e2[3] = mirror(path("M 240 120 C 220 90 218 34 228 24 C 240 24 250 70 250 116 Z", fill=L2, sw=2.5))
    e1[4] = mirror(circle(206, 132, 34))
    e2[4] = mirror(circle(208, 134, 18, fill=L2, sw=2.5))
    e1[5] = mirror(path("M 196 176 C 180 120 176 80 184 60 C 220 80 250 110 264 134 Z"))
    e2[5] = mirror(path("M 204 156 C 196 126 194 100 196 86 C 216 102 232 120 242 136 Z", fill=L2, sw=2.5) +
                   path("M 184 60 C 188 72 196 80 206 84 C 196 70 190 64 184 60 Z", fill=DK, sw=2))
    # 6 curved horns with rings (round ears would be a bigger copy of 4)
    horn = "M 224 160 C 198 134 192 96 214 64 C 216 96 228 124 254 146 Z"
    e1[6] = mirror(path(horn))
    e2[6] = mirror(g(line("M 196 110 L 232 104 M 198 128 L 240 124 M 204 92 L 226 86", stroke=DK, sw=3),
                     clip_path=clip("hornclip", horn)))
    # the cat and fox ears stand up out of the fuller hair
    for k in (2, 5):
        e1[k], e2[k] = (g(b, transform="translate(0 -18)") for b in (e1[k], e2[k]))
    return e1, e2


def bodyextra3():
    t1, t2 = {}, {}
    t1[2] = tube("M 356 590 C 420 600 460 560 450 500 C 444 460 470 440 490 454", 16)
    t2[2] = tube("M 470 446 C 480 442 488 448 490 454", 16)
    fox = "M 350 580 C 400 600 470 580 490 520 C 504 470 480 420 470 410 C 460 470 440 520 400 546 " \
          "C 384 556 366 562 350 566 Z"
    t1[3] = path(fox)
    t2[3] = g(path(fox, fill=W), clip_path=clip("foxtip", "M 440 380 L 560 380 L 560 500 L 440 470 Z"))
    t1[4] = circle(372, 590, 26) + circle(356, 570, 14)
    t2[4] = path("M 360 596 C 366 606 384 608 392 596", fill="none", stroke=L3, sw=3)
    t1[5] = line("M 356 590 C 420 620 470 600 470 540 C 470 500 440 490 440 460", stroke=OL, sw=10) + \
        line("M 356 590 C 420 620 470 600 470 540 C 470 500 440 490 440 460", stroke=W, sw=4)
    t2[5] = path("M 440 430 L 424 466 C 434 476 446 476 456 466 Z")
    t1[6] = path("M 352 560 C 420 570 480 620 520 700 C 500 700 480 690 470 680 C 440 640 400 610 352 600 Z")
    t2[6] = "".join(path("M %d %d l 10 -18 l 8 20 Z" % (x, y), sw=2.5) for x, y in
                    ((380, 566), (410, 580), (438, 600), (462, 624), (484, 652)))
    return t1, t2
