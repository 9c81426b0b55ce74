"""Preview sheets of the art as plain SVG (render them with rsvg-convert).

The sheets show nodes the way the app starts them: a paged node shows one page, hidden nodes
are left out, and a tint is imitated with a color-matrix filter."""

import copy
import os
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
DOLL = "urn:dollmaker:art"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("doll", DOLL)
ET.register_namespace("xlink", XLINK)

K = "{%s}kind" % DOLL
PAGES = "{%s}pages" % DOLL
ON = "{%s}on" % DOLL
VIS = "{%s}visible" % DOLL

BROW = (1, 1, 1, -245, -245, -245)


def on_page(el, page):
    on = el.get(ON)
    if on is None:
        return True
    if "-" in on:
        a, b = on.split("-")
        return int(a) <= page <= int(b)
    return int(on) == page


class State:
    def __init__(self, pages=None, shown=(), hidden=(), tints=None, order=None):
        self.pages = dict(pages or {})
        self.shown = set(shown)
        self.hidden = set(hidden)
        self.tints = dict(tints or {})    # name -> (mr, mg, mb, or, og, ob)
        self.order = order                # name -> list of child names (stacking swaps)


_count = [0]


def prune(el, st, filters):
    """A copy of node `el` as the state shows it (ids removed so that they stay unique)."""
    name = el.get("id")
    out = ET.Element(el.tag, dict(el.attrib))
    for a in ("id", K, PAGES, ON, VIS):
        out.attrib.pop(a, None)
    kind = el.get(K)
    if kind == "picture" or kind is None:
        out = copy.deepcopy(el)
        for e in out.iter():
            e.attrib.pop("id", None)
        return out
    page = st.pages.get(name, 1)
    paged = el.get(PAGES) is not None
    for ch in el:
        if paged and not on_page(ch, page):
            continue
        cname = ch.get("id")
        if ch.get(K) is not None:
            hidden = ch.get(VIS) == "false"
            if cname in st.shown:
                hidden = False
            if cname in st.hidden:
                hidden = True
            if hidden:
                continue
        elif ch.tag.endswith("}defs"):
            continue
        out.append(prune(ch, st, filters))
    if name in st.tints:
        t = st.tints[name]
        _count[0] += 1
        fid = "pv%d" % _count[0]
        filters.append('<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                       'values="%g 0 0 0 %g 0 %g 0 0 %g 0 0 %g 0 %g 0 0 0 1 0"/></filter>' % (
                           fid, t[0], t[3] / 255.0, t[1], t[4] / 255.0, t[2], t[5] / 255.0))
        wrap = ET.Element("{%s}g" % SVG, {"filter": "url(#%s)" % fid})
        wrap[:] = list(out)
        out[:] = [wrap]
    return out


def mult(rgb):
    return (rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 0, 0, 0)


class Sheet:
    def __init__(self, svg_text):
        self.root = ET.fromstring(svg_text)
        self.byid = {e.get("id"): e for e in self.root.iter() if e.get("id")}
        self.defs_text = svg_text.split("<defs>", 1)[1].rsplit("</svg>", 1)[0]
        # Everything of the art lives in <defs> of the sheet; cells draw pruned copies on top.
        self.body_text = svg_text[svg_text.index("<defs>") + 6:svg_text.rindex("</svg>")]

    def cell(self, names, st, x, y, scale=1.0, clip=None):
        filters = []
        parts = []
        for n in names:
            el = self.byid[n]
            parts.append(ET.tostring(prune(el, st, filters), encoding="unicode"))
        c = ""
        if clip:
            c = ' clip-path="url(#clip%dx%d)"' % clip
        return "".join(filters), '<g transform="translate(%g %g) scale(%g)"><g%s>%s</g></g>' % (
            x, y, scale, c, "".join(parts))

    def write(self, path, w, h, cells, bg="#eef3ff"):
        fl = "".join(c[0] for c in cells)
        body = "".join(c[1] for c in cells)
        clips = '<clipPath id="clip600x1000"><rect x="0" y="0" width="600" height="1000"/></clipPath>'
        with open(path, "w", encoding="utf-8") as fh:
            fh.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                     'xmlns:doll="urn:dollmaker:art" width="%d" height="%d"><defs>%s%s%s</defs>'
                     '<rect width="100%%" height="100%%" fill="%s"/>%s</svg>' % (
                         w, h, fl, clips, self.body_text.replace("</defs>", "", 1) + "", bg, body))


