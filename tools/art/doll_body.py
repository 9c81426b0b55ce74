"""The doll's body, head and face, drawn in the shared 600 x 1000 frame.

Every function returns {variant number: SVG body}; a variant that is missing is an empty
page ("none")."""

import math
from svgkit import (W, L1, L2, L3, MID, DK, OL, SW, INK, path, line, ellipse, circle, rect,
                    tube, mirror, mirrored, g, star_points, heart_d, circ_d, ell_d, f)

DEFS = []   # clip paths and gradients the doll needs

# Key points of the frame.
HEAD_CX = 300
EYE_L = (250, 288)
BROW_Y = 236
NOSE = (300, 324)
MOUTH = (300, 348)

FACES = {
    "round": "M 300 136 C 378 136 416 192 416 262 C 416 326 372 377 300 380 "
             "C 228 377 184 326 184 262 C 184 192 222 136 300 136 Z",
    "chubby": "M 300 138 C 382 138 420 196 420 270 C 420 338 372 383 300 384 "
              "C 228 383 180 338 180 270 C 180 196 218 138 300 138 Z",
    "heart": "M 300 136 C 378 136 416 190 416 258 C 416 318 360 362 300 388 "
             "C 240 362 184 318 184 258 C 184 190 222 136 300 136 Z",
    "square": "M 300 140 C 380 140 414 186 414 250 C 414 318 392 356 352 374 "
              "C 330 384 270 384 248 374 C 208 356 186 318 186 250 C 186 186 220 140 300 140 Z",
    "oval": "M 300 134 C 372 134 408 190 408 262 C 408 330 366 378 300 382 "
            "C 234 378 192 330 192 262 C 192 190 228 134 300 134 Z",
}


def ears(kind):
    """Left ear (mirrored for the right one), drawn before the face so the face covers its root."""
    if kind == "round":
        e = ellipse(190, 282, 17, 24) + line("M 186 272 C 178 280 180 292 188 296", stroke=L3, sw=3)
    elif kind == "small":
        e = ellipse(192, 284, 13, 18) + line("M 189 277 C 183 283 185 291 190 293", stroke=L3, sw=3)
    elif kind == "elf":
        e = (path("M 200 262 C 176 256 150 240 132 222 C 140 254 160 294 198 306 Z") +
             line("M 190 272 C 172 266 158 254 148 242", stroke=L3, sw=3))
    elif kind == "longelf":
        e = (path("M 200 268 C 170 272 130 286 106 312 C 140 314 176 306 200 300 Z") +
             line("M 192 280 C 168 284 144 294 128 304", stroke=L3, sw=3))
    elif kind == "fin":
        e = (path("M 198 258 C 178 246 160 238 146 240 C 156 252 150 262 160 270 "
                  "C 150 278 156 290 166 296 C 176 304 188 306 198 304 Z") +
             line("M 192 266 L 162 250 M 192 280 L 160 272 M 192 294 L 168 292", stroke=L3, sw=3))
    else:  # "imp": small and pointed upwards
        e = (path("M 198 268 C 182 262 170 246 166 226 C 184 236 196 250 204 262 Z") +
             ellipse(192, 288, 12, 16))
    return mirror(e)


# (face, ears, body mark) per skin variant: every pair of neighbours differs in the head.
SKINS = {
    1: ("round", "round", None),
    2: ("round", "elf", "knees"),
    3: ("oval", "longelf", "freckles"),
    4: ("square", "small", "blush"),
    5: ("heart", "round", "star"),
    6: ("round", "fin", "scales"),
    7: ("chubby", "imp", "heart"),
}

# The left leg and arm (mirrored for the right): thigh, knee, calf and ankle; shoulder, elbow,
# wrist and a mitten hand with its thumb towards the body.
LEG_L = ("M 249 590 C 243 650 246 704 256 748 C 251 792 255 840 263 876 L 291 876 "
         "C 295 838 299 796 294 752 C 301 704 302 650 300 590 Z")
