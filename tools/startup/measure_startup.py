#!/usr/bin/env python3
"""Cold start of the window against a trivial SDL2 window, and the headless start to the
editor's first frame. Runs interleaved, prints medians and the goals.

  tools/startup/measure_startup.py [--build build] [--size 1080x1920] [--runs 15]
                                   [--pause-ms 250] [--phases] [--base BUILD]

The window times run from just before exec to the first presented frame (the preloaded
first_present library records it and ends the process). Without a DISPLAY a virtual X server
is started for the run. Each program starts --pause-ms after the one before has ended: the
X server is still tearing the last window down for a while, which back to back adds about
17 ms to whatever starts next. The headless time runs from exec to the end of a script that
enters the editor, lets the first relayout happen and captures the editor's first frame.

--base BUILD measures that build's app too, in the same loop, each program in turn: a before
and after that the machine's load moves alike.

--phases then starts the window as many times again with --debug and reads the line the app
writes before its first present: when, from exec, the app's code began, and from there when
the window was open, the art loaded, the app built and its first frame drawn (medians).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WINDOW_RATIO_GOAL = 2.0
HEADLESS_GOAL_MS = 120.0


def start_xvfb(width, height):
    for n in range(90, 110):
        if not os.path.exists(f"/tmp/.X{n}-lock"):
            disp = f":{n}"
            break
    else:
        sys.exit("no free X display number")
    proc = subprocess.Popen(["Xvfb", disp, "-screen", "0", f"{width + 64}x{height + 64}x24",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            break
        time.sleep(0.05)
    time.sleep(0.2)
    return proc, disp


def time_to_first_present(cmd, env, stamp, phases=None):
    if os.path.exists(stamp):
        os.remove(stamp)
    t0 = time.monotonic_ns()
    proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=30)
    if not os.path.exists(stamp):
        sys.exit(f"{cmd[0]} presented no frame (exit {proc.returncode}): "
                 f"{proc.stderr.decode(errors='replace').strip()}")
    with open(stamp) as f:
        total = (int(f.read().strip()) - t0) / 1e6
    if phases is not None:
        m = START_LINE.search(proc.stderr.decode(errors="replace"))
        if not m:
            sys.exit(f"{cmd[0]} wrote no start line with --debug")
        steps = [float(v) for v in m.groups()]
        begun = steps.pop() - t0 / 1e6
        phases.append([begun] + [begun + v for v in steps] + [total])
    return total


# What the window writes with --debug just before its first present.
START_LINE = re.compile(
    r"start: window open ([\d.]+) ms, art loaded ([\d.]+) ms, app built ([\d.]+) ms, "
    r"first frame drawn ([\d.]+) ms, presenting ([\d.]+) ms \(from ([\d.]+) ms")
PHASES = ["the app's code begins", "window open", "art loaded", "app built",
          "first frame drawn", "presenting", "presented"]


def time_to_exit(cmd):
    t0 = time.monotonic_ns()
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    t1 = time.monotonic_ns()
    if proc.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed: {proc.stderr.decode(errors='replace').strip()}")
    return (t1 - t0) / 1e6


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--size", default="1080x1920")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--art", help="another art file for the app")
    ap.add_argument("--pause-ms", type=float, default=250,
                    help="rest between two programs, so one's teardown is not timed in the next")
    ap.add_argument("--base", help="another build whose app is measured in the same loop")
    ap.add_argument("--phases", action="store_true",
                    help="then as many runs of the window with --debug: where its start goes")
    args = ap.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    app = os.path.join(args.build, "dollmaker")
    trivial = os.path.join(args.build, "trivial-window")
    shim = os.path.abspath(os.path.join(args.build, "libfirst_present.so"))
    base = os.path.join(args.base, "dollmaker") if args.base else None
    for f in (app, trivial, shim) + ((base,) if base else ()):
        if not os.path.exists(f):
            sys.exit(f"missing {f}: build first (make build)")

    work = tempfile.mkdtemp(prefix="dollmaker-startup-")
    xvfb = None
    try:
        env = dict(os.environ)
        if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
            xvfb, env["DISPLAY"] = start_xvfb(width, height)
        stamp = os.path.join(work, "first-present")
        env["FIRST_PRESENT_FILE"] = stamp
        env["LD_PRELOAD"] = shim
        art = ["--art", args.art] if args.art else []
        data = os.path.join(work, "data")
        app_cmd = [app, "--size", args.size, "--ads", "none", "--data-dir", data] + art
        trivial_cmd = [trivial, args.size]

        # A user who opted out earlier: the start button leads straight into the editor.
        setup = os.path.join(work, "setup.txt")
        with open(setup, "w") as f:
            f.write("ads consent required\ntap optOut_Btn\n")
        subprocess.run([app, "--headless", "--size", args.size, "--data-dir", data,
                        "--script", setup] + art, check=True, stdout=subprocess.DEVNULL)
        script = os.path.join(work, "editor.txt")
        with open(script, "w") as f:
            f.write("tap Firstbutton\nwait 250\ncapture " + os.path.join(work, "editor.png") + "\n")
        headless_cmd = [app, "--headless", "--size", args.size, "--data-dir", data,
                        "--script", script] + art
        base_cmd = [base] + app_cmd[1:] if base else None
        base_headless_cmd = [base] + headless_cmd[1:] if base else None

        # One unmeasured round fills the page cache.
        time_to_first_present(trivial_cmd, env, stamp)
        time_to_first_present(app_cmd, env, stamp)
        time_to_exit(headless_cmd)
        if base:
            time_to_first_present(base_cmd, env, stamp)
            time_to_exit(base_headless_cmd)
        t_triv, t_app, t_head, b_app, b_head = [], [], [], [], []
        rest = lambda: time.sleep(args.pause_ms / 1000)
        for _ in range(args.runs):
            rest()
            t_triv.append(time_to_first_present(trivial_cmd, env, stamp))
            rest()
            t_app.append(time_to_first_present(app_cmd, env, stamp))
            rest()
            t_head.append(time_to_exit(headless_cmd))
            if base:
                rest()
                b_app.append(time_to_first_present(base_cmd, env, stamp))
                rest()
                b_head.append(time_to_exit(base_headless_cmd))
        phases = []
        if args.phases:
            for _ in range(args.runs):
                rest()
                time_to_first_present(app_cmd + ["--debug"], env, stamp, phases)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    med = statistics.median
    ratio = med(t_app) / med(t_triv)
    print(f"size {args.size}, {args.runs} interleaved runs {args.pause_ms:.0f} ms apart, medians")
    print(f"trivial SDL2 window, exec to first present: {med(t_triv):7.1f} ms "
          f"(min {min(t_triv):.1f}, max {max(t_triv):.1f})")
    print(f"dollmaker window, exec to first present:    {med(t_app):7.1f} ms "
          f"(min {min(t_app):.1f}, max {max(t_app):.1f})")
    print(f"cold start ratio: {ratio:.2f} x the trivial window "
          f"(goal <= {WINDOW_RATIO_GOAL}) {'ok' if ratio <= WINDOW_RATIO_GOAL else 'MISSED'}")
    print(f"headless start to the editor's capture:    {med(t_head):7.1f} ms "
          f"(goal <= {HEADLESS_GOAL_MS:.0f}) {'ok' if med(t_head) <= HEADLESS_GOAL_MS else 'MISSED'}")
    if base:
        print(f"base {args.base}, in the same loop:")
        print(f"  window, exec to first present:           {med(b_app):7.1f} ms "
              f"(min {min(b_app):.1f}, max {max(b_app):.1f}), "
              f"{med(b_app) / med(t_triv):.2f} x the trivial window")
        print(f"  headless start to the editor's capture:  {med(b_head):7.1f} ms")
    if phases:
        print(f"the window's start with --debug, ms from exec (medians of {len(phases)} runs):")
        for i, name in enumerate(PHASES):
            print(f"  {name + ':':<24}{med(p[i] for p in phases):7.1f}")


if __name__ == "__main__":
    main()
