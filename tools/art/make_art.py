#!/usr/bin/env python3
"""Writes art/dollmaker.svg, the art of both screens of the doll maker.

    /usr/bin/python3 tools/art/make_art.py              # writes art/dollmaker.svg
    /usr/bin/python3 tools/art/make_art.py --preview DIR  # also writes preview sheets (SVG)

Needs python3-fonttools and fonts-comfortaa (the words become outlines). The output is
deterministic, so a re-run without changes gives the same file."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import doll_body  # noqa: E402
import doll_slots  # noqa: E402
import ui  # noqa: E402
from svgkit import (W, L2, L3, INK, path, line, circle, ellipse, rect, g, text, star_points,  # noqa: E402
                    heart_d, flower_d, f, flatten_opacity)
from ui import (PANEL, PANEL_EDGE, BAR, TILE, TILE_EDGE, PINK, PINK_DK, LAV, LAV_DK, MINT, MINT_DK,  # noqa: E402
                SUN, SKY, UI_INK, UI_SW, ROSE_INK, LAV_INK, MINT_INK, button, picture, tile, uses, fit)
import bbox  # noqa: E402
import locks  # noqa: E402
import doll_scene  # noqa: E402
import export_box  # noqa: E402
import custom_color  # noqa: E402
import gallery_art  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Preview colors for tintable art on buttons (the app tints the doll itself at run time).
SKIN = (255, 224, 204)
HAIR = {1: (196, 132, 98), 2: (250, 200, 120), 3: (150, 110, 200), 4: (240, 140, 170)}
CLOTH = [(255, 170, 200), (160, 200, 255), (190, 170, 240), (150, 220, 190), (255, 210, 140),
         (255, 160, 150), (170, 220, 240), (240, 190, 230), (200, 230, 160), (250, 180, 120),
         (200, 180, 255)]


VARIANTS = {}


def auto_box(slots, k, also=None, pad=0.1, minsize=70):
    """The frame around the ink of variant k of some slots (and of `also`, a fixed box)."""
    import bbox
    boxes = [bbox.extent(VARIANTS[s][k]) for s in slots if k in VARIANTS[s]]
    if also:
        boxes.append(also)
    boxes = [b for b in boxes if b]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    w, h = x1 - x0, y1 - y0
    side = max(w, h, minsize) * (1 + 2 * pad)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - side / 2, cy - side / 2, side, side)


_ext = {}


def ref_body(rid):
    if rid.endswith("sample"):
        return doll_scene.SAMPLES[int(rid[len("Effect"):-len("sample")])]
    slot, k = rid.rsplit("_", 1)
    return doll_slots.GRAY.get(slot, VARIANTS[slot])[int(k)]


def ref_colored(rid):
    """The drawing of `rid` as the doll shows it untinted (what a <use> of it draws)."""
    if rid.endswith("sample"):
        return doll_scene.SAMPLES[int(rid[len("Effect"):-len("sample")])]
    slot, k = rid.rsplit("_", 1)
    return VARIANTS[slot][int(k)]


def ref_extent(rid):
    if rid not in _ext:
        if rid.endswith("sample"):
            body = doll_scene.SAMPLES[int(rid[len("Effect"):-len("sample")])]
        else:
            slot, k = rid.rsplit("_", 1)
            body = VARIANTS[slot][int(k)]
        _ext[rid] = bbox.extent(body)
    return _ext[rid]


def refs_box(refs, minside, pad=0.06, margin=6):
    """A square around all the ink a thumbnail shows. Picture bounds come from ink, clipped or
    not, so a thumbnail must never reach past its tile."""
    boxes = [ref_extent(r) for r, _ in refs]
    boxes = [b for b in boxes if b]
    x0 = min(b[0] for b in boxes) - margin
    y0 = min(b[1] for b in boxes) - margin
    x1 = max(b[0] + b[2] for b in boxes) + margin
    y1 = max(b[1] + b[3] for b in boxes) + margin
    side = max(x1 - x0, y1 - y0, minside) * (1 + 2 * pad)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - side / 2, cy - side / 2, side, side)


def thumb(refs, box, w, h, fill=TILE, edge=TILE_EDGE):
    if len(box) == 5:      # a close-up: the window clips the rest
        return ui.thumb(refs, box[:4], w, h, fill, edge)
    return ui.thumb(refs, refs_box(refs, min(box[2], box[3])), w, h, fill, edge)


def vid(slot, k):
    return "%s_%d" % (slot, k)


# ---- the doll ----

def slot_node(slot, variants, pages):
    kids = "".join('<g id="%s" doll:kind="picture" doll:on="%d">%s</g>' % (vid(slot, k), k, variants[k])
                   for k in sorted(variants))
    return '<g id="%s" doll:kind="paged" doll:pages="%d">%s</g>' % (slot, pages, kids)


def build_doll():
    character, background, v = doll_slots.build()
    ch = ""
    for s in character:
        if s in doll_slots.MARKERS:
            ch += '<g id="%s" doll:kind="group"/>' % s
        else:
            ch += slot_node(s, v[s], doll_slots.PAGES[s])
    bg = "".join(slot_node(s, v[s], doll_slots.PAGES[s]) for s in background)
    VARIANTS.update(v)
    ui.BODY_OF = ref_body
    ui.COLORED_OF = ref_colored
    return ch, bg, v


# ---- thumbnails of variants ----

HEAD = [("Skincolor2_1", SKIN)]
FACE_BOX = {"nose": (250, 290, 100, 76), "mouth": (256, 312, 88, 68), "brow": (206, 206, 188, 70),
            "eye": (204, 238, 192, 104), "extra": (170, 236, 260, 150)}


def half_box(slots, k, least):
    """A close-up crop of the left part of variant k's ink (a pair mirrored about the middle,
    or a thin band across), at least `least` units across."""
    import bbox
    boxes = [b for b in (bbox.extent(VARIANTS[s][k]) for s in slots if k in VARIANTS[s]) if b]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    w, h = x1 - x0, y1 - y0
    part = min(w, max(h * 1.4, least))
    side = max(part, h) * 1.25
    cx, cy = x0 + part / 2 if part < w else (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - side / 2, cy - side / 2, side, side, "crop")


def glove_box(k):
    """The left hand's item only, close up and centred in the tile (the pair spans both hands,
    mirrored about the doll's middle)."""
    boxes = [bbox.extent(VARIANTS[s][k]) for s in ("Bonusitem3", "Bonusitem4") if k in VARIANTS[s]]
    boxes = [b for b in boxes if b]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    h = y1 - y0
    iw = min((x1 - x0) / 2 - 8, max(h * 1.3, 36))
    side = max(iw * 1.3 / 0.75, h * 1.4, 50)
    cx, cy = x0 + iw / 2, (y0 + y1) / 2
    return (cx - side * 0.375, cy - side / 2, side * 0.75, side, "crop")