FOOT_L = "M 263 870 C 250 878 244 894 250 905 C 258 914 290 915 298 906 C 305 897 301 880 291 870 Z"
ARM_L = ("M 233 420 C 219 452 212 492 208 532 C 204 568 197 594 193 614 L 214 617 "
         "C 217 594 223 566 228 536 C 233 498 243 462 253 436 Z")
HAND_L = ("M 191 610 C 182 620 181 644 190 654 C 197 662 211 659 214 649 L 221 639 "
          "C 225 632 219 625 214 629 L 215 613")


def body_marks(kind):
    if kind is None:
        return ""
    if kind == "knees":
        return mirror(ellipse(276, 752, 12, 7, fill=L2, stroke=None))
    if kind == "freckles":
        dots = "".join(circle(x, y, 2.4, fill=MID, stroke=None) for x, y in
                       ((236, 436), (246, 446), (230, 452), (242, 460), (252, 434)))
        return mirror(dots)
    if kind == "blush":
        return mirror(ellipse(212, 530, 8, 6, fill=L3, stroke=None) +
                      ellipse(276, 752, 13, 8, fill=L3, stroke=None))
    if kind == "star":
        return path(star_points(216, 500, 12, 5), fill=L3, stroke=DK, sw=2)
    if kind == "scales":
        out = ""
        for row in range(5):
            for col in range(2):
                x = 262 + col * 16 + (row % 2) * 8
                y = 790 + row * 14
                out += line("M %d %d q 8 8 16 0" % (x, y), stroke=MID, sw=2.5)
        return mirror(out)
    if kind == "heart":
        return path(heart_d(328, 700, 11), fill=L3, stroke=DK, sw=2)
    return ""


def skin_body(k):
    mark = SKINS[k][2]
    legs = mirror(path(LEG_L) + path(FOOT_L) +
                  line("M 262 902 C 270 906 284 906 292 902", stroke=L3, sw=2.5))
    # The hand's fill covers the sleeve-like end of the arm; its outline leaves the wrist open.
    arms = mirror(path(ARM_L) + path(HAND_L + " Z", stroke=None) + line(HAND_L) +
                  line("M 196 642 C 200 648 206 648 209 644", stroke=L3, sw=2.5) +
                  line("M 209 528 C 214 532 220 532 226 528", stroke=L2, sw=2.5))
    torso = path("M 246 410 C 272 402 328 402 354 410 C 372 415 378 428 374 444 "
                 "C 364 482 352 512 350 540 C 352 566 362 586 364 606 L 236 606 "
                 "C 238 586 248 566 250 540 C 248 512 236 482 226 444 C 222 428 228 415 246 410 Z")
    neck = (path("M 284 350 L 284 410 C 294 416 306 416 316 410 L 316 350 Z") +
            path("M 285 376 C 294 386 306 386 315 376 L 315 392 C 306 398 294 398 285 392 Z",
                 fill=L2, stroke=None))
    navel = line("M 298 560 q 2 4 4 0", stroke=MID, sw=2.5)
    knees = mirror(line("M 268 748 q 8 5 16 0", stroke=L3, sw=2.5))
    return legs + arms + torso + neck + navel + knees + body_marks(mark)


def skin_head(k):
    face, ear, _ = SKINS[k]
    return ears(ear) + path(FACES[face]) + mirror(
        path("M 196 300 C 200 330 222 356 250 368", fill="none", stroke=L2, sw=3))


def skincolor():
    return {k: skin_body(k) for k in SKINS}


def skincolor2():
    return {k: skin_head(k) for k in SKINS}


# Noses: small, tinted like the head.
def nose():
    x, y = NOSE
    return {
        1: line("M %d %d q 4 5 8 0" % (x - 4, y), sw=3),
        2: path("M %d %d l -7 10 l 9 1" % (x + 2, y - 8), fill="none", sw=3) +
           ellipse(x + 4, y + 6, 5, 3, fill=L2, stroke=None),
        3: ellipse(x, y, 9, 7, fill=L1) + ellipse(x - 3, y - 2, 3, 2, fill=W, stroke=None),
        4: path("M %d %d L %d %d L %d %d Z" % (x - 7, y - 4, x + 7, y - 4, x, y + 5), fill=L2, sw=3),
        5: circle(x - 5, y + 2, 2.5, fill=DK, stroke=None) + circle(x + 5, y + 2, 2.5, fill=DK, stroke=None)
           + line("M %d %d q 8 -10 16 0" % (x - 8, y - 6), stroke=L3, sw=3),
    }


