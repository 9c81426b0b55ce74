"""Hair: front hair, back hair, strands and tails, each as a main layer and a second layer
(shine, tips, ties) that takes its own tint."""

from svgkit import (W, L1, L2, L3, MID, DK, OL, SW, path, line, ellipse, circle, rect, tube,
                    mirror, mirrored, g, circ_d, f)
import doll_body

# The crown and the side locks that fall past the cheeks to a point; each bang closes it.
CAP = ("M 200 300 C 196 320 190 338 180 354 C 164 330 158 300 158 262 C 156 160 212 82 300 80 "
       "C 388 82 444 160 442 262 C 442 300 436 330 420 354 C 410 338 404 320 400 300")

BANGS = {
    1: "L 408 304 C 406 250 398 212 384 196 C 350 232 286 236 240 240 C 214 244 200 266 194 304 Z",
    2: "L 406 304 C 404 262 402 236 398 224 L 202 224 C 198 236 196 262 194 304 Z",
    3: "L 408 304 C 404 246 392 200 362 186 C 334 198 310 188 300 162 C 290 188 266 198 238 186 "
       "C 208 200 196 246 192 304 Z",
    4: "L 408 304 C 406 270 400 246 392 236 L 380 214 L 364 244 L 344 210 L 326 246 L 304 212 "
       "L 284 246 L 262 214 L 244 242 L 224 214 L 210 240 C 202 254 196 274 194 304 Z",
    5: "L 410 304 C 410 270 406 240 398 226 C 402 246 382 250 376 232 C 378 254 350 256 346 236 "
       "C 346 258 318 260 316 238 C 314 260 286 260 284 238 C 282 260 254 258 254 236 "
       "C 250 256 222 254 224 232 C 218 250 198 246 202 226 C 194 240 190 270 190 304 Z",
    6: "L 412 250 L 398 238 L 394 206 L 372 222 L 360 190 L 338 214 L 320 182 L 300 210 "
       "L 280 182 L 262 214 L 240 190 L 228 222 L 206 206 L 202 238 L 188 250 Z",
    7: "L 406 304 C 400 262 390 240 368 240 C 330 238 282 226 248 196 C 222 214 204 246 194 304 Z",
    8: "L 408 304 C 404 254 394 218 374 206 C 352 204 322 216 300 250 C 278 216 248 204 226 206 "
       "C 206 218 196 254 192 304 Z",
    9: "L 420 380 L 396 380 L 396 236 L 204 236 L 204 380 L 180 380 Z",
}

SHINE = {
    1: "M 226 136 C 262 112 330 108 372 130 C 330 122 270 126 232 146 Z",
    2: "M 222 134 C 260 116 340 116 378 134 C 340 126 262 126 226 144 Z",
    3: "M 232 134 C 250 120 276 114 294 114 L 292 124 C 272 126 252 132 236 144 Z "
       "M 368 134 C 350 120 324 114 306 114 L 308 124 C 328 126 348 132 364 144 Z",
    4: "M 224 140 C 262 116 338 114 376 138 C 338 128 262 130 228 150 Z",
    5: "M 230 132 C 266 112 334 112 370 132 C 334 124 268 124 234 142 Z",
    6: "M 236 138 C 270 116 330 116 364 138 C 330 128 272 128 240 148 Z",
    7: "M 226 140 C 262 116 338 114 376 138 C 338 128 262 130 228 150 Z",
    8: "M 228 134 C 264 112 336 112 372 134 C 336 124 266 124 232 144 Z",
    9: "M 222 136 C 260 116 340 116 378 136 C 340 126 262 126 226 146 Z",
}