def thumb_refs(slot_group, k):
    """(refs, box) for the picture of variant k of a group of slots."""
    c1 = CLOTH[k % len(CLOTH)]
    c2 = CLOTH[(k + 4) % len(CLOTH)]
    hair = HAIR[k % 4 + 1]
    if slot_group == "nose":
        return [(vid("Nose", k), SKIN)], (0, 0, 30, 30)
    if slot_group == "mouth":
        return [(vid("Mouth2", k), (240, 120, 150)), (vid("Mouth1", k), None)], FACE_BOX["mouth"]
    if slot_group == "brow":
        # Close up on the left brow: the ten differ in shape, which the whole pair shows small.
        return [(vid("Eyebrow", k), "brow")], half_box(["Eyebrow"], k, 70)
    if slot_group == "eye":
        return [(vid("Eye2", k), (110, 160, 230)), (vid("Eye3", k), (170, 225, 255)),
                (vid("Eye1", k), None)], FACE_BOX["eye"]
    if slot_group.startswith("extra"):
        # Close up on the left half of the pair (blush, freckles and whiskers sit on both
        # cheeks, small): the whole face leaves the tile nearly empty.
        n = int(slot_group[5:])
        # Blush, freckles and whiskers sit small on both cheeks: close up on the left cheek,
        # all of it inside the tile; the others framed whole on their own ink.
        tint = ("deep", (235, 125, 165)) if n == 1 else None   # the blush has no outline
        cheek = {1: (192, 296, 68, 68), 2: (200, 290, 60, 60), 7: (166, 304, 72, 72)}
        box = cheek[n] if n in cheek else auto_box(["Extra%d" % n], 2, pad=0.12, minsize=40)
        return [(vid("Extra%d" % n, 2), tint)], box + ("crop",)
    if slot_group == "skin":
        # The skins differ by their ears: the head alone, framed on its own ink, ears and all.
        return [(vid("Skincolor2", k), SKIN)], auto_box(["Skincolor2"], k, pad=0.18) + ("crop",)
    if slot_group == "be1":
        if k == 2:   # the ground shadow: soft and without an outline
            return [(vid("Bodyextra1", k), ("deep", (110, 90, 160)))], auto_box(["Bodyextra1"], k)
        # Close up on the left wing: the four pairs differ in shape.
        # The pair of wings, framed on its own ink.
        return [(vid("Bodyextra1", k), (200, 185, 255))], auto_box(["Bodyextra1"], k, pad=0.16) + ("crop",)
    if slot_group == "be2":
        return HEAD + [(vid("Bodyextra2", k), (230, 200, 180)), (vid("Bodyextra2part2", k), (255, 170, 190))], \
            auto_box(["Bodyextra2"], k, (200, 130, 200, 60))
    if slot_group == "be3":
        return [(vid("Bodyextra3", k), (240, 170, 120)), (vid("Bodyextra3part2", k), (255, 240, 230))], \
            auto_box(["Bodyextra3", "Bodyextra3part2"], k, pad=0.18)
    if slot_group == "hairfront":
        return HEAD + [(vid("Hairfront1", k), hair), (vid("Hairfront2", k), (255, 236, 220))], (150, 40, 300, 300)
    if slot_group == "hairback":
        return [(vid("Hairback1", k), hair), (vid("Hairback2", k), (255, 220, 200))] + HEAD + \
            [("Hairfront1_2", hair)], auto_box(["Hairback1"], k, pad=0.04)
    if slot_group == "strand":
        return HEAD + [("Hairfront1_2", HAIR[1]), (vid("Hairstrand1", k), HAIR[1]),
                       (vid("Hairstrand2", k), (255, 200, 220))], \
            auto_box(["Hairstrand1", "Hairstrand2"], k, (180, 120, 240, 120), pad=0.04)
    if slot_group == "tail":
        return [(vid("Hairtail1", k), HAIR[2]), (vid("Hairtail2", k), (255, 150, 180))] + HEAD + \
            [("Hairfront1_2", HAIR[2])], auto_box(["Hairtail1", "Hairtail2"], k, (180, 130, 240, 250), pad=0.04)
    if slot_group == "torso":
        return [(vid("Torso1", k), c1), (vid("Torso2", k), c2)], auto_box(["Torso1", "Torso2"], k, pad=0.03)
    if slot_group == "bottom":
        return [(vid("Bottomwear1", k), c1), (vid("Bottomwear2", k), c2)], auto_box(["Bottomwear1", "Bottomwear2"], k, pad=0.03)
    if slot_group == "coat":
        return [(vid("Coat1", k), c1), (vid("Coat2", k), c2), (vid("Coat3", k), c2)], auto_box(["Coat1", "Coat2", "Coat3"], k, pad=0.03)
    if slot_group == "shoe":
        return [(vid("Shoe1", k), c1), (vid("Shoe2", k), c2)], auto_box(["Shoe1", "Shoe2"], k, pad=0.05)
    if slot_group == "bonus1":
        return [(vid("Bonusitem1", k), c1), (vid("Bonusitem2", k), c2)], auto_box(["Bonusitem1", "Bonusitem2"], k)
    if slot_group == "bonus2":
        return [(vid("Bonusitem3", k), c1), (vid("Bonusitem4", k), c2)], glove_box(k)
    if slot_group == "bonus3":
        return [(vid("Bonusitem5", k), c1), (vid("Bonusitem6", k), c2)], auto_box(["Bonusitem5", "Bonusitem6"], k, pad=0.05)
    if slot_group == "effect":
        return [("Effect%dsample" % k, CLOTH[k % len(CLOTH)])], (0, 0, 60, 60)
    if slot_group == "bg2":
        return [(vid("Background2", k), (200, 235, 200)), (vid("Background2part2", k), None)], (0, 500, 600, 500)
    if slot_group == "bg3":
        return [(vid("Background3", k), (220, 240, 255)), (vid("Background3part2", k), None)], \
            auto_box(["Background3", "Background3part2"], k, pad=0.02)
    if slot_group == "bg4":
        # The garlands span the whole width, thin: a close-up of their left part.
        return [(vid("Background4", k), (255, 200, 220))], half_box(["Background4"], k, 120)
    raise KeyError(slot_group)


# Item pages: each row is a list of (button name, maker(w, h) -> picture body).
FACE_GROUPS = ("nose", "mouth", "brow", "eye")


def T(group, k):
    if group in FACE_GROUPS or group.startswith("extra"):
        return lambda w, h: thumb(*thumb_refs(group, k), w, h, "#ffe6d8", "#e9b8a0")
    return lambda w, h: thumb(*thumb_refs(group, k), w, h)


def RND(accent=PINK):
    return lambda w, h: ui.random_button_art(w, h, accent)


def SWAP(group=None, k=2):
    """A swap button: what it moves in front of or behind the rest, with the swap arrows."""
    if group is None:
        return lambda w, h: ui.swap_art(w, h)
    return lambda w, h: thumb(*thumb_refs(group, k), w, h, "#eef8ff", SKY) + ui.swap_badge(w, h)


def VIS(refs, box, hidden):
    """A hide toggle: `refs` as they are beside `hidden`, the same with the part hidden."""
    return lambda w, h: ui.split_art(w, h, refs, hidden, box)


def BLANK():
    """The blank-background toggle: the start scene beside the same with only the sky and the
    ground left, the layers a tap hides."""
    scene = [("Background1_1", None), ("Background2_1", None), ("Background2part2_1", None),
             ("Background3_1", None), ("Background3part2_1", None)]
    return lambda w, h: ui.split_art(w, h, scene, scene[:3], (0, 380, 600, 600), "#eef8ff", SKY)


HAIR_ALL = [("Hairback1_3", HAIR[1])] + HEAD + [("Hairfront1_1", HAIR[1])]
HAIR_BOX = (110, 60, 380, 620)