# Mouths: Mouth1 is the line art (keeps its colors), Mouth2 the tintable color layer.
LIP = "#3d3040"
TONGUE = "#f48aa0"
TEETH = "#ffffff"


def mouths():
    x, y = MOUTH
    m1, m2 = {}, {}
    # 1 gentle smile
    m2[1] = path("M %d %d q 14 12 28 0 q -14 5 -28 0 Z" % (x - 14, y - 2), fill=L2, stroke=None)
    m1[1] = line("M %d %d q 16 12 32 0" % (x - 16, y - 3), stroke=LIP, sw=3.5)
    # 2 open happy
    d2 = "M %d %d q 22 2 44 0 q -4 28 -22 28 q -18 0 -22 -28 Z" % (x - 22, y - 6)
    m2[2] = path(d2, fill=MID, stroke=None)
    m1[2] = (path("M %d %d q 12 -10 24 0 q -12 10 -24 0 Z" % (x - 12, y + 16), fill=TONGUE,
                  stroke=None) + path(d2, fill="none", stroke=LIP, sw=3.5))
    # 3 cat mouth
    m2[3] = ellipse(x, y + 6, 14, 6, fill=L2, stroke=None)
    m1[3] = line("M %d %d q 8 10 14 0 q 6 10 14 0" % (x - 14, y - 2), stroke=LIP, sw=3.5)
    # 4 surprised o
    m2[4] = ellipse(x, y + 4, 10, 13, fill=MID, stroke=None)
    m1[4] = ellipse(x, y + 4, 10, 13, fill="none", stroke=LIP, sw=3.5) + \
        ellipse(x, y + 12, 6, 3, fill=TONGUE, stroke=None)
    # 5 smirk with fang
    m2[5] = path("M %d %d q 18 10 34 -6 q -14 14 -34 6 Z" % (x - 16, y), fill=L2, stroke=None)
    m1[5] = (line("M %d %d q 18 10 34 -6" % (x - 16, y), stroke=LIP, sw=3.5) +
             path("M %d %d l 4 8 l 4 -9 Z" % (x + 2, y + 3), fill=TEETH, stroke=LIP, sw=2))
    # 6 big grin with teeth
    d6 = "M %d %d q 28 -4 56 0 q -8 26 -28 26 q -20 0 -28 -26 Z" % (x - 28, y - 8)
    m2[6] = path(d6, fill=MID, stroke=None)
    m1[6] = (path("M %d %d q 28 -4 56 0 l -3 8 q -25 -3 -50 0 Z" % (x - 28, y - 8),
                  fill=TEETH, stroke=None) + path(d6, fill="none", stroke=LIP, sw=3.5))
    # 7 tongue out
    m2[7] = path("M %d %d q 0 18 10 18 q 10 0 10 -18 Z" % (x - 6, y + 1), fill=L1, stroke=OL, sw=3)
    m1[7] = line("M %d %d q 20 10 40 0" % (x - 20, y - 2), stroke=LIP, sw=3.5) + \
        line("M %d %d l 0 8" % (x + 4, y + 5), stroke=MID, sw=2)
    # 8 kiss lips
    d8 = ("M %d %d q 6 -8 12 -2 q 6 -6 12 2 q -4 14 -12 14 q -8 0 -12 -14 Z" % (x - 12, y))
    m2[8] = path(d8, fill=L1, stroke=None)
    m1[8] = path(d8, fill="none", stroke=LIP, sw=3.5) + line("M %d %d q 6 3 12 0" % (x - 6, y + 4),
                                                            stroke=LIP, sw=2.5)
    # 9 laughing triangle
    d9 = "M %d %d L %d %d L %d %d Z" % (x - 20, y - 6, x + 20, y - 6, x, y + 22)
    m2[9] = path(d9, fill=MID, stroke=None)
    m1[9] = (path("M %d %d q 8 -8 16 0 L %d %d Z" % (x - 8, y + 10, x, y + 20), fill=TONGUE,
                  stroke=None) + path(d9, fill="none", stroke=LIP, sw=3.5))
    # 10 shy wobble
    m2[10] = ellipse(x, y + 2, 16, 5, fill=L2, stroke=None)
    m1[10] = line("M %d %d q 5 -6 10 0 q 5 6 10 0 q 5 -6 10 0" % (x - 15, y + 2), stroke=LIP, sw=3.5)
    return m1, m2


