#!/usr/bin/env python3
"""Real clicks on the real window, timed from outside the process to the first present.

    tools/bench/window_taps.py [--build BUILD] [--size WxH]... [--taps N] [--json]

For each size it starts a virtual X server of its own, then, in turn, the trivial SDL window
(`trivial-window`, which repaints all of itself on each click) and the app (`dollmaker`, no
ads). Each tap is a real X input event (XTest): the pointer goes to the button, waits until
the window is still, presses, waits again, and the release is the start of the timing; its end
is the first damage the X server reports on the window (XDamage), that is the first present
after the click. Timed: an item tile (two noses in turn), undo (after an untimed tile), a page
flip (two tabs in turn), Random items, Random colours, and undo of Random items. Prints each tap's median and
spread in milliseconds beside the trivial window's full repaint.

Needs Xvfb and xdotool, and libX11, libXtst and libXdamage (read through ctypes).
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import random
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

FRAME_ALLOWANCE = (16, 48)  # the room the app leaves for a window manager's frame

# Where the buttons are, from a headless run at the same size.
LOCATE = """tap Firstbutton
wait 250
tap Panelsbutton1
{locates}
tap Nosebutton2
locate Undobutton
tap Randomitembutton
locate dontshowagain
"""
BUTTONS = ["Panelsbutton1", "Panelsbutton3", "Panelsbutton4", "Nosebutton2", "Nosebutton3",
           "Randomitembutton", "Randomcolorbutton"]


def locate(build, size, data):
    script = "locate Firstbutton\n" + LOCATE.format(
        locates="\n".join(f"locate {b}" for b in BUTTONS))
    out = subprocess.run([os.path.join(build, "dollmaker"), "--headless", "--ads", "none",
                          "--size", size, "--data-dir", data, "--pictures-dir", data,
                          "--script", "-"], input=script, capture_output=True, text=True,
                         check=True).stdout
    at = {}
    for m in re.finditer(r'"node":"(\w+)","screenX":([-\d.]+),"screenY":([-\d.]+)', out):
        at[m.group(1)] = (int(float(m.group(2))), int(float(m.group(3))))
    return at


class X:
    """The few Xlib, XTest and XDamage calls the timing needs."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for f in ("XFlush", "XPending", "XConnectionNumber"):
            getattr(self.x11, f).argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p,
                                                       ctypes.POINTER(ctypes.c_int),
                                                       ctypes.POINTER(ctypes.c_int)]
        self.xdamage.XDamageCreate.restype = ctypes.c_ulong
        self.xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        # Xlib's own handler ends the process on an error (a window gone between two calls),
        # which would leave the servers and programs started here running.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.on_error = handler(lambda dpy, event: 0)
        self.x11.XSetErrorHandler.argtypes = [handler]
        self.x11.XSetErrorHandler(self.on_error)
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        base, err = ctypes.c_int(), ctypes.c_int()
        if not self.xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(err)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage_event = base.value  # XDamageNotify is the extension's first event
        self.fd = self.x11.XConnectionNumber(self.dpy)
        self.event = ctypes.create_string_buffer(192)
        self.damage = None

    def watch(self, window):
        # A damage object goes with its window: the last one's is gone with the program.
        self.damage = self.xdamage.XDamageCreate(self.dpy, window, 0)  # every rectangle
        self.x11.XSync(self.dpy, 0)

    def damaged(self, timeout):
        """True when damage comes within `timeout` seconds (its events are all read)."""
        end = time.monotonic() + timeout
        while True:
            seen = False
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, self.event)
                if ctypes.c_int.from_buffer(self.event).value == self.damage_event:
                    seen = True
            if seen:
                return True
            left = end - time.monotonic()
            if left <= 0:
                return False
            select.select([self.fd], [], [], left)

    def still(self, quiet=0.15, limit=5.0):
        """Waits until no damage came for `quiet` seconds (at most `limit`)."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.damaged(quiet):
            pass

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def button(self, press):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if press else 0, 0)
        self.x11.XFlush(self.dpy)

    def tap(self, x, y):
        """Milliseconds from the release of a click at (x, y) to the window's next damage."""
        self.move(x, y)
        self.still()
        self.button(True)
        self.still(0.1)
        t0 = time.perf_counter()
        self.button(False)
        got = self.damaged(2.0)
        t1 = time.perf_counter()
        self.still(0.2, 10.0)  # what the tap started (drawing ahead) is done before the next
        return (t1 - t0) * 1e3 if got else None


def start_xvfb(w, h):
    """A virtual X server of w x h on a display of its own. The display is picked at random and
    checked by its screen size: servers of other users on the machine may hold the numbers
    that lock files cannot show, and a click must never go to one of them."""
    for _ in range(30):
        display = f":{random.randint(300, 2000)}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{w}x{h}x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=display)
        for _ in range(50):
            if xvfb.poll() is not None:
                break
            geo = subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                                 capture_output=True, text=True).stdout.split()
            if geo == [str(w), str(h)]:
                return xvfb, display
            time.sleep(0.1)
        stop(xvfb)
    raise RuntimeError("no virtual X server started")