def start_state():
    return State(pages={"Bodyextra1": 2}, hidden={"Watermark"}, tints={"Eyebrow": BROW})


COLORED = {
    "Skincolor": (255, 222, 200), "Skincolor2": (255, 222, 200), "Nose": (255, 222, 200),
    "Hairfront1": (180, 120, 200), "Hairfront2": (240, 200, 255), "Hairback1": (180, 120, 200),
    "Hairback2": (240, 190, 230), "Hairstrand1": (180, 120, 200), "Hairstrand2": (255, 210, 120),
    "Hairtail1": (180, 120, 200), "Hairtail2": (255, 150, 190), "Eye2": (90, 150, 220),
    "Eye3": (170, 230, 255), "Mouth2": (240, 120, 140), "Torso1": (255, 190, 210),
    "Torso2": (255, 255, 255), "Bottomwear1": (150, 180, 240), "Bottomwear2": (255, 255, 255),
    "Coat1": (255, 230, 170), "Coat2": (255, 170, 140), "Coat3": (255, 170, 140),
    "Shoe1": (240, 120, 150), "Shoe2": (255, 255, 255), "Bonusitem1": (255, 150, 190),
    "Bonusitem2": (255, 255, 255), "Bonusitem3": (255, 255, 255), "Bonusitem4": (255, 180, 200),
    "Bonusitem5": (255, 140, 180), "Bonusitem6": (255, 230, 140), "Effect": (255, 220, 120),
    "Bodyextra1": (200, 200, 255), "Bodyextra2": (240, 200, 170), "Bodyextra2part2": (255, 170, 190),
    "Bodyextra3": (240, 170, 120), "Bodyextra3part2": (255, 255, 255), "Background1": (255, 238, 246),
    "Background2": (200, 235, 200), "Background3": (220, 240, 255), "Background4": (255, 200, 220),
}


def colored_state(pages):
    st = start_state()
    st.pages.update(pages)
    for k, v in COLORED.items():
        st.tints[k] = mult(v)
    st.tints["Eyebrow"] = (0.5, 0.35, 0.3, -120, -120, -120)
    return st


GROUPS = [
    ("nose", ["Nose"], 5), ("mouth", ["Mouth1", "Mouth2"], 10), ("brow", ["Eyebrow"], 10),
    ("eye", ["Eye1", "Eye2", "Eye3"], 10), ("skin", ["Skincolor", "Skincolor2"], 7),
    ("be1", ["Bodyextra1"], 6), ("be2", ["Bodyextra2", "Bodyextra2part2"], 6),
    ("be3", ["Bodyextra3", "Bodyextra3part2"], 6), ("hairfront", ["Hairfront1", "Hairfront2"], 9),
    ("hairback", ["Hairback1", "Hairback2"], 10), ("strand", ["Hairstrand1", "Hairstrand2"], 6),
    ("tail", ["Hairtail1", "Hairtail2"], 6), ("torso", ["Torso1", "Torso2"], 9),
    ("bottom", ["Bottomwear1", "Bottomwear2"], 11), ("coat", ["Coat1", "Coat2", "Coat3"], 11),
    ("shoe", ["Shoe1", "Shoe2"], 11), ("bonus1", ["Bonusitem1", "Bonusitem2"], 6),
    ("bonus2", ["Bonusitem3", "Bonusitem4"], 6), ("bonus3", ["Bonusitem5", "Bonusitem6"], 6),
    ("effect", ["Effect"], 10), ("bg2", ["Background2", "Background2part2"], 3),
    ("bg3", ["Background3", "Background3part2"], 5), ("bg4", ["Background4"], 5),
]