# Face extras keep their drawn colors: each variant 2 is an "on" sticker.
def extras():
    out = {}
    out[1] = mirror(ellipse(226, 330, 20, 11, fill="#ff9fb8", stroke=None, opacity=0.7) +
                    line("M 214 332 l 5 -7 M 224 332 l 5 -7 M 234 332 l 5 -7", stroke="#f0708f", sw=2.5))
    fr = "".join(circle(x, y, 2.6, fill="#b07050", stroke=None) for x, y in
                 ((222, 318), (234, 312), (230, 326), (244, 322), (216, 328)))
    out[2] = mirror(fr) + circle(292, 316, 2, fill="#b07050", stroke=None) + \
        circle(308, 316, 2, fill="#b07050", stroke=None)
    out[3] = path(star_points(222, 334, 14, 6), fill="#ffd84a", stroke=INK, sw=2.5) + \
        circle(218, 330, 2.5, fill="#ffffff", stroke=None)
    out[4] = path(heart_d(380, 334, 11), fill="#ff6f91", stroke=INK, sw=2.5)
    lens = "#cdeeff"
    out[5] = (mirror(circle(250, 290, 38, fill=lens, stroke="#3a3a58", sw=4.5, fill_opacity=0.35)) +
              line("M 288 286 q 12 -8 24 0", stroke="#3a3a58", sw=4.5) +
              mirror(line("M 212 282 L 190 276", stroke="#3a3a58", sw=4.5)))
    out[6] = g(rect(-18, -8, 36, 16, rx=7, fill="#f6d2a8", stroke=INK, sw=2.5) +
               rect(-6, -8, 12, 16, fill="#e8b88a", stroke=None) +
               line("M -12 -3 l 0 0 M -12 3 l 0 0 M 12 -3 l 0 0 M 12 3 l 0 0", stroke="#b08060", sw=3),
               transform="translate(376 318) rotate(-25)")
    out[7] = mirror(line("M 224 326 L 180 318 M 224 336 L 178 338 M 226 346 L 184 358",
                         stroke=INK, sw=3))
    return {n: {2: body} for n, body in out.items()}   # keyed by extra number