def window_of(name, env):
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", name],
                         capture_output=True, text=True, env=env, timeout=30).stdout.split()
    if not wid:
        raise RuntimeError(f"no window named {name}")
    geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid[0]], capture_output=True,
                         text=True, env=env, check=True).stdout
    g = dict(line.split("=", 1) for line in geo.split())
    return int(wid[0]), int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def measure_trivial(build, size, x, env, taps):
    proc = subprocess.Popen([os.path.join(build, "trivial-window"), size], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid, wx, wy, ww, wh = window_of("^trivial$", env)
        x.watch(wid)
        x.still(0.3)
        return [x.tap(wx + ww // 2, wy + wh // 2) for _ in range(taps)]
    finally:
        stop(proc)


def measure_app(build, size, at, x, env, data, taps):
    proc = subprocess.Popen([os.path.join(build, "dollmaker"), "--size", size, "--ads", "none",
                             "--data-dir", data, "--pictures-dir", data], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid, wx, wy, ww, wh = window_of("^Doll Maker$", env)
        if f"{ww}x{wh}" != size:
            raise RuntimeError(f"the window is {ww}x{wh}, not {size}")
        x.watch(wid)
        x.still(0.5, 20)

        def tap(name):
            px, py = at[name]
            return x.tap(wx + px, wy + py)

        for b in ("Firstbutton", "Panelsbutton1", "Randomitembutton", "dontshowagain",
                  "Randomcolorbutton", "dontshowagain"):
            tap(b)
        found = {"tile": [], "undo": [], "page": [], "random items": [], "random colours": [],
                 "undo random items": []}
        for i in range(taps):
            found["tile"].append(tap("Nosebutton3" if i % 2 == 0 else "Nosebutton2"))
        for i in range(taps):
            tap("Nosebutton2" if i % 2 == 0 else "Nosebutton3")
            found["undo"].append(tap("Undobutton"))
        for i in range(taps):
            found["page"].append(tap("Panelsbutton3" if i % 2 == 0 else "Panelsbutton4"))
        for _ in range(taps):
            found["random items"].append(tap("Randomitembutton"))
        for _ in range(taps):
            found["random colours"].append(tap("Randomcolorbutton"))
        for _ in range(taps):
            tap("Randomitembutton")
            found["undo random items"].append(tap("Undobutton"))
        if proc.poll() is not None:
            raise RuntimeError(f"the app ended early ({proc.returncode})")
        return found
    finally:
        stop(proc)


def summary(values):
    got = sorted(v for v in values if v is not None)
    if not got:
        return {"median": None, "low": None, "high": None, "lost": len(values)}
    q = lambda f: got[min(len(got) - 1, int(f * len(got)))]
    return {"median": statistics.median(got), "low": q(0.1), "high": q(0.9),
            "lost": len(values) - len(got)}


def measure(build, size, taps):
    w, h = (int(v) for v in size.split("x"))
    with tempfile.TemporaryDirectory() as work:
        at = locate(build, size, os.path.join(work, "headless"))
        missing = [b for b in BUTTONS + ["Firstbutton", "Undobutton", "dontshowagain"]
                   if b not in at]
        if missing:
            raise RuntimeError(f"not located at {size}: {missing}")
        # An odd size, the server's own: see start_xvfb.
        xvfb, display = start_xvfb(w + FRAME_ALLOWANCE[0] + 31, h + FRAME_ALLOWANCE[1] + 33)
        try:
            env = dict(os.environ, DISPLAY=display)
            x = X(display)
            results = {"trivial full repaint": measure_trivial(build, size, x, env, taps)}
            results.update(measure_app(build, size, at, x, env, os.path.join(work, "app"), taps))
            return {k: summary(v) for k, v in results.items()}
        finally:
            stop(xvfb)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build-rel"))
    p.add_argument("--size", action="append")
    p.add_argument("--taps", type=int, default=15)
    p.add_argument("--json", action="store_true")
    p.add_argument("--run", nargs=argparse.REMAINDER,
                   help="only run this command on a virtual X server of its own (big enough "
                        "for a 2160x3840 window) and exit with its status")
    a = p.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"window_taps: {tool} is needed")
    if a.run:
        xvfb, display = start_xvfb(2160 + FRAME_ALLOWANCE[0] + 31, 3840 + FRAME_ALLOWANCE[1] + 33)
        try:
            sys.exit(subprocess.run(a.run, env=dict(os.environ, DISPLAY=display)).returncode)
        finally:
            stop(xvfb)
    found = {s: measure(a.build, s, a.taps) for s in (a.size or ["1080x1920", "2160x3840"])}
    if a.json:
        print(json.dumps(found))
        return
    for size, rows in found.items():
        print(f"{size}: click released to first present, ms (median [10%..90%], lost)")
        base = rows["trivial full repaint"]["median"]
        for name, r in rows.items():
            if r["median"] is None:
                print(f"  {name:22s} no present seen")
                continue
            ratio = f"  {r['median'] / base:.1f} x trivial" if base else ""
            print(f"  {name:22s} {r['median']:6.2f} [{r['low']:.2f}..{r['high']:.2f}]"
                  f"{' lost ' + str(r['lost']) if r['lost'] else ''}{ratio}")


if __name__ == "__main__":
    main()