def hairfront():
    h1, h2 = {}, {}
    for k in range(1, 10):
        strands = ""
        if k in (1, 7):
            strands = line("M 372 202 C 340 226 300 230 270 232" if k == 1 else
                           "M 252 200 C 280 222 320 232 350 236", stroke=L3, sw=3)
        elif k == 2:
            strands = line("M 250 224 L 252 196 M 300 224 L 300 192 M 350 224 L 348 196", stroke=L3, sw=3)
        elif k == 8:
            strands = line("M 300 248 L 300 214", stroke=L3, sw=3)
        # parting strands from the crown give the cap some volume
        strands += line("M 286 94 C 244 106 206 146 190 206 M 314 94 C 356 106 394 146 410 206 "
                        "M 300 90 C 280 104 262 126 252 148 M 176 272 C 178 300 182 322 184 340 "
                        "M 424 272 C 422 300 418 322 416 340", stroke=L3, sw=3)
        h1[k] = path(CAP + " " + BANGS[k], fill=W) + strands
        extra = ""
        if k == 7:   # an antenna strand on top
            extra = path("M 300 92 C 296 60 320 44 336 56 C 318 56 310 70 308 92 Z", fill=W, sw=3)
        elif k == 5:
            extra = "".join(circle(x, 232, 6, fill=L1, stroke=None) for x in (264, 300, 336))
        elif k == 6:
            extra = path("M 296 92 L 284 54 L 304 78 L 314 50 L 312 92 Z", fill=W, sw=3)
        elif k == 9:
            extra = mirror(rect(180, 350, 24, 30, fill=L2, stroke=None) +
                           line("M 180 350 L 204 350", stroke=DK, sw=3))
        elif k == 3:
            extra = line("M 300 96 L 300 160", stroke=L3, sw=3)
        h2[k] = path(SHINE[k], fill=W, stroke=L3, sw=2) + extra
    return h1, h2


# Back hair: (outline path, tip start y) per variant; variant 1 is none.
def locks(x0, x1, y, n, depth, skip=None):
    """Path segments from (x0, y) to (x1, y) (either way) as n pointed locks; `skip` = (a, b)
    leaves a straight run where the body hides the hair."""
    out = []
    step = (x1 - x0) / float(n)
    for i in range(n):
        a, b = x0 + i * step, x0 + (i + 1) * step
        if skip and min(skip) <= (a + b) / 2 <= max(skip):
            out.append("L %s %s" % (f(b), f(y)))
            continue
        d = depth * (0.8 + 0.4 * ((i * 7) % 3) / 2.0)
        out.append("C %s %s %s %s %s %s" % (f(a + step * 0.1), f(y + d * 0.7), f(a + step * 0.55),
                                            f(y + d * 1.1), f(b), f(y)))
    return " ".join(out)