# Eyebrows: drawn light so that the default tint (offsets -245) turns them near black.
def eyebrows():
    y = BROW_Y
    BF, BS = W, "#dcdcdc"

    def both(d, sw=3):
        return mirror(path(d, fill=BF, stroke=BS, sw=sw))
    return {
        1: both("M 222 %d C 236 %d 262 %d 280 %d C 262 %d 238 %d 222 %d Z" % (
            y + 4, y - 8, y - 8, y + 2, y - 2, y - 2, y + 4)),
        2: both("M 220 %d L 280 %d L 280 %d L 220 %d Z" % (y - 4, y - 6, y + 4, y + 6)),
        3: mirror(ellipse(256, y + 2, 11, 7, fill=BF, stroke=BS, sw=3)),
        4: both("M 222 %d C 240 %d 262 %d 280 %d L 278 %d C 262 %d 240 %d 222 %d Z" % (
            y + 6, y + 4, y - 2, y - 12, y - 4, y + 6, y + 12, y + 12)),
        5: both("M 222 %d C 240 %d 262 %d 280 %d L 278 %d C 262 %d 240 %d 222 %d Z" % (
            y - 10, y - 8, y - 2, y + 8, y + 14, y + 6, y, y - 2)),
        6: both("M 222 %d C 230 %d 262 %d 282 %d C 285 %d 281 %d 274 %d C 258 %d 238 %d 229 %d "
                "C 222 %d 219 %d 222 %d Z" % (y + 8, y - 8, y - 13, y - 6, y + 3, y + 8, y + 7, y + 3,
                                             y + 7, y + 15, y + 17, y + 13, y + 8), sw=3),
        7: both("M 220 %d C 230 %d 238 %d 248 %d C 258 %d 268 %d 280 %d C 268 %d 258 %d 248 %d "
                "C 238 %d 230 %d 220 %d Z" % (y, y - 10, y - 2, y - 4, y - 10, y - 6, y - 4, y + 2,
                                              y - 2, y + 2, y + 6, y - 2, y + 4)),
        8: mirror(path("M 220 %d q 0 -12 12 -12 q 4 -8 14 -6 q 8 -8 18 -2 q 12 -2 14 10 "
                       "q 4 10 -6 12 q -26 6 -46 4 q -8 -2 -6 -6 Z" % (y + 6), fill=BF, stroke=BS, sw=3)),
        9: mirror("".join(path("M %d %d q 5 -12 16 -11 q -3 10 -16 11 Z" % (226 + i * 19, y + 6 - i * 4),
                               fill=BF, stroke=BS, sw=2.5) for i in range(3))),
        10: mirror(path("M 222 %d L 262 %d L 282 %d L 260 %d Z" % (y + 6, y - 8, y - 4, y + 2),
                        fill=BF, stroke=BS, sw=3) +
                   path("M 232 %d L 252 %d L 254 %d Z" % (y - 10, y - 18, y - 10), fill=BF, stroke=BS, sw=2.5)),
    }


# Eyes. Eye1 is the line art on top (white of the eye with a hole for the iris, lashes, pupil,
# glints), Eye2 the iris and Eye3 its lower half: two tints give two-tone eyes.
EYE_STYLES = {
    # hw, hh, outer corner lift, iris scale, lashes, glint, lower lid cover
    # iris pattern (Eye2) and pupil shape (Eye1) tell the variants apart as much as the shape
    1: dict(hw=32, hh=32, lift=0, iris=1.0, lashes=2, glint="round", lid=0, pat="band", pupil="round"),
    2: dict(hw=32, hh=24, lift=10, iris=0.95, lashes=3, glint="round", lid=0, pat="ring", pupil="small"),
    3: dict(hw=30, hh=28, lift=-8, iris=1.0, lashes=1, glint="heart", lid=0, pat="split", pupil="heart"),
    4: dict(hw=34, hh=34, lift=2, iris=1.05, lashes=3, glint="double", lid=0, pat="rays", pupil="round"),
    5: dict(hw=30, hh=28, lift=0, iris=0.9, lashes=2, glint="round", lid=0.45, pat="ring", pupil="round"),
    6: dict(hw=28, hh=32, lift=4, iris=1.0, lashes=0, glint="star", lid=0, pat="dots", pupil="slit"),
    7: dict(hw=34, hh=18, lift=6, iris=0.9, lashes=2, glint="round", lid=0, pat="band", pupil="small"),
    8: dict(hw=31, hh=33, lift=-2, iris=1.1, lashes=4, glint="sparkle", lid=0, pat="rays", pupil="star"),
}


def eye_open_d(cx, cy, hw, hh, lift):
    ox, oy = cx - hw, cy - lift
    ix, iy = cx + hw, cy + lift * 0.2
    top, bot = cy - hh * 1.32, cy + hh * 1.3
    return ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % tuple(f(v) for v in (
        ox, oy, ox + 2, top, ix - 4, top + lift * 0.35, ix, iy,
        ix - 2, bot, ox + 4, bot - lift * 0.3, ox, oy)))


def eye_top_d(cx, cy, hw, hh, lift):
    ox, oy = cx - hw, cy - lift
    ix, iy = cx + hw, cy + lift * 0.2
    top = cy - hh * 1.32
    return "M %s %s C %s %s %s %s %s %s" % tuple(f(v) for v in (
        ox - 3, oy + 1, ox + 2, top, ix - 4, top + lift * 0.35, ix + 2, iy))


