"""Small helpers that build SVG text for the art generator."""

import re

# Tintable layers are drawn in white and grays: a tint multiplies each channel, so white
# becomes exactly the chosen color and the grays become its shades.
W = "#ffffff"
L1 = "#f2f2f2"
L2 = "#e0e0e0"
L3 = "#c9c9c9"
MID = "#a9a9a9"
DK = "#7c7c7c"
OL = "#4f4f4f"        # outline of tintable layers (drawn gray, shown plum by `recolor`)
SW = 3.5              # one line weight for the whole doll
INK = "#3d3040"       # outline of layers that keep their drawn colors
PLUM = (61, 48, 64)   # the one outline color, INK
_HEX = re.compile(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b")


def f(v):
    """Short number text."""
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("__", ":").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def _undegenerate(d):
    """librsvg measures a path whose box has no width or no height as reaching the origin, so a
    straight level or upright line gets a tiny kink that keeps its measured ink where it is."""
    import bbox
    pts = bbox.path_points(d)
    if pts:
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        if max(xs) - min(xs) < 0.01 or max(ys) - min(ys) < 0.01:
            return d + " l 0.02 0.02"
    return d




def path(d, fill=W, stroke=OL, sw=SW, **kw):
    d = _undegenerate(d)
    if fill == "none" and not d.endswith(" l 0.02 0.02"):
        # A stroke whose path encloses (next to) no area: librsvg then counts the empty fill's extent as
        # the origin; a tiny kink gives the fill an area inside the stroke.
        d += " l 0.02 0.02"
    if stroke is None:
        return '<path d="%s" fill="%s" %s/>' % (d, fill, attrs(**kw))
    kw.setdefault("stroke_linecap", "round")
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" %s/>'
            % (d, fill, stroke, f(sw), attrs(**kw)))


def line(d, stroke=OL, sw=SW, **kw):
    return path(d, fill="none", stroke=stroke, sw=sw, **kw)


def ellipse(cx, cy, rx, ry, fill=W, stroke=OL, sw=SW, **kw):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (f(cx), f(cy), f(rx), f(ry), fill)
    if stroke is not None:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw))
    return s + " %s/>" % attrs(**kw)


def circle(cx, cy, r, fill=W, stroke=OL, sw=SW, **kw):
    return ellipse(cx, cy, r, r, fill, stroke, sw, **kw)


def rect(x, y, w, h, rx=0, fill=W, stroke=None, sw=SW, **kw):
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"' % (
        f(x), f(y), f(w), f(h), f(rx), fill)
    if stroke is not None:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw))
    return s + " %s/>" % attrs(**kw)


def tube(d, width, fill=W, stroke=OL, sw=SW):
    """A stroked path drawn as an outlined band (limbs, straps, strands)."""
    return (line(d, stroke=stroke, sw=width + 2 * sw) + line(d, stroke=fill, sw=width))


def mirror(s, axis=300):
    """The drawing plus its mirror image across the vertical line x = axis."""
    return s + '<g transform="matrix(-1 0 0 1 %s 0)">%s</g>' % (f(2 * axis), s)


def mirrored(s, axis=300):
    return '<g transform="matrix(-1 0 0 1 %s 0)">%s</g>' % (f(2 * axis), s)


def g(body, **kw):
    a = attrs(**kw)
    return "<g %s>%s</g>" % (a, body) if a else "<g>%s</g>" % body


def text(x, y, s, size=24, fill=INK, anchor="middle", weight="bold", **kw):
    """Words in the display font, turned into outlines now so that no font is needed later."""
    import glyphs
    d = glyphs.outline(x, y, s, size, anchor, "bold" if weight == "bold" else "normal")
    # The class lets a test hide every word and read what lies under it; it sets no opacity,
    # so the test's own opacity attributes never clash with one.
    if any(k.endswith("opacity") for k in kw):
        raise ValueError("text %r: words are drawn opaque" % s)
    return '<path class="label" d="%s" fill="%s" %s/>' % (d, fill, attrs(**kw))