BACKS = {
    2: "M 300 84 C 190 84 148 170 150 280 C 150 330 156 370 168 398 C 190 404 214 398 230 388 "
       "L 370 388 C 386 398 410 404 432 398 C 444 370 450 330 450 280 C 452 170 410 84 300 84 Z",
    3: "M 300 84 C 190 84 152 170 154 300 C 146 420 140 540 148 640 " + locks(148, 452, 640, 8, 26, (260, 340)) +
       " C 460 540 454 420 446 300 C 448 170 410 84 300 84 Z",
    4: "M 300 84 C 190 84 150 170 152 300 C 140 360 166 400 146 450 C 126 500 160 540 140 600 "
       "C 130 640 160 680 180 690 C 220 696 250 688 270 676 L 330 676 C 350 688 380 696 420 690 "
       "C 440 680 470 640 460 600 C 440 540 474 500 454 450 C 434 400 460 360 448 300 "
       "C 450 170 410 84 300 84 Z",
    5: "M 300 82 C 188 82 150 170 152 300 C 138 480 130 680 140 850 " + locks(140, 460, 850, 9, 34, (262, 338)) +
       " C 470 680 462 480 448 300 C 450 170 412 82 300 82 Z",
    6: "M 300 80 C 220 74 170 110 160 160 C 124 176 118 230 140 260 C 110 290 116 340 144 360 "
       "C 122 400 140 450 180 456 C 200 486 250 480 262 460 L 338 460 C 350 480 400 486 420 456 "
       "C 460 450 478 400 456 360 C 484 340 490 290 460 260 C 482 230 476 176 440 160 "
       "C 430 110 380 74 300 80 Z",
    7: "M 300 84 C 190 84 150 170 152 290 C 152 350 158 400 150 420 C 130 440 112 450 104 462 "
       "C 140 468 176 460 196 446 L 404 446 C 424 460 460 468 496 462 C 488 450 470 440 450 420 "
       "C 442 400 448 350 448 290 C 450 170 410 84 300 84 Z",
    8: "M 300 60 C 160 60 106 150 110 250 C 112 330 140 400 196 430 L 404 430 "
       "C 460 400 488 330 490 250 C 494 150 440 60 300 60 Z",
    9: "M 300 84 C 190 84 152 170 154 300 C 152 460 150 600 146 720 " + locks(146, 454, 720, 12, 9, (262, 338)) +
       " C 450 600 448 460 446 300 C 448 170 410 84 300 84 Z",
    10: "M 300 84 C 190 84 150 170 152 300 C 150 400 120 460 140 540 C 160 620 112 680 130 760 "
        "C 146 840 110 880 120 920 C 170 936 230 930 270 900 L 330 900 C 370 930 430 936 480 920 "
        "C 490 880 454 840 470 760 C 488 680 440 620 460 540 C 480 460 450 400 448 300 "
        "C 450 170 410 84 300 84 Z",
}
TIPS = {2: 340, 3: 590, 4: 590, 5: 790, 6: 400, 7: 400, 8: 370, 9: 640, 10: 800}


def hairback():
    h1, h2 = {}, {}
    for k, d in BACKS.items():
        clip = "hairtip%d" % k
        doll_body.DEFS.append('<clipPath id="%s" clipPathUnits="userSpaceOnUse"><rect x="0" y="%d" '
                              'width="600" height="%d"/></clipPath>' % (clip, TIPS[k], 1000 - TIPS[k]))
        inner = line("M 190 300 C 186 %d 190 %d 196 %d M 410 300 C 414 %d 410 %d 404 %d" % (
            TIPS[k] - 40, TIPS[k], TIPS[k] + 30, TIPS[k] - 40, TIPS[k], TIPS[k] + 30), stroke=L3, sw=3)
        if TIPS[k] > 500:   # long hair: strands that follow it down the sides
            inner += "".join(line("M %s 250 C %s %s %s %s %s %s" % tuple(f(v) for v in (
                x, x - side * 10, TIPS[k] * 0.6, x - side * 4, TIPS[k] * 0.9, x - side * 2, TIPS[k] + 40)),
                stroke=L3, sw=3) for side in (1, -1) for x in ((172, 214) if side == 1 else (428, 386)))
        h1[k] = path(d, fill=W) + (inner if k not in (6, 8) else
                                   line("M 180 300 C 170 330 176 360 190 380", stroke=L3, sw=3) +
                                   line("M 420 300 C 430 330 424 360 410 380", stroke=L3, sw=3))
        h2[k] = g(path(d, fill=L1, stroke=OL), clip_path="url(#%s)" % clip) + \
            line("M 160 %d C 220 %d 380 %d 440 %d" % (TIPS[k], TIPS[k] + 10, TIPS[k] + 10, TIPS[k]),
                 stroke=L3, sw=2.5, clip_path="url(#hairtip%d)" % k)
    return h1, h2