def page_rows():
    p = {}
    p["FacePage"] = ("Face", [
        [("Nosebutton%d" % k, T("nose", k)) for k in range(1, 6)] + [("Cat1random1", RND())],
        [("Mouthbutton%d" % k, T("mouth", k)) for k in range(1, 6)],
        [("Mouthbutton%d" % k, T("mouth", k)) for k in range(6, 11)] +
        [("Mouthbutton11", VIS(HEAD + [("Mouth2_2", (240, 120, 150)), ("Mouth1_2", None)],
                                 refs_box([("Mouth2_2", None), ("Mouth1_2", None)], 56, pad=0.04),
                                 HEAD + [("Mouth1_2", None)])),
         ("Cat1random2", RND())],
        [("Extrabutton%d" % k, T("extra%d" % k, 2)) for k in range(1, 8)] + [("Cat1random3", RND())],
    ])
    p["EyesPage"] = ("Eyes", [
        [("Eyebrowbutton%d" % k, T("brow", k)) for k in range(1, 6)],
        [("Eyebrowbutton%d" % k, T("brow", k)) for k in range(6, 11)] + [("Cat11random1", RND())],
        [("Eyebutton%d" % k, T("eye", k)) for k in range(1, 6)],
        [("Eyebutton%d" % k, T("eye", k)) for k in range(6, 11)] + [("Cat11random2", RND())],
    ])
    p["BodyPage"] = ("Body", [
        [("Bodyextrabutton%d" % k, T("be1", k + 1)) for k in range(1, 6)] + [("Cat111random1", RND())],
        [("Bodyextra2button%d" % k, T("be2", k + 1)) for k in range(1, 6)] + [("Cat111random2", RND())],
        [("Bodyextra3button%d" % k, T("be3", k + 1)) for k in range(1, 6)] + [("Cat111random3", RND())],
        [("Bodyextra4button%d" % k, T("skin", k)) for k in range(1, 8)] + [("Cat111random4", RND())],
    ])
    p["HairFrontPage"] = ("Front hair", [
        [("Hairfrontbutton%d" % k, T("hairfront", k)) for k in range(1, 6)],
        [("Hairfrontbutton%d" % k, T("hairfront", k)) for k in range(6, 10)] +
        [("Hairvisibilitybutton1", VIS(HAIR_ALL, (130, 60, 340, 340), HEAD)), ("Cat2random1", RND())],
    ])
    p["HairBackPage"] = ("Back hair", [
        [("Hairbackbutton%d" % k, T("hairback", k + 1)) for k in range(1, 6)] +
        [("Hairvisibilitybutton2", VIS(HAIR_ALL, (130, 60, 340, 340), HEAD))],
        [("Hairbackbutton%d" % k, T("hairback", k + 1)) for k in range(6, 10)] +
        [("Swaptailbutton2", SWAP("tail", 3)), ("Cat2random2", RND())],
    ])
    p["HairStrandTailPage"] = ("Strands & tails", [
        [("Hairstrandbutton%d" % k, T("strand", k + 1)) for k in range(1, 6)] + [("Cat2random3", RND())],
        [("Hairtailbutton%d" % k, T("tail", k + 1)) for k in range(1, 6)] + [("Cat2random4", RND())],
        [("Hairvisibilitybutton3", VIS(HAIR_ALL, (130, 60, 340, 340), HEAD)), ("Swaptailbutton", SWAP("tail", 3))],
    ])
    p["TorsoPage"] = ("Tops", [
        [("Torsobutton%d" % k, T("torso", k)) for k in range(1, 6)] + [("Bottomwearswapbutton1", SWAP("bottom", 2))],
        [("Torsobutton%d" % k, T("torso", k)) for k in range(6, 10)] + [("Cat3random1", RND())],
    ])
    p["BottomwearPage"] = ("Skirts & pants", [
        [("Bottomwearbutton%d" % k, T("bottom", k)) for k in range(1, 6)] + [("Bottomwearswapbutton2", SWAP("bottom", 2))],
        [("Bottomwearbutton%d" % k, T("bottom", k)) for k in range(6, 10)] +
        [("Swapshoebutton1", SWAP("shoe", 3)), ("Cat3random2", RND())],
    ])
    p["CoatPage"] = ("Coats", [
        [("Coatbutton%d" % k, T("coat", k + 1)) for k in range(1, 6)] + [("Swapglovebutton1", SWAP("bonus2", 2))],
        [("Coatbutton%d" % k, T("coat", k + 1)) for k in range(6, 10)] + [("Cat3random3", RND())],
    ])
    p["ShoePage"] = ("Shoes", [
        [("Shoebutton%d" % k, T("shoe", k + 1)) for k in range(1, 6)] + [("Shoeswapbutton2", SWAP("shoe", 3))],
        [("Shoebutton%d" % k, T("shoe", k + 1)) for k in range(6, 10)] + [("Cat3random4", RND())],
    ])
    p["BonusItemPage"] = ("Bonus items", [
        [("Bonusitembutton%d" % k, T("bonus1", k + 1)) for k in range(1, 6)] + [("Cat4random1", RND())],
        [("Bonusitem2button%d" % k, T("bonus2", k + 1)) for k in range(1, 6)] + [("Cat4random2", RND())],
        [("Bonusitem3button%d" % k, T("bonus3", k + 1)) for k in range(1, 6)] + [("Cat4random3", RND())],
        [("Swapglovebutton2", SWAP("bonus2", 2))],
    ])
    p["EffectPage"] = ("Effects", [
        [("Effectbutton%d" % k, T("effect", k + 1)) for k in range(1, 7)],
        [("Cat5random1", RND()), ("Blankbackgroundbutton", BLANK())],
    ])
    p["BackgroundPage"] = ("Backgrounds", [
        [("Backgroundbutton%d" % k, T("bg2", k)) for k in range(1, 4)] + [("Cat5random2", RND())],
        [("Background2button%d" % k, T("bg3", k)) for k in range(1, 4)] + [("Cat5random3", RND())],
        [("Background3button%d" % k, T("bg4", k + 1)) for k in range(1, 4)] + [("Cat5random4", RND())],
    ])
    return p


TOP = 50      # item area starts below the title bar
BOTTOM = 368


def item_page(name, title, rows, on):
    cols = max(len(r) for r in rows)
    pitch = min(584.0 / cols, (BOTTOM - TOP) / len(rows), 100.0)
    size = pitch - 6
    total_h = pitch * len(rows)
    y0 = TOP + (BOTTOM - TOP - total_h) / 2
    body = picture(text(300, 34, title, 24, fill=UI_INK))
    for ri, row in enumerate(rows):
        x0 = (600 - pitch * len(row)) / 2
        for ci, (bname, maker) in enumerate(row):
            body += button(bname, x0 + ci * pitch + 3, y0 + ri * pitch + 3, maker(size, size))
    return '<g id="%s" doll:kind="group" doll:on="%s">%s</g>' % (name, on, body)


def flipper(name, pages, subpages, buttons):
    """subpages: [page node text]; buttons: [(name, 'back'|'next', on)]"""
    body = "".join(subpages)
    for bname, kind, on in buttons:
        x = 8 if kind == "back" else 552
        body += '<g id="%s" doll:kind="button" doll:on="%d" transform="translate(%s 6)"><g doll:kind="picture">%s</g></g>' % (
            bname, on, f(x), ui.chevron_art(40, kind))
    return '<g id="%s" doll:kind="paged" doll:pages="%d">%s</g>' % (name, pages, body)


