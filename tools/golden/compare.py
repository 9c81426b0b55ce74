#!/usr/bin/python3
"""Largest per-channel difference between two sets of PNG screens (golden images).

  tools/golden/compare.py BEFORE_DIR AFTER_DIR [--limit 2]

Every PNG in BEFORE_DIR is compared with the one of the same name in AFTER_DIR; exits 1 when
one differs by more than the limit (in 1/255 steps) in any channel, or is missing.
"""
import argparse
import os
import sys

from PIL import Image, ImageChops


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--limit", type=int, default=2)
    a = ap.parse_args()
    worst = 0
    names = sorted(n for n in os.listdir(a.before) if n.endswith(".png"))
    if not names:
        sys.exit(f"no PNG in {a.before}")
    for name in names:
        other = os.path.join(a.after, name)
        if not os.path.exists(other):
            print(f"{name}: missing in {a.after}")
            worst = 256
            continue
        x = Image.open(os.path.join(a.before, name)).convert("RGBA")
        y = Image.open(other).convert("RGBA")
        if x.size != y.size:
            print(f"{name}: size {x.size} vs {y.size}")
            worst = 256
            continue
        diff = ImageChops.difference(x, y)
        d = max(hi for lo, hi in diff.getextrema())
        changed = sum(1 for p in diff.convert("L").getdata() if p)
        print(f"{name}: max {d}/255, {changed} pixels differ")
        worst = max(worst, d)
    print(f"largest difference {worst}/255 (limit {a.limit})")
    sys.exit(0 if worst <= a.limit else 1)


if __name__ == "__main__":
    main()
