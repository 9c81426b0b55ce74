"""A rough extent of an SVG drawing (control points count as ink), used to frame thumbnails."""

import math
import re
import xml.etree.ElementTree as ET

NUM = re.compile(r"[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?")
TOK = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?")
ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def parse_transform(t):
    m = (1, 0, 0, 1, 0, 0)
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", t or ""):
        v = [float(x) for x in NUM.findall(args)]
        if name == "translate":
            n = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            n = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "matrix":
            n = tuple(v)
        elif name == "rotate":
            a = math.radians(v[0])
            n = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
        else:
            continue
        m = mul(m, n)
    return m


def path_points(d):
    toks = TOK.findall(d)
    pts = []
    i, cmd = 0, None
    x = y = sx = sy = 0.0
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                x, y = sx, sy
                continue
        n = ARGS[cmd.upper()]
        v = [float(s) for s in toks[i:i + n]]
        i += n
        if len(v) < n:
            break
        rel = cmd.islower()
        c = cmd.upper()
        if c == "H":
            x = x + v[0] if rel else v[0]
        elif c == "V":
            y = y + v[0] if rel else v[0]
        elif c == "A":
            nx, ny = (x + v[5], y + v[6]) if rel else (v[5], v[6])
            r = max(v[0], v[1])
            pts += [((x + nx) / 2 - r, (y + ny) / 2 - r), ((x + nx) / 2 + r, (y + ny) / 2 + r)]
            x, y = nx, ny
        else:
            for k in range(0, n, 2):
                px, py = (x + v[k], y + v[k + 1]) if rel else (v[k], v[k + 1])
                pts.append((px, py))
            x, y = pts[-1]
        if c == "M":
            sx, sy = x, y
            cmd = "l" if rel else "L"
        pts.append((x, y))
    return pts


def element_points(el):
    tag = el.tag.split("}")[-1]
    a = el.attrib
    if tag == "path":
        return path_points(a.get("d", ""))
    if tag in ("circle", "ellipse"):
        cx, cy = float(a.get("cx", 0)), float(a.get("cy", 0))
        rx = float(a.get("rx", a.get("r", 0)))
        ry = float(a.get("ry", a.get("r", 0)))
        return [(cx - rx, cy - ry), (cx + rx, cy + ry)]
    if tag == "rect":
        x, y = float(a.get("x", 0)), float(a.get("y", 0))
        return [(x, y), (x + float(a["width"]), y + float(a["height"]))]
    return []


def extent(svg_body):
    """(x, y, w, h) of a drawing given as SVG text, or None."""
    root = ET.fromstring('<g xmlns="http://www.w3.org/2000/svg">%s</g>' % svg_body)
    xs, ys = [], []

    def walk(el, m):
        m = mul(m, parse_transform(el.get("transform")))
        for px, py in element_points(el):
            xs.append(m[0] * px + m[2] * py + m[4])
            ys.append(m[1] * px + m[3] * py + m[5])
        for ch in el:
            if ch.tag.split("}")[-1] in ("clipPath", "defs"):
                continue
            walk(ch, m)
    walk(root, (1, 0, 0, 1, 0, 0))
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