def hairstrand():
    s1, s2 = {}, {}
    # 2 straight locks
    s1[2] = mirror(path("M 184 232 C 174 300 172 400 184 470 C 194 440 202 380 206 300 "
                        "C 206 270 200 244 194 232 Z"))
    s2[2] = mirror(path("M 176 420 C 176 444 180 460 184 470 C 190 456 196 440 198 420 Z", fill=L2, sw=3))
    # 3 ringlet curls
    curl = tube("M 192 240 C 200 300 170 320 182 350 C 194 380 206 360 198 340 "
                "C 190 320 168 360 176 400 C 184 440 206 430 202 410", 18)
    s1[3] = mirror(curl)
    s2[3] = mirror(circle(196, 246, 11, fill=L1))
    # 4 braids
    br = ""
    for i in range(7):
        br += ellipse(190, 262 + i * 34, 15, 20, fill=W) + line(
            "M 178 %d q 12 10 24 0" % (262 + i * 34), stroke=L3, sw=2.5)
    s1[4] = mirror(br + path("M 190 498 C 176 520 178 540 186 548 L 194 548 C 202 540 204 520 190 498 Z"))
    s2[4] = mirror(ellipse(190, 496, 14, 7, fill=L2))
    # 5 long wavy locks
    s1[5] = mirror(path("M 186 232 C 170 300 200 340 176 400 C 156 450 200 500 178 560 "
                        "C 172 580 176 596 186 604 C 204 580 200 540 212 500 C 224 450 188 410 206 360 "
                        "C 220 320 206 270 200 232 Z"))
    s2[5] = mirror(path("M 174 570 C 172 586 178 598 186 604 C 196 592 200 580 202 566 Z", fill=L2, sw=3))
    # 6 short locks with beads
    s1[6] = mirror(path("M 186 232 C 178 280 180 330 190 370 C 198 340 204 290 202 232 Z"))
    s2[6] = mirror(circle(190, 384, 10, fill=W) + circle(190, 406, 8, fill=L2) + circle(190, 424, 6, fill=W))
    return s1, s2


def hairtail():
    t1, t2 = {}, {}
    # 2 high pigtails
    t1[2] = mirror(path("M 196 160 C 140 150 100 200 104 280 C 106 360 90 420 110 480 "
                        "C 130 440 150 380 160 320 C 170 260 186 210 206 190 Z") +
                   line("M 150 220 C 130 280 128 360 118 430", stroke=L3, sw=3))
    t2[2] = mirror(ellipse(196, 172, 16, 22, fill=W) + line("M 186 160 L 206 184", stroke=L3, sw=2.5))
    # 3 low twin tails
    t1[3] = mirror(path("M 196 320 C 160 330 150 380 150 440 C 150 520 132 580 150 630 "
                        "C 174 600 186 540 190 480 C 194 420 206 370 214 340 Z"))
    t2[3] = mirror(ellipse(198, 330, 18, 14, fill=W))
    # 4 one side ponytail (right side)
    t1[4] = path("M 400 180 C 460 170 490 230 486 300 C 482 380 500 450 480 540 "
                 "C 462 500 444 440 438 380 C 432 310 420 240 396 210 Z") + \
        line("M 460 240 C 470 320 466 400 478 470", stroke=L3, sw=3)
    t2[4] = ellipse(404, 194, 18, 24, fill=W) + line("M 394 180 L 414 208", stroke=L3, sw=2.5)
    # 5 buns on top
    t1[5] = mirror(circle(204, 118, 44) + line("M 180 100 C 196 88 218 92 228 104", stroke=L3, sw=3))
    t2[5] = mirror(path("M 226 150 C 236 140 250 140 254 150 C 250 160 236 162 226 150 Z", fill=W, sw=3) +
                   path("M 226 150 l -20 16 l 4 -22 Z", fill=W, sw=3))
    # 6 long twin braids
    br = ""
    for i in range(10):
        br += ellipse(166 - i * 1.5, 340 + i * 36, 17, 22, fill=W) + line(
            "M %s %d q 13 10 26 0" % (f(153 - i * 1.5), 340 + i * 36), stroke=L3, sw=2.5)
    t1[6] = mirror(path("M 196 300 C 176 304 164 316 164 330 L 184 334 C 190 320 200 312 210 310 Z") + br)
    t2[6] = mirror(ellipse(152, 690, 16, 8, fill=W) +
                   path("M 152 696 C 140 716 144 730 152 736 C 160 730 164 716 152 696 Z", fill=L2, sw=3))
    return t1, t2