def build_panels2():
    rows = page_rows()

    def ip(n, on):
        t, r = rows[n]
        return item_page(n, t, r, on)
    bg = picture(rect(2, 2, 596, 371, rx=22, fill=PANEL, stroke=PANEL_EDGE, sw=4) +
                 path("M 2 24 Q 2 2 24 2 L 576 2 Q 598 2 598 24 L 598 46 L 2 46 Z", fill=BAR, stroke=None) +
                 line("M 4 46 L 596 46", stroke=PANEL_EDGE, sw=2))
    c1 = flipper("Category1Flipper", 3, [ip("FacePage", 1), ip("EyesPage", 2), ip("BodyPage", 3)],
                 [("Category1button1", "next", 1), ("Category1button2", "back", 2),
                  ("Category1button3", "next", 2), ("Category1button4", "back", 3)])
    c2 = flipper("Category2Flipper", 3, [ip("HairFrontPage", 1), ip("HairBackPage", 2), ip("HairStrandTailPage", 3)],
                 [("Category2button1", "next", 1), ("Category2button2", "back", 2),
                  ("Category2button3", "next", 2), ("Category2button4", "back", 3)])
    c3 = flipper("Category3Flipper", 4, [ip("TorsoPage", 1), ip("BottomwearPage", 2), ip("CoatPage", 3),
                                         ip("ShoePage", 4)],
                 [("Category3button1", "next", 1), ("Category3button2", "back", 2),
                  ("Category3button3", "next", 2), ("Category3button4", "back", 3),
                  ("Category3button5", "next", 3), ("Category3button6", "back", 4)])
    c5 = flipper("Category5Flipper", 2, [ip("EffectPage", 1), ip("BackgroundPage", 2)],
                 [("Category5button1", "next", 1), ("Category5button2", "back", 2)])
    bonus = ip("BonusItemPage", 4)
    c1 = c1.replace('doll:kind="paged"', 'doll:kind="paged" doll:on="1"', 1)
    c2 = c2.replace('doll:kind="paged"', 'doll:kind="paged" doll:on="2"', 1)
    c3 = c3.replace('doll:kind="paged"', 'doll:kind="paged" doll:on="3"', 1)
    c5 = c5.replace('doll:kind="paged"', 'doll:kind="paged" doll:on="5"', 1)
    # True on every page and layout: only some tiles toggle, and the palette button is not
    # shown on this page (nor anywhere when wide, where the colours always show).
    tips = ["Tap a picture to dress up.", "Some come off with a second tap.",
            "The dice pick a surprise!", "Tap a color to paint the doll."]
    guard = '<g id="GotocolorsGuard" doll:kind="group" doll:on="6">%s</g>' % picture(
        text(300, 34, "Have fun!", 24, fill=UI_INK) +
        rect(60, 70, 480, 270, rx=24, fill="#fffdf5", stroke=PANEL_EDGE, sw=3) +
        "".join(path(heart_d(104, 118 + i * 60, 12), fill=[PINK, LAV, MINT, SUN][i], stroke=UI_INK, sw=2) +
                text(130, 127 + i * 60, t, 22, fill=UI_INK, anchor="start", weight="normal")
                for i, t in enumerate(tips)))
    gotocolors = button("Gotocolors", 488, 4, tile(52, 40, "#fffaf0", SUN) + ui.palette_icon(26, 20, 14))
    return '<g id="Panels2" doll:kind="paged" doll:pages="6" transform="translate(0 1060)">%s%s%s%s%s%s%s%s</g>' % (
        bg, c1, c2, c3, bonus, c5, guard, gotocolors)


# ---- color panel ----

FAMILY = {
    1: (0xF0D3A4, 0xCD9F65, 0x7E5431), 2: (0xFFE0CE, 0xE0B7A8, 0xB98762), 3: (0xFFFFFF, 0x9E9E9E, 0x202020),
    4: (0xFFFBA1, 0xFEF200, 0xC5BB00), 5: (0xE0FD88, 0xB2E517, 0x5D780D), 6: (0x90F1A3, 0x1DE544, 0x108126),
    7: (0x6DFAE8, 0x14DFC6, 0x0B8172), 8: (0x86D9F0, 0x14B9E4, 0x10759B), 9: (0x8783F9, 0x231CD6, 0x12117E),
    10: (0xC683F9, 0x861CD6, 0x47067C), 11: (0xEE73C1, 0xE21297, 0x7E0D55), 12: (0xED727F, 0xE1112A, 0x7D0C19),
    13: (0xED9982, 0xE14013, 0x77230A), 14: (0xFFD292, 0xF29E22, 0x8F5400),
}


def hexc(v):
    return "#%06x" % v


def color_target_art(refs, box, w=75, h=52):
    return thumb(refs, box, w, h, "#fffdf5", "#e8c98a")


TARGETS = {
    2: [("Coloreyebrowbutton", HEAD + [("Eyebrow_1", "brow")], FACE_BOX["brow"]),
        ("Coloreyebutton", HEAD + [("Eye2_1", (110, 160, 230)), ("Eye3_1", (170, 225, 255)), ("Eye1_1", None)],
         FACE_BOX["eye"])],
    3: [("Colorextrabody1button", [("Bodyextra1_3", (200, 185, 255))], (130, 360, 340, 260)),
        ("Colorextrabody2button", HEAD + [("Bodyextra2_2", (230, 200, 180)), ("Bodyextra2part2_2", (255, 170, 190))],
         (140, 0, 320, 260)),
        ("Colorextrabody3button", [("Bodyextra3_3", (240, 170, 120)), ("Bodyextra3part2_3", (255, 240, 230))],
         (330, 380, 220, 340)),
        ("Colorextrabody4button", [("Skincolor_1", SKIN), ("Skincolor2_1", SKIN), ("Nose_1", SKIN)],
         (120, 120, 360, 300))],
    6: [("Colorstrandbutton", HEAD + [("Hairstrand1_2", HAIR[1]), ("Hairstrand2_2", (255, 200, 220))],
         (130, 180, 340, 320)),
        ("Colortailbutton", [("Hairtail1_2", HAIR[2]), ("Hairtail2_2", (255, 150, 180))] + HEAD,
         (80, 120, 440, 380))],
    11: [("Colorbonusitembutton1", [("Bonusitem1_2", CLOTH[1]), ("Bonusitem2_2", CLOTH[5])], (370, 360, 160, 300)),
         ("Colorbonusitembutton2", [("Bonusitem3_2", CLOTH[2]), ("Bonusitem4_2", CLOTH[6])], (160, 590, 100, 70)),
         ("Colorbonusitembutton3", [("Bonusitem5_2", CLOTH[3]), ("Bonusitem6_2", CLOTH[7])], (290, 70, 150, 90))],
    13: [("Colorbackground1button", [("Background2_1", (200, 235, 200)), ("Background2part2_1", None)],
          (0, 600, 600, 400)),
         ("Colorbackground2button", [("Background3_1", (220, 240, 255)), ("Background3part2_1", None)],
          (0, 320, 240, 460)),
         ("Colorbackground3button", [("Background4_2", (255, 200, 220))], (0, 0, 600, 140))],
}
PAGE_LABELS = {1: "Mouth", 4: "Front hair", 5: "Back hair", 7: "Top  |  its trim", 8: "Bottom  |  its trim",
               9: "Coat  |  its trim", 10: "Shoes  |  soles", 12: "Effect  |  sky"}
TARGET_X = (120, 205, 290, 375)