def eyes():
    e1, e2, e3 = {}, {}, {}
    cx, cy = EYE_L
    for k, st in EYE_STYLES.items():
        hw, hh, lift = st["hw"], st["hh"], st["lift"]
        od = eye_open_d(cx, cy, hw, hh, lift)
        clip = "eyeclip%d" % k
        DEFS.append('<clipPath id="%s" clipPathUnits="userSpaceOnUse"><path d="%s"/></clipPath>'
                    % (clip, od))
        irx, iry = hw * 0.74 * st["iris"], hh * 0.98 * st["iris"]
        icx, icy = cx + 3, cy + 3
        iris = ell_d(icx, icy, irx, iry)
        lidcut = ""
        if st["lid"]:
            # Sleepy eyes: the upper lid covers part of the iris.
            lidcut = path("M %s %s L %s %s L %s %s L %s %s Z" % tuple(f(v) for v in (
                cx - hw - 6, cy - hh * 2, cx + hw + 6, cy - hh * 2, cx + hw + 6,
                cy - hh * (1 - 2 * st["lid"]), cx - hw - 6, cy - hh * (1 - 2 * st["lid"]) - 6)),
                fill="#ffffff", stroke=None)
        pat = st["pat"]
        if pat == "band":
            inner = path(ell_d(icx, icy - iry * 0.35, irx * 0.8, iry * 0.5), fill=L3, stroke=None)
        elif pat == "ring":
            inner = ellipse(icx, icy + 1, irx * 0.7, iry * 0.72, fill="none", stroke=MID, sw=3) + \
                path(ell_d(icx, icy - iry * 0.5, irx * 0.7, iry * 0.3), fill=L3, stroke=None)
        elif pat == "rays":
            inner = "".join(line("M %s %s L %s %s" % tuple(f(v) for v in (
                icx + irx * 0.3 * math.cos(a), icy + iry * 0.3 * math.sin(a),
                icx + irx * 0.85 * math.cos(a), icy + iry * 0.85 * math.sin(a))), stroke=L3, sw=3)
                for a in [i * math.pi / 6 for i in range(12)])
        elif pat == "split":
            inner = path("M %s %s L %s %s L %s %s Z" % tuple(f(v) for v in (
                icx, icy - iry * 1.2, icx + irx * 1.2, icy - iry * 1.2, icx + irx * 1.2, icy + iry * 1.2)),
                fill=L3, stroke=None)
        else:  # dots
            inner = "".join(circle(icx + irx * 0.62 * math.cos(a), icy + iry * 0.62 * math.sin(a), 3.2,
                                   fill=L3, stroke=None) for a in [i * math.pi / 4 for i in range(8)])
        e2[k] = mirror(g(path(iris, fill=L2, stroke=DK, sw=3) + g(inner, clip_path="url(#%s)" % clip),
                         clip_path="url(#%s)" % clip))
        e3[k] = mirror(g(path("M %s %s A %s %s 0 0 0 %s %s Q %s %s %s %s Z" % tuple(f(v) for v in (
            icx - irx + 3, icy + iry * 0.15, irx - 3, iry * 0.9, icx + irx - 3, icy + iry * 0.15,
            icx, icy - iry * 0.15, icx - irx + 3, icy + iry * 0.15)), fill=W, stroke=None),
            clip_path="url(#%s)" % clip))
        # Line art: white of the eye around the iris, the lid line, lashes, pupil and glints.
        sclera = path(od + " " + iris, fill="#ffffff", stroke=None, fill_rule="evenodd")
        top = eye_top_d(cx, cy, hw, hh, lift)
        lash = line(top, stroke=INK, sw=7)
        ox, oy = cx - hw, cy - lift
        flicks = ""
        for i in range(st["lashes"]):
            flicks += line("M %s %s q %s %s %s %s" % tuple(f(v) for v in (
                ox + 2 + i * 7, oy - 4 - i * 5, -10, -2, -14 - i * 2, -12 + i * 2)), stroke=INK, sw=4)
        lower = line("M %s %s q %s %s %s %s" % tuple(f(v) for v in (
            cx - hw * 0.45, cy + hh * 0.98, hw * 0.45, hh * 0.12, hw * 0.9, -hh * 0.12)), stroke=INK, sw=2.5)
        pu = st["pupil"]
        if pu == "small":
            pupil = circle(icx, icy + 2, irx * 0.26, fill=INK, stroke=None)
        elif pu == "slit":
            pupil = path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % tuple(f(v) for v in (
                icx, icy - iry * 0.75, icx + irx * 0.28, icy + 2, icx, icy + iry * 0.8,
                icx - irx * 0.28, icy + 2, icx, icy - iry * 0.75)), fill=INK, stroke=None)
        elif pu == "heart":
            pupil = path(heart_d(icx, icy + 2, irx * 0.42), fill=INK, stroke=None)
        elif pu == "star":
            pupil = path(star_points(icx, icy + 2, irx * 0.5, irx * 0.24), fill=INK, stroke=None)
        else:
            pupil = ellipse(icx, icy + 2, irx * 0.42, iry * 0.5, fill=INK, stroke=None)
        gl = st["glint"]
        gx, gy = icx + irx * 0.35, icy - iry * 0.4
        if gl == "heart":
            glint = path(heart_d(gx, gy, 8), fill="#ffffff", stroke=None)
        elif gl == "star":
            glint = path(star_points(gx, gy, 10, 4), fill="#ffffff", stroke=None)
        elif gl == "sparkle":
            glint = (path("M %s %s q 2 8 10 10 q -8 2 -10 10 q -2 -8 -10 -10 q 8 -2 10 -10 Z" % (
                f(gx), f(gy - 10)), fill="#ffffff", stroke=None) +
                circle(icx - irx * 0.4, icy + iry * 0.45, 3.5, fill="#ffffff", stroke=None))
        elif gl == "double":
            glint = circle(gx, gy, 7, fill="#ffffff", stroke=None) + \
                circle(gx - 12, gy + 6, 3.5, fill="#ffffff", stroke=None)
        else:
            glint = circle(gx, gy, 6.5, fill="#ffffff", stroke=None)
        glint += circle(icx - irx * 0.35, icy + iry * 0.45, 3, fill="#ffffff", stroke=None,
                        opacity=0.9)
        lidline = ""
        if st["lid"]:
            ly = cy - hh * (1 - 2 * st["lid"])
            lidline = g(lidcut, clip_path="url(#%s)" % clip) + line(
                "M %s %s Q %s %s %s %s" % tuple(f(v) for v in (
                    cx - hw - 2, ly - 4, cx, ly - 10, cx + hw + 2, ly)), stroke=INK, sw=6)
        e1[k] = mirror(sclera + g(pupil + glint, clip_path="url(#%s)" % clip) + lidline + lash +
                       flicks + lower)
    # 9: happy closed eyes with their own raised brows.
    e1[9] = mirror(line("M 220 296 Q 250 262 280 296", stroke=INK, sw=7) +
                   line("M 222 292 l -12 -6 M 228 284 l -10 -10", stroke=INK, sw=4) +
                   path("M 226 228 C 240 218 262 218 278 226 C 262 224 240 226 226 234 Z",
                        fill=INK, stroke=INK, sw=3))
    e2[9] = mirror(path("M 216 300 Q 250 252 284 300 Q 250 272 216 300 Z", fill=L2, stroke=None))
    e3[9] = mirror(ellipse(250, 318, 14, 5, fill=L1, stroke=None))
    # 10: squeezed > < eyes with their own worried brows.
    e1[10] = mirror(line("M 226 270 L 270 290 L 226 310", stroke=INK, sw=7) +
                    path("M 224 244 C 240 240 262 232 276 220 C 264 236 244 246 226 250 Z",
                         fill=INK, stroke=INK, sw=3))
    e2[10] = mirror(path(heart_d(222, 336, 9), fill=L2, stroke=DK, sw=2.5))
    e3[10] = mirror(path("M 280 300 q 6 10 0 16 q -6 -6 0 -16 Z", fill=W, stroke=DK, sw=2.5))
    return e1, e2, e3