def write_all(outdir, svg_text, variants):
    os.makedirs(outdir, exist_ok=True)
    sh = Sheet(svg_text)
    doll = ["Background", "Character"]
    # The doll as the editor starts it, plain and colored.
    cells = [sh.cell(doll, start_state(), 0, 0, clip=(600, 1000)),
             sh.cell(doll, colored_state({}), 620, 0, clip=(600, 1000))]
    sh.write(os.path.join(outdir, "doll-start.svg"), 1220, 1000, cells)
    for name, slots, n in GROUPS:
        cells = []
        for k in range(1, n + 1):
            pages = {s: k for s in slots}
            st = colored_state(pages)
            cells.append(sh.cell(doll, st, ((k - 1) % 6) * 310, ((k - 1) // 6) * 510, 0.5, clip=(600, 1000)))
        rows = (n + 5) // 6
        sh.write(os.path.join(outdir, "variants-%s.svg" % name), 1860, rows * 510, cells)
    # The item pages, one per cell, with the flipper on the matching page.
    pages = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2), (3, 3), (3, 4), (4, 1), (5, 1), (5, 2), (6, 1)]
    flip = {1: "Category1Flipper", 2: "Category2Flipper", 3: "Category3Flipper", 5: "Category5Flipper"}
    cells = []
    for i, (cat, sub) in enumerate(pages):
        st = State(pages={"Panels2": cat, flip.get(cat, "-"): sub})
        cells.append(sh.cell(["Panels2"], st, (i % 2) * 610, (i // 2) * 385 - 1060))
    sh.write(os.path.join(outdir, "item-pages.svg"), 1220, 7 * 385, cells)
    cells = []
    for p in range(1, 14):
        st = State(pages={"Panels2color": p}, shown={"Color%dcontainer" % (1 + (p - 1) % 14)},
                   hidden={"Color1container"} if p != 1 else set())
        cells.append(sh.cell(["Panels2color"], st, ((p - 1) % 2) * 610, ((p - 1) // 2) * 385 - 1060))
    sh.write(os.path.join(outdir, "color-pages.svg"), 1220, 7 * 385, cells)
    # Bars, tool bars, dialogs, start screen, house ads.
    st = State(shown={"checkMark", "checkMarklandscape", "GDPR_Menu"}, pages={"checkMark": 16, "checkMarklandscape": 9})
    cells = [sh.cell(["Panels1"], st, 10, 10 - 65), sh.cell(["Panels3"], st, 120 - 498, 10 - 65),
             sh.cell(["Panels1landscape"], st, 340, 10 - 1440), sh.cell(["Panels3landscape"], st, 340, 100 - 1520),
             sh.cell(["Banneradspace"], st, 340, 190), sh.cell(["HouseBanner"], st, 340, 260)]
    st2 = State(hidden={"dialogBox"})
    st3 = State(hidden={"areyousurebox"})
    cells += [sh.cell(["Settingboxes"], st2, 340 - 50, 340 - 300), sh.cell(["Settingboxes"], st3, 850 - 50, 340 - 300)]
    for k in range(1, 17):
        cells.append(sh.cell(["checkMark"], State(pages={"checkMark": k}, shown={"checkMark"}), 340 + (k - 1) * 80 - 8, 740 - 452))
    sh.write(os.path.join(outdir, "bars-dialogs.svg"), 1700, 840, cells)
    st = State(pages={"AppRoot": 1}, shown={"GDPR_Menu"})
    cells = [sh.cell(["Firstassets"], st, 0, 0), sh.cell(["GDPR_Menu"], st, 740 - 60, 0 - 200),
             sh.cell(["HouseInterstitial"], st, 1360, 0)]
    sh.write(os.path.join(outdir, "start-ads.svg"), 1980, 1000, cells)
    print("previews in %s" % outdir)
