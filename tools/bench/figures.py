#!/usr/bin/env python3
"""The speed and memory figures with their goals and anchors, in one table.

    tools/bench/figures.py [--build BUILD] [--repetitions N] [--runs N] [--strict]

Runs the benchmarks, the memory scripts, the monkey and the start-up loop of one build (a
Release build: `make bench` makes build-rel), then prints each figure beside its goal and the
anchor it is held against: a full re-render of the frame for taps, a trivial SDL window for
the cold start. Timings are medians; the machine's load moves them, so read the ratios too.
With --strict a missed goal makes the exit status 1.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def medians(binary, reps, flt):
    out = subprocess.run(
        [binary, f"--benchmark_filter={flt}", f"--benchmark_repetitions={reps}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/iterations")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        found[name] = b["real_time"] * scale
    return found


def peak_rss_mb(build):
    out = subprocess.run([os.path.join(ROOT, "tools/memory/peak_rss.sh"), build], check=True,
                         capture_output=True, text=True).stdout
    kb = dict(re.findall(r"^(\S+): (\d+) kB", out, re.M))
    return int(kb["pages.txt"]) / 1024, int(kb["pages_zoom.txt"]) / 1024


def monkey_mb(build):
    with tempfile.NamedTemporaryFile() as f:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", f.name, os.path.join(build, "dollmaker"),
                        "--headless", "--monkey", "10000", "--seed", "3"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(open(f.name).read().split()[-1]) / 1024


def startup(build, runs):
    out = subprocess.run([sys.executable, os.path.join(ROOT, "tools/startup/measure_startup.py"),
                          "--build", build, "--runs", str(runs)],
                         check=True, capture_output=True, text=True).stdout
    trivial = float(re.search(r"trivial SDL2 window.*?:\s+([\d.]+) ms", out).group(1))
    ratio = float(re.search(r"cold start ratio: ([\d.]+)", out).group(1))
    headless = float(re.search(r"headless start to the editor's capture:\s+([\d.]+)", out).group(1))
    return trivial, ratio, headless


def export_figures(build):
    """Seconds and peak MB of the command-line export of the start doll, 4096 and 16384 tall."""
    dollmaker = os.path.join(build, "dollmaker")
    script = "ads consent required\ntap optOut_Btn\ntap Firstbutton\nwait 250\nget dollcode\n"
    found = {}
    with tempfile.TemporaryDirectory() as d:
        out = subprocess.run([dollmaker, "--headless", "--script", "-", "--data-dir", d,
                              "--pictures-dir", d], input=script, check=True,
                             capture_output=True, text=True).stdout
        code = re.findall(r'"field":"dollcode","value":"([^"]+)"', out)[-1]
        for height in (4096, 16384):
            timed = os.path.join(d, "time.txt")
            subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", timed, dollmaker, "--export",
                            os.path.join(d, f"{height}.png"), "--height", str(height), code],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            seconds, kb = open(timed).read().split()[-2:]
            found[height] = (float(seconds), int(kb) / 1024)
    return found


# Goals of a real click to the first present: at 1080x1920 each its own; at 2160x3840 one 60 Hz
# frame and twice the trivial window's full repaint.
TAP_GOALS_1080 = {"tile": 1.5, "page": 1.5, "random items": 4, "random colours": 3, "undo": 2,
                  "undo random items": 2}


def window_rows(build, whole):
    """Real XTest clicks on the window under a virtual X server (window_taps.py)."""
    out = subprocess.run([sys.executable, os.path.join(HERE, "window_taps.py"), "--build", build,
                          "--json"], check=True, capture_output=True, text=True).stdout
    rows = []
    for size, taps in json.loads(out).items():
        trivial = taps["trivial full repaint"]["median"]
        plain = whole["BM_PlainLibrsvgRender/" + ("1" if size == "1080x1920" else "2")]
        for name, goal in TAP_GOALS_1080.items():
            ms = taps[name]["median"]
            if ms is None:
                ms = float("inf")
            if size != "1080x1920":
                goal = round(min(16.7, 2 * trivial), 1)
            rows.append((f"{size} click to present: {name}", ms, "ms", goal,
                         f"trivial window {trivial:.1f} ms: {ms / trivial:.1f}x; "
                         f"plain librsvg {plain:.1f} ms"))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build-rel")
    ap.add_argument("--repetitions", type=int, default=7)
    ap.add_argument("--runs", type=int, default=15, help="start-up runs of each program")
    ap.add_argument("--strict", action="store_true", help="exit 1 when a goal is missed")
    args = ap.parse_args()
    build = os.path.abspath(args.build)

    whole = medians(os.path.join(build, "bench/bench_whole_doll"), args.repetitions,
                    "RandomItems/|RandomColors/|ZoomFirstFrame|ZoomCrispFrame|FullRerender|"
                    "PlainLibrsvgRender")
    items = medians(os.path.join(build, "bench/bench_items"), args.repetitions, "PageChange")
    pages, pages_zoom = peak_rss_mb(build)
    monkey = monkey_mb(build)
    trivial, ratio, headless = startup(build, args.runs)
    exported = export_figures(build)
    one_piece = medians(os.path.join(build, "bench/bench_export"), args.repetitions,
                        "Rsvg_OnePiece/4096")
    plain = whole["BM_PlainLibrsvgRender/1"]
    def tap(ms, zoomed=False):
        full = whole["BM_FullRerender/1" if zoomed else "BM_FullRerender/0"]
        return (f"full re-render{' zoomed' if zoomed else ''} {full:.1f} ms: {full / ms:.1f}x; "
                f"plain librsvg {plain:.1f} ms: {plain / ms:.1f}x")

    rows = [
        ("peak RSS, every page and the colour panel", pages, "MB", 90, ""),
        ("peak RSS, pages then zoom", pages_zoom, "MB", 100, ""),
        ("peak RSS, --monkey 10000 --seed 3", monkey, "MB", 100, ""),
        ("page flip, tap to frame", items["BM_PageChange"], "ms", 1, tap(items["BM_PageChange"])),
        ("Random items, tap to frame", whole["BM_RandomItems/1"], "ms", 4,
         tap(whole["BM_RandomItems/1"])),
        ("Random colours, tap to frame", whole["BM_RandomColors/1"], "ms", 3,
         tap(whole["BM_RandomColors/1"])),
        ("zoom, first frame", whole["BM_ZoomFirstFrame"], "ms", 16, tap(whole["BM_ZoomFirstFrame"], True)),
        ("zoom, sharp frame", whole["BM_ZoomCrispFrame"], "ms", 120, tap(whole["BM_ZoomCrispFrame"], True)),
        ("headless start to the editor's capture", headless, "ms", 120, ""),
        ("window cold start", ratio, "x", 2.0, f"trivial SDL window {trivial:.1f} ms"),
        ("--export --height 4096, whole run", exported[4096][0], "s", 1.5,
         f"librsvg in one piece {one_piece['BM_Rsvg_OnePiece/4096/real_time']:.0f} ms"),
        ("--export --height 16384, peak RSS", exported[16384][1], "MB", 300,
         "one surface of 9830 x 16384: 614 MB"),
    ]
    rows += window_rows(build, whole)
    missed = 0
    print(f"{'figure':<42} {'now':>9} {'goal':>9}  {'':4} anchor")
    for name, value, unit, goal, anchor in rows:
        ok = value <= goal
        missed += not ok
        print(f"{name:<42} {value:>6.1f} {unit:<2} {'<= ' + str(goal):>6} {unit:<2} "
              f"{'ok' if ok else 'MISS':4} {anchor}")
    return 1 if args.strict and missed else 0


if __name__ == "__main__":
    sys.exit(main())