def build_color_panel():
    body = picture(rect(2, 2, 596, 371, rx=22, fill="#f4fcf8", stroke="#9fd8c2", sw=4))
    for k in range(1, 15):
        c = FAMILY[k]
        well = rect(2, 68, 288, 232, rx=14, fill=hexc(c[0]), stroke=None, opacity=0.25) + \
            rect(310, 68, 288, 232, rx=14, fill=hexc(c[0]), stroke=None, opacity=0.25)
        vis = "" if k == 1 else ' doll:visible="false"'
        body += '<g id="Color%dcontainer" doll:kind="group"%s>%s</g>' % (k, vis, picture(well))
    cover = rect(1.5, 1.5, 287, 233, rx=14, fill="#f4fcf8", stroke="#9fd8c2", sw=3) + \
        "".join(circle(30 + (i % 6) * 46, 40 + (i // 6) * 52, 6, fill="#d8f1e7", stroke=None) for i in range(24)) + \
        rect(40, 88, 210, 60, rx=30, fill="#ffffff", stroke="#9fd8c2", sw=3) + \
        text(145, 126, "one color here", 20, fill=MINT_INK)
    # "Any colour" ends each palette, under its swatches; the second one lies under the cover.
    body += custom_color.custom_button("Customcolorbutton1", 5, 240, 275, 58)
    body += custom_color.custom_button("Customcolorbutton2", 315, 240, 275, 58)
    body += picture(cover, name="Hidesecondpalette", x=309, y=66)
    for k in range(1, 15):
        c = FAMILY[k]
        art = rect(1.5, 1.5, 37, 53, rx=10, fill="#ffffff", stroke=UI_INK, sw=2.5) + \
            rect(6, 6, 28, 15, rx=5, fill=hexc(c[0]), stroke=None) + rect(6, 21, 28, 15, fill=hexc(c[1]), stroke=None) + \
            rect(6, 36, 28, 14, rx=5, fill=hexc(c[2]), stroke=None)
        body += button("Colorbutton%d" % k, 6 + (k - 1) * 42, 8, art)
    for page, label in PAGE_LABELS.items():
        body += picture(rect(0, 0, 330, 52, rx=26, fill="#ffffff", stroke="#9fd8c2", sw=3) +
                        ui.palette_icon(34, 26, 14) + text(180, 34, label, 21, fill=UI_INK), x=120, y=310, on=page)
    for page, targets in TARGETS.items():
        for i, (name, refs, box) in enumerate(targets):
            body += '<g id="%s" doll:kind="button" doll:on="%d" transform="translate(%d 310)"><g doll:kind="picture">%s</g></g>' % (
                name, page, TARGET_X[i], color_target_art(refs, box))
    rc = lambda tag: tile(60, 58, "#fff0f6", PINK) + g(ui.dice_icon(44, 44), transform="translate(0 2)") + \
        ui.palette_icon(46, 44, 9) + text(14, 52, tag, 14, fill=UI_INK)
    body += button("Randomcolor1", 24, 308, rc("1"))
    body += button("Randomcolor2", 462, 308, rc("2"))
    body += button("Gotoitems", 530, 308, tile(62, 58, "#fff0f6", PINK) + ui.hanger_icon(31, 30, 20))
    marker = rect(2.5, 2.5, 70, 47, rx=10, fill="none", stroke=ROSE_INK, sw=5) + \
        path(heart_d(64, 10, 8), fill=PINK, stroke=UI_INK, sw=2)
    body += picture(marker, name="Colorselectionmarker", x=120, y=310, extra=' doll:touch="none"')
    return '<g id="Panels2color" doll:kind="paged" doll:pages="13" transform="translate(0 1060)">%s</g>' % body


# ---- bars, tool bars and dialogs ----

def tab_icons():
    hair = HAIR[1]
    return [
        (HEAD + [("Eye2_1", (110, 160, 230)), ("Eye3_1", (170, 225, 255)), ("Eye1_1", None),
                 ("Mouth2_2", (240, 120, 150)), ("Mouth1_2", None), ("Extra1_2", None)], (190, 220, 220, 180), "#ffe9f1"),
        ([("Hairback1_4", hair)] + HEAD + [("Hairfront1_1", hair), ("Hairfront2_1", (255, 236, 220))],
         (130, 70, 340, 420), "#fff3e3"),
        ([("Torso1_3", CLOTH[0]), ("Torso2_3", CLOTH[2]), ("Bottomwear1_1", CLOTH[2]),
          ("Bottomwear2_1", CLOTH[0])], (190, 390, 220, 320), "#efe8ff"),
        ([("Bonusitem5_2", CLOTH[1]), ("Bonusitem6_2", CLOTH[5])], (296, 78, 134, 90), "#e8f6ff"),
        ([("Effect5sample", (255, 215, 110))], (0, 0, 60, 60), "#fff8dc"),
        (None, None, "#ffeef4"),
    ]


def tab_art(w, h, i):
    refs, box, fill = tab_icons()[i]
    if refs is None:
        return tile(w, h, fill, PINK) + path(heart_d(w / 2, h / 2, min(w, h) * 0.3), fill=PINK, stroke=UI_INK, sw=UI_SW) + \
            text(w / 2, h / 2 + 8, "?", 22, fill=BUTTON_INK)
    return thumb(refs, box, w, h, fill, LAV)


def build_panels1():
    # Tabs 1 to 5 share their place with their category's padlock: below the tab on the
    # portrait bar, to its right on the wide one. Tab 6 holds no slots and has none.
    body = picture(rect(2, 2, 86, 536, rx=20, fill=PANEL, stroke=PANEL_EDGE, sw=4))
    for i in range(6):
        y = 8 + i * 88.5
        if i < 5:
            body += button("Panelsbutton%d" % (i + 1), 7, y, tab_art(76, 56, i))
            body += locks.lock_button("Categorylock%d" % (i + 1), 7, y + 58, 76, 26)
        else:
            body += button("Panelsbutton%d" % (i + 1), 7, y, tab_art(76, 80, i))
    land = picture(rect(2, 2, 596, 76, rx=20, fill=PANEL, stroke=PANEL_EDGE, sw=4))
    for i in range(6):
        x = 8 + i * 98
        if i < 5:
            land += button("Panelsbuttonlandscape%d" % (i + 1), x, 6, tab_art(62, 68, i))
            land += locks.lock_button("Categorylocklandscape%d" % (i + 1), x + 64, 6, 28, 68)
        else:
            land += button("Panelsbuttonlandscape%d" % (i + 1), x, 6, tab_art(92, 68, i))
    return ('<g id="Panels1" doll:kind="group" transform="translate(5 65)">%s</g>' % body,
            '<g id="Panels1landscape" doll:kind="group" transform="translate(0 1440)">%s</g>' % land)


def tool_art(w, h, kind, disabled=False):
    cx, cy, s = w / 2, h / 2, min(w, h)
    fill = "#f2eef6" if disabled else "#ffffff"
    edge = "#c9c0d2" if disabled else LAV_DK
    body = tile(w, h, fill, edge)
    if kind == "clear":
        icon = g(rect(-s * 0.3, -s * 0.14, s * 0.6, s * 0.28, rx=8, fill=PINK, stroke=UI_INK, sw=UI_SW) +
                 rect(-s * 0.3, -s * 0.14, s * 0.22, s * 0.28, rx=8, fill="#ffffff", stroke=UI_INK, sw=UI_SW),
                 transform="translate(%s %s) rotate(-30)" % (f(cx), f(cy - 2))) + \
            line("M %s %s L %s %s" % (f(cx - s * 0.3), f(cy + s * 0.3), f(cx + s * 0.3), f(cy + s * 0.3)),
                 stroke=L3, sw=3)
    elif kind == "randomitem":
        icon = g(ui.dice_icon(s * 0.8, s * 0.8), transform="translate(%s %s)" % (f(cx - s * 0.5), f(cy - s * 0.45))) + \
            path("M %s %s l 8 -6 l 6 4 l 6 -4 l 8 6 l -4 6 l -3 -2 l 0 14 l -14 0 l 0 -14 l -3 2 Z" % (
                f(cx + s * 0.02), f(cy + s * 0.08)), fill=MINT, stroke=UI_INK, sw=2)
    elif kind == "randomcolor":
        icon = g(ui.dice_icon(s * 0.8, s * 0.8), transform="translate(%s %s)" % (f(cx - s * 0.5), f(cy - s * 0.45))) + \
            ui.palette_icon(cx + s * 0.2, cy + s * 0.2, s * 0.16)
    elif kind in ("zoom", "zoomout"):
        # A magnifier with "+" (zoom in) or, while zoomed, "-" (zoom out) on a pink lens.
        lens = "#eaf6ff" if kind == "zoom" else "#ffe3ee"
        icon = circle(cx - s * 0.06, cy - s * 0.06, s * 0.24, fill=lens, stroke=UI_INK, sw=UI_SW + 1) + \
            line("M %s %s L %s %s" % (f(cx + s * 0.12), f(cy + s * 0.12), f(cx + s * 0.3), f(cy + s * 0.3)),
                 stroke=UI_INK, sw=7) + \
            line("M %s %s L %s %s" % (f(cx - s * 0.16), f(cy - s * 0.06), f(cx + s * 0.04), f(cy - s * 0.06)),
                 stroke=UI_INK, sw=4)
        if kind == "zoom":
            icon += line("M %s %s L %s %s" % (f(cx - s * 0.06), f(cy - s * 0.16), f(cx - s * 0.06),
                                              f(cy + s * 0.04)), stroke=UI_INK, sw=4)
    elif kind in ("undo", "redo"):
        # A curved arrow back to the left (undo) or on to the right (redo).
        icol = "#c9c0d2" if disabled else UI_INK
        m = -1 if kind == "redo" else 1
        X = lambda d: f(cx + m * d * s)
        Y = lambda d: f(cy + d * s)
        icon = path("M %s %s Q %s %s %s %s" % (X(0.3), Y(0.26), X(0.3), Y(-0.16), X(-0.1), Y(-0.16)),
                    fill="none", stroke=icol, sw=UI_SW + 2) + \
            path("M %s %s L %s %s L %s %s Z" % (X(-0.36), Y(-0.16), X(-0.08), Y(-0.36), X(-0.08), Y(0.04)),
                 fill=PINK if not disabled else "#e6e2ea", stroke=icol, sw=UI_SW)
    else:  # save: a little picture with a heart and an arrow into a tray
        icol = "#c9c0d2" if disabled else UI_INK
        icon = rect(cx - s * 0.3, cy - s * 0.32, s * 0.6, s * 0.44, rx=6, fill="#bfe6ff" if not disabled else "#e6e2ea",
                    stroke=icol, sw=UI_SW) + \
            path(heart_d(cx, cy - s * 0.1, s * 0.1), fill=PINK if not disabled else "#d9d2de", stroke=None) + \
            line("M %s %s L %s %s L %s %s" % (f(cx - s * 0.3), f(cy + s * 0.2), f(cx - s * 0.3), f(cy + s * 0.32),
                                             f(cx + s * 0.3), f(cy + s * 0.32)), stroke=icol, sw=UI_SW) + \
            line("M %s %s L %s %s" % (f(cx + s * 0.3), f(cy + s * 0.32), f(cx + s * 0.3), f(cy + s * 0.2)),
                 stroke=icol, sw=UI_SW)
        if disabled:
            icon += line("M %s %s L %s %s" % (f(cx - s * 0.34), f(cy - s * 0.34), f(cx + s * 0.34), f(cy + s * 0.34)),
                         stroke="#c9c0d2", sw=5)
    return body + icon


def check_node(name, x, y, w, h):
    frames = 16
    kids = "".join(picture(ui.check_frame(w, h, k), on=k) for k in range(1, frames + 1))
    # It plays over the save button for a moment; taps go through to it.
    return '<g id="%s" doll:kind="paged" doll:pages="%d" doll:touch="none" transform="translate(%s %s)">%s</g>' % (
        name, frames, f(x), f(y), kids)


def history_buttons(suffix, boxes):
    """Undo and redo with their disabled looks, in the room the check mark plays in. At the
    start there is nothing to undo or redo: the disabled looks show."""
    out = ""
    for kind, (x, y, w, h) in zip(("Undo", "Redo"), boxes):
        name = kind + "button" + suffix
        out += button(name, x, y, tool_art(w, h, kind.lower()), extra=' doll:visible="false"')
        out += button(name + "false", x, y, tool_art(w, h, kind.lower(), True))
    return out


def zoomout_look(name, w, h):
    """The zoom button's look while zoomed ("-"), over its "+" and hidden until then."""
    if not name.startswith("zoombutton"):
        return ""
    return '</g><g id="%sminus" doll:kind="picture" doll:visible="false">%s' % (name, tool_art(w, h, "zoomout"))


SCREEN_BLUE = "#71c0ea"   # the stage's background behind the editor


def build_panels3():
    # A drawer docked on the right edge: only its left 46 % (the buttons) is on screen.
    # The layout shows its left 92 units, the last 10 pixels of them off the bar: the bar closes
    # there with its own border, and the rest of the drawer is the screen's own blue.
    body = picture(rect(46, 0, 154, 540, fill=SCREEN_BLUE, stroke=None) +
                   rect(2, 2, 88, 536, rx=22, fill=PANEL, stroke=PANEL_EDGE, sw=4))
    kinds = [("Clearbutton", "clear"), ("Randomitembutton", "randomitem"), ("Randomcolorbutton", "randomcolor"),
             ("zoombutton", "zoom"), ("Savepicbutton", "save")]
    # Seven buttons of one kind of size: undo and redo are as easy to hit as the other tools.
    # The check mark plays over the save button that started it, never over undo and redo.
    # Eight in the bar's length since the gallery came: a little lower each, the bar as it was.
    P, PH = gallery_art.PORTRAIT_STEP, gallery_art.PORTRAIT_H
    for i, (n, k) in enumerate(kinds):
        body += button(n, 8, 8 + i * P, tool_art(76, PH, k) + zoomout_look(n, 76, PH))
    body += button("Savepicbuttonfalse", 8, 8 + 4 * P, tool_art(76, PH, "save", True))
    body += history_buttons("", [(8, 8 + 5 * P, 76, PH), (8, 8 + 6 * P, 76, PH)])
    body += check_node("checkMark", 8, 8 + 4 * P, 76, PH)
    body += gallery_art.tool_buttons(True)
    land = picture(rect(2, 2, 596, 76, rx=20, fill=PANEL, stroke=PANEL_EDGE, sw=4))
    L, LW = gallery_art.LANDSCAPE_STEP, gallery_art.LANDSCAPE_W
    for i, (n, k) in enumerate(kinds):
        name = n.replace("button", "buttonlandscape") if n != "zoombutton" else "zoombuttonlandscape"
        land += button(name, 10 + i * L, 5, tool_art(LW, 70, k) + zoomout_look(name, LW, 70))
    land += button("Savepicbuttonlandscapefalse", 10 + 4 * L, 5, tool_art(LW, 70, "save", True))
    land += history_buttons("landscape", [(10 + 5 * L, 5, LW, 70), (10 + 6 * L, 5, LW, 70)])
    land += check_node("checkMarklandscape", 10 + 4 * L, 5, LW, 70)
    land += gallery_art.tool_buttons(False)
    return ('<g id="Panels3" doll:kind="group" transform="translate(498 65)">%s</g>' % body,
            '<g id="Panels3landscape" doll:kind="group" transform="translate(0 1520)">%s</g>' % land)


def build_banner_space():
    art = rect(0, 0, 600, 60, fill="#fde9f3") + \
        "".join(path(heart_d(20 + i * 40, 30, 5), fill="#f7cfe0", stroke=None) for i in range(15)) + \
        rect(0, 56, 600, 4, fill=PANEL_EDGE)
    return '<g id="Banneradspace" doll:kind="group">%s</g>' % picture(art)


def build_settingboxes():
    w, h = 500, 380
    sure = picture(card(w, h) + path(heart_d(250, 70, 26), fill=PINK, stroke=UI_INK, sw=3) +
                   text(250, 150, "Are you sure?", 34, fill=UI_INK) +
                   text(250, 192, "This changes your whole doll.", 21, fill=UI_INK, weight="normal"))
    sure += readable_pill("areyousureboxyes", 56, 220, 180, 70, MINT, MINT_DK, "Yes", 28)
    sure += readable_pill("areyousureboxno", 264, 220, 180, 70, PINK, PINK_DK, "No", 28)
    sure += readable_pill("dontshowagain", 110, 304, 280, 52, "#ffffff", LAV, "Don't ask again", 20)
    # The box for a refused save: the app writes the folder and what is wrong with it under the
    # title, at run time; the X closes the box without asking again.
    box = picture(card(w, h) +
                  rect(215, 34, 70, 54, rx=8, fill="#bfe6ff", stroke=UI_INK, sw=3) +
                  path(heart_d(250, 60, 12), fill=PINK, stroke=None) +
                  text(250, 130, "Your picture was not saved", 23, fill=UI_INK))
    box += button("dialogBoxClose", 438, 18, circle(22, 22, 20, fill="#ffffff", stroke=UI_INK, sw=3) +
                  line("M 14 14 L 30 30 M 30 14 L 14 30", stroke=UI_INK, sw=4))
    box += readable_pill("okaybtn", 160, 286, 180, 66, LAV, LAV_DK, "Try again", 26)
    return ('<g id="Settingboxes" doll:kind="group" transform="translate(50 300)">'
            '<g id="areyousurebox" doll:kind="group">%s</g><g id="dialogBox" doll:kind="group">%s</g>%s</g>'
            % (sure, box, export_box.build_export_box(readable_pill, BUTTON_INK) +
               custom_color.build_custom_color_box(readable_pill, BUTTON_INK)))


def card(w, h):
    return ui.card(w, h)


# ---- the start screen ----

def start_doll():
    """The title doll, dressed, reusing the doll's own variants."""
    refs = [("Background1_1", (255, 232, 244)), ("Background2_1", (210, 240, 214)), ("Background2part2_1", None),
            ("Effect_2", (255, 230, 150)), ("Bodyextra1_3", (205, 230, 255)), ("Hairback1_4", (250, 196, 120)),
            ("Hairtail1_2", (250, 196, 120)), ("Hairtail2_2", (255, 140, 180)),
            ("Skincolor_1", SKIN), ("Shoe1_3", (255, 150, 180)), ("Shoe2_3", (255, 255, 255)),
            ("Torso1_6", (255, 255, 255)), ("Torso2_6", (140, 180, 255)),
            ("Bottomwear1_4", (150, 180, 255)), ("Bottomwear2_4", (255, 170, 200)),
            ("Bonusitem1_2", (255, 150, 190)), ("Bonusitem2_2", (255, 255, 255)),
            ("Skincolor2_1", SKIN), ("Nose_1", SKIN), ("Eye2_1", (120, 170, 120)), ("Eye3_1", (200, 240, 170)),
            ("Eye1_1", None), ("Eyebrow_1", (170, 110, 70)), ("Mouth2_2", (240, 110, 140)), ("Mouth1_2", None),
            ("Extra1_2", None), ("Hairfront1_1", (250, 196, 120)), ("Hairfront2_1", (255, 236, 200)),
            ("Bonusitem5_2", (255, 120, 170)), ("Bonusitem6_2", (255, 220, 120))]
    clip = '<clipPath id="titleclip" clipPathUnits="userSpaceOnUse"><rect x="0" y="0" width="600" height="1000" rx="60"/></clipPath>'
    ui.DEFS.append(clip)
    return '<g clip-path="url(#titleclip)">%s</g>' % uses(refs)


def build_start():
    ui.DEFS.append('<linearGradient id="startgrad" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe3f0"/>'
                   '<stop offset="1" stop-color="#e4dcff"/></linearGradient>')
    ui.DEFS.append('<pattern id="startdots" width="80" height="80" patternUnits="userSpaceOnUse">'
                   '<path d="%s" fill="#ffffff" opacity="0.55"/><circle cx="60" cy="60" r="5" fill="#ffffff" '
                   'opacity="0.6"/></pattern>' % heart_d(20, 20, 9))
    back = picture(rect(0, 0, 2560, 2560, fill="url(#startgrad)") + rect(0, 0, 2560, 2560, fill="url(#startdots)"),
                   name="Startbackground", extra=' doll:on="1"')
    art = rect(4, 4, 712, 992, rx=60, fill="#fff6fb", stroke=PANEL_EDGE, sw=6) + \
        g(start_doll(), transform="translate(150 170) scale(0.7)") + \
        rect(150, 170, 420, 700, rx=42, fill="none", stroke=PANEL_EDGE, sw=6) + \
        text(360, 110, "Doll Maker", 76, fill=ROSE_INK, stroke="#ffffff", stroke_width=10, paint_order="stroke") + \
        text(360, 150, "dress up, color, save!", 26, fill=LAV_INK, weight="normal") + \
        "".join(path(star_points(x, y, 16, 7), fill=SUN, stroke=UI_INK, sw=2.5) for x, y in ((80, 70), (650, 90), (90, 860), (640, 830)))
    fa = '<g id="Firstassets" doll:kind="group" doll:on="1">%s%s%s%s</g>' % (
        picture(art),
        readable_pill("Firstbutton", 210, 820, 300, 96, PINK, PINK_DK, "Play", 46),
        button("Linkbutton2", 40, 930, ui.pill(220, 56, "#ffffff", LAV, "Our website", 20, UI_INK)),
        button("privacyPolicyInGame_Btn", 460, 930, ui.pill(220, 56, "#ffffff", LAV, "Privacy", 20, UI_INK)))
    return back + fa + build_gdpr_backdrop() + build_gdpr_menu()


# ---- the consent menu ----

BUTTON_INK = "#3b2a4f"   # button labels: dark on every button fill, for contrast


def _luminance(hexcol):
    h = hexcol.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def contrast(a, b):
    la, lb = sorted((_luminance(a), _luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def readable_pill(name, x, y, w, h, fill, edge, label, size):
    """A button whose label reads well on it: at least 4.5:1 against its fill."""
    ratio = contrast(BUTTON_INK, fill)
    assert ratio >= 4.5, "%s: label contrast %.2f:1 on %s" % (name, ratio, fill)
    CONTRASTS[name] = ratio
    return button(name, x, y, ui.pill(w, h, fill, edge, label, size, BUTTON_INK))


CONTRASTS = {}


def build_gdpr_backdrop():
    """Dims the start screen while the question is asked and takes its taps. The start-screen
    fit stretches it over the whole screen."""
    return ('<g id="GDPR_Backdrop" doll:kind="picture" doll:on="1" doll:visible="false">%s</g>'
            % rect(0, 0, 100, 100, fill="#2a1f3a", opacity="0.6"))


def build_gdpr_menu():
    gw = 600
    # What each answer does in this app, in the words a child's parent can check.
    yes = ["Say yes, and our ad partner shows an ad",
           "on the way into the editor and a banner",
           "at the top. It may use data from this",
           "device to choose those ads."]
    no = ["Say no, and there are no ads at all.",
          "The app works just the same."]
    # Both answers read alike: neither is pushed.
    body = "".join(text(300, 180 + i * 29, t, 20, fill=UI_INK, weight="bold" if i == 0 else "normal")
                   for i, t in enumerate(yes))
    body += "".join(text(300, 310 + i * 29, t, 20, fill=UI_INK, weight="bold" if i == 0 else "normal")
                    for i, t in enumerate(no))
    body += text(300, 389, "You can change this with Privacy.", 17, fill=UI_INK, weight="normal")
    # The start-screen fit gives the menu the screen's height as its width; an invisible margin
    # on both sides keeps the card inside screens that are a little narrower than high.
    margin = 100
    menu = picture(rect(0, 0, gw + 2 * margin, gw, fill="#ffffff", opacity="0.004") +
                   g(ui.card(gw, gw) + path(heart_d(300, 62, 26), fill=PINK, stroke=UI_INK, sw=3) +
                     text(300, 132, "Ads in Doll Maker?", 34, fill=UI_INK) + body,
                     transform="translate(%d 0)" % margin))
    menu += readable_pill("optIn_Btn", margin + 50, 414, 240, 80, MINT, MINT_DK, "Yes, show ads", 25)
    menu += readable_pill("optOut_Btn", margin + 310, 414, 240, 80, PINK, PINK_DK, "No ads", 27)
    menu += readable_pill("privacyPolicy_Btn", margin + 170, 510, 260, 52, "#ffffff", LAV, "Privacy policy", 20)
    return '<g id="GDPR_Menu" doll:kind="group" doll:on="1" doll:visible="false" transform="translate(-40 200)">%s</g>' % menu


# ---- house ads, drawn by the ad layer outside AppRoot ----

def ad_tag(x, y):
    """Says plainly that what follows is an ad."""
    return rect(x, y, 34, 18, rx=5, fill=UI_INK, stroke=None) + text(x + 17, y + 14, "Ad", 13, fill="#ffffff")


def build_house_ads():
    face = HEAD + [("Eye2_1", (110, 160, 230)), ("Eye3_1", (170, 225, 255)), ("Eye1_1", None),
                   ("Mouth2_2", (240, 120, 150)), ("Mouth1_2", None), ("Hairfront1_1", HAIR[2])]
    # The whole head, fitted into its frame: nothing of it is cut off.
    head = '<g transform="translate(10 5) %s">%s</g>' % (fit(refs_box(face, 0, pad=0.02), 56, 50, 1), uses(face))
    banner = picture(rect(2, 2, 596, 56, rx=16, fill="#fff0f7", stroke=PINK, sw=4) +
                     rect(10, 5, 56, 50, rx=10, fill="#ffffff", stroke=PINK, sw=2) + head +
                     text(84, 27, "Doll Maker", 20, fill=ROSE_INK, anchor="start") +
                     text(84, 48, "Mix outfits and colors, then save your picture.", 16,
                          fill=UI_INK, anchor="start", weight="normal") +
                     ad_tag(550, 8))
    inter = picture(rect(3, 3, 594, 994, rx=40, fill="#fff6fb", stroke=PANEL_EDGE, sw=6) +
                    ad_tag(30, 26) +
                    text(300, 110, "Dress-up time!", 56, fill=ROSE_INK) +
                    g(start_doll_small(), transform="translate(120 160) scale(0.6)") +
                    text(300, 800, "Mix hair, faces and outfits,", 28, fill=UI_INK, weight="normal") +
                    text(300, 842, "tint them and save your picture.", 28, fill=UI_INK, weight="normal"))
    # The big button closes the ad, as the X does.
    play = readable_pill("HouseInterstitialPlay", 130, 876, 340, 84, PINK, PINK_DK, "Start dressing up", 28)
    close = button("HouseInterstitialClose", 530, 16, circle(27, 27, 25, fill="#ffffff", stroke=UI_INK, sw=3) +
                   line("M 17 17 L 37 37 M 37 17 L 17 37", stroke=UI_INK, sw=5))
    return ('<g id="HouseBanner" doll:kind="group">%s</g>' % banner,
            '<g id="HouseInterstitial" doll:kind="group">%s%s%s</g>' % (inter, play, close))


def start_doll_small():
    return '<g clip-path="url(#titleclip)">%s</g>' % uses([
        ("Background1_1", (230, 240, 255)), ("Background3_4", (255, 255, 255)), ("Background3part2_4", None),
        ("Hairback1_3", (150, 110, 200)), ("Skincolor_1", SKIN), ("Shoe1_2", (255, 255, 255)), ("Shoe2_2", (255, 150, 180)),
        ("Torso1_1", (255, 200, 120)), ("Torso2_1", (255, 255, 255)), ("Bottomwear1_5", (255, 170, 210)),
        ("Bottomwear2_5", (255, 255, 255)), ("Skincolor2_2", SKIN), ("Nose_2", SKIN),
        ("Eye2_4", (200, 120, 220)), ("Eye3_4", (255, 200, 240)), ("Eye1_4", None), ("Eyebrow_1", (90, 60, 110)),
        ("Mouth2_6", (240, 110, 140)), ("Mouth1_6", None), ("Hairfront1_3", (150, 110, 200)),
        ("Hairfront2_3", (230, 210, 255)), ("Bonusitem5_6", (255, 220, 120)), ("Bonusitem6_6", (150, 220, 255))])


# ---- the whole file ----

def build():
    ch, bg, variants = build_doll()
    p2 = build_panels2()
    p2c = build_color_panel()
    p1, p1l = build_panels1()
    p3, p3l = build_panels3()
    start = build_start()
    hb, hi = build_house_ads()
    editor = ('<g id="Background" doll:kind="group" doll:on="2" transform="translate(0 60)">%s</g>'
              '<g id="Character" doll:kind="group" doll:on="2" transform="translate(0 60)">%s</g>' % (bg, ch))
    editor += build_banner_space().replace('doll:kind="group"', 'doll:kind="group" doll:on="2"', 1)
    for node in (p1, p1l, p2, p2c, p3, p3l, build_settingboxes(), gallery_art.build_gallery()):
        editor += node.replace('doll:kind=', 'doll:on="2" doll:kind=', 1)
    defs = "".join(doll_body.DEFS) + "".join(ui.DEFS)
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- Generated by tools/art/make_art.py; edit the generator, then run it again. -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'xmlns:doll="urn:dollmaker:art" width="600" height="1000" viewBox="0 0 600 1000">\n'
           '<defs>%s</defs>\n'
           '<g id="AppRoot" doll:kind="paged" doll:pages="2">\n%s\n%s\n</g>\n%s\n%s\n</svg>\n' % (
               defs, start, editor, hb, hi))
    # One element per line keeps the loader's line numbers useful.
    svg = svg.replace("><g ", ">\n<g ")
    svg = flatten_opacity(svg)
    return svg, variants


def main(argv):
    out = os.path.join(ROOT, "art", "dollmaker.svg")
    preview = None
    if "--preview" in argv:
        preview = argv[argv.index("--preview") + 1]
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    svg, variants = build()
    for name, ratio in sorted(CONTRASTS.items()):
        print("label contrast %s: %.2f:1" % (name, ratio))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as fh:
        fh.write(svg)
    print("wrote %s (%d bytes)" % (out, len(svg.encode("utf-8"))))
    if preview:
        import previews
        previews.write_all(preview, svg, variants)


if __name__ == "__main__":
    main(sys.argv[1:])
