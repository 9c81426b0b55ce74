"""Text as outlines: the art's words are drawn as paths in the rounded display font, so the app
never depends on the fonts a machine has installed.

Reads Comfortaa from Debian's fonts-comfortaa with fontTools (python3-fonttools)."""

import os
import sys

FONT_DIR = "/usr/share/fonts/truetype/comfortaa"
FILES = {"bold": "Comfortaa-Bold.ttf", "normal": "Comfortaa-Regular.ttf"}

_fonts = {}


def _font(weight):
    if weight not in _fonts:
        try:
            from fontTools.ttLib import TTFont
        except ImportError:
            sys.exit("make_art: fontTools is missing (apt-get install python3-fonttools; "
                     "run the generator with Debian's /usr/bin/python3)")
        path = os.path.join(FONT_DIR, FILES["bold" if weight == "bold" else "normal"])
        if not os.path.exists(path):
            sys.exit("make_art: %s is missing (apt-get install fonts-comfortaa)" % path)
        font = TTFont(path)
        _fonts[weight] = (font, font.getGlyphSet(), font.getBestCmap(), font["hmtx"],
                          font["head"].unitsPerEm, _kerning(font))
    return _fonts[weight]


def _kerning(font):
    """Pair kerning from the GPOS table (format 1 pairs and format 2 classes), as a function."""
    pairs, classes = {}, []
    if "GPOS" not in font:
        return lambda a, b: 0
    gpos = font["GPOS"].table
    for lookup in gpos.LookupList.Lookup:
        for st in lookup.SubTable:
            if lookup.LookupType == 9:
                st = st.ExtSubTable
            if getattr(st, "LookupType", lookup.LookupType) != 2:
                continue
            cov = st.Coverage.glyphs
            if st.Format == 1:
                for i, ps in enumerate(st.PairSet):
                    for rec in ps.PairValueRecord:
                        v = getattr(rec.Value1, "XAdvance", 0) or 0
                        if v:
                            pairs.setdefault((cov[i], rec.SecondGlyph), v)
            elif st.Format == 2:
                classes.append((set(cov), st.ClassDef1.classDefs, st.ClassDef2.classDefs, st.Class1Record))

    def kern(a, b):
        if (a, b) in pairs:
            return pairs[(a, b)]
        for cov, c1, c2, recs in classes:
            if a in cov:
                v = recs[c1.get(a, 0)].Class2Record[c2.get(b, 0)].Value1
                v = getattr(v, "XAdvance", 0) or 0
                if v:
                    return v
        return 0
    return kern


class _Pen:
    """Collects a glyph outline as path data, placed and scaled (font units point up)."""

    def __init__(self, ox, oy, s):
        self.ox, self.oy, self.s = ox, oy, s
        self.d = []

    def _p(self, pt):
        return "%s %s" % (_n(self.ox + pt[0] * self.s), _n(self.oy - pt[1] * self.s))

    def moveTo(self, p):
        self.d.append("M" + self._p(p))

    def lineTo(self, p):
        self.d.append("L" + self._p(p))

    def qCurveTo(self, *pts):
        # TrueType quadratic splines: implied on-curve points between off-curve ones.
        if pts[-1] is None:
            pts = pts[:-1]
        for i in range(len(pts) - 1):
            c = pts[i]
            if i < len(pts) - 2:
                e = ((pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2)
            else:
                e = pts[-1]
            self.d.append("Q" + self._p(c) + " " + self._p(e))

    def curveTo(self, *pts):
        for i in range(0, len(pts) - 2, 3):
            self.d.append("C" + " ".join(self._p(p) for p in pts[i:i + 3]))

    def closePath(self):
        self.d.append("Z")

    endPath = closePath

    def addComponent(self, name, t):
        raise NotImplementedError


def _n(v):
    s = "%.1f" % v
    return "0" if s in ("-0.0", "0.0") else s.rstrip("0").rstrip(".")


def width(s, size, weight="bold"):
    font, gs, cmap, hmtx, upm, kern = _font(weight)
    names = [cmap.get(ord(ch), ".notdef") for ch in s]
    adv = sum(hmtx[n][0] for n in names) + sum(kern(a, b) for a, b in zip(names, names[1:]))
    return adv * size / upm


def outline(x, y, s, size, anchor="middle", weight="bold"):
    """Path data of `s` with its baseline at y, anchored at x like SVG's text-anchor."""
    from fontTools.pens.transformPen import TransformPen  # noqa: F401  (checks the install)
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    font, gs, cmap, hmtx, upm, kern = _font(weight)
    scale = size / upm
    w = width(s, size, weight)
    pen_x = x - (w / 2 if anchor == "middle" else w if anchor == "end" else 0)
    names = [cmap.get(ord(ch), ".notdef") for ch in s]
    out = []
    for i, n in enumerate(names):
        rec = DecomposingRecordingPen(gs)
        gs[n].draw(rec)
        p = _Pen(pen_x, y, scale)
        rec.replay(p)
        out += p.d
        pen_x += hmtx[n][0] * scale + (kern(n, names[i + 1]) * scale if i + 1 < len(names) else 0)
    return "".join(out)