def recolor(body, base, shade=None):
    """A gray drawing in the colors of `base`, as a tint by `base` would show it, except that
    light grays become light shades that keep every channel at 200 or above (so a swatch on the
    layer still reads as itself) and darker grays become plum line work."""
    shade = shade or tuple(max(200, round(c * 0.9)) for c in base)

    def col(v):
        if v >= 201:
            t = (255 - v) / 54.0
            c = [b + (s - b) * t for b, s in zip(base, shade)]
        else:
            a = min(1.0, (201 - v) / 122.0)
            c = [s + (k - s) * a for s, k in zip(shade, PLUM)]
        return "#%02x%02x%02x" % tuple(int(round(x)) for x in c)

    def rep(m):
        h = m.group(1)
        if len(h) == 3:
            h = "".join(ch * 2 for ch in h)
        r, g_, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
        if r == g_ == b:
            return col(r)
        return m.group(0)
    return _HEX.sub(rep, body)


def flatten_opacity(svg):
    """Element-level opacity makes librsvg draw the element on a surface of its own; on a shape
    without a stroke, fill-opacity draws exactly the same for a fraction of the cost."""
    def rep(m):
        tag, a, v, b = m.group(1), m.group(2), m.group(3), m.group(4)
        rest = a + b
        if 'stroke="' in rest and 'stroke="none"' not in rest:
            raise ValueError("opacity on a stroked <%s>: give it fill- and stroke-opacity" % tag)
        fo = re.search(r'fill-opacity="([^"]*)"', rest)
        if fo:
            rest = rest.replace(fo.group(0), 'fill-opacity="%s"' % f(float(fo.group(1)) * float(v)))
            return "<%s%s" % (tag, rest)
        return '<%s%s fill-opacity="%s"%s' % (tag, a, v, b)
    svg = re.sub(r'<(path|rect|circle|ellipse)((?:\s+(?!opacity=)[\w:-]+="[^"]*")*)\s+opacity="([^"]*)"'
                 r'((?:\s+[\w:-]+="[^"]*")*\s*/?>)', rep, svg)
    left = re.findall(r'<(\w+)[^>]*\sopacity="', svg)
    if left:
        raise ValueError("element-level opacity left on: %s" % ", ".join(sorted(set(left))))
    return svg


def star_points(cx, cy, r1, r2, n=5, rot=-90.0):
    import math
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%s %s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M " + " L ".join(pts) + " Z"


def heart_d(cx, cy, s):
    """A heart of half-width s centred on (cx, cy)."""
    return ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s "
            "C %s %s %s %s %s %s Z" % tuple(f(v) for v in (
                cx, cy + s * 0.9,
                cx - s * 0.2, cy + s * 0.6, cx - s, cy + s * 0.1, cx - s, cy - s * 0.35,
                cx - s, cy - s * 0.9, cx - s * 0.2, cy - s, cx, cy - s * 0.45,
                cx + s * 0.2, cy - s, cx + s, cy - s * 0.9, cx + s, cy - s * 0.35,
                cx + s, cy + s * 0.1, cx + s * 0.2, cy + s * 0.6, cx, cy + s * 0.9)))


def flower_d(cx, cy, r, n=5, petal=0.55):
    """Round petals as a single path of circles."""
    import math
    out = []
    for i in range(n):
        a = math.radians(-90 + i * 360.0 / n)
        px, py = cx + r * math.cos(a), cy + r * math.sin(a)
        pr = r * petal
        out.append("M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0" % (
            f(px - pr), f(py), f(pr), f(pr), f(2 * pr), f(pr), f(pr), f(-2 * pr)))
    return " ".join(out)


def circ_d(cx, cy, r):
    return "M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 Z" % (
        f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))


def ell_d(cx, cy, rx, ry):
    return "M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 Z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx))


def rng(seed):
    """A tiny deterministic generator so that the file is the same on every run."""
    state = [seed * 2654435761 % 4294967296 or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return x / 4294967296.0
    return nxt
