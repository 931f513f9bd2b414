# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Runs the real quorvel program in an X server of its own and drives it the
way a player does: key presses through xdotool, pictures through
ImageMagick's import, standard output from a file.

Used by the end-to-end tests (e2e_test.py) and by tools/screenshots.
Standard library only.
"""

import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

# ---------------------------------------------------------------------------
# PNG files: read in full, or written with no filtering.


class Image:
    """Pixels as rows of bytes, 3 (RGB) or 4 (RGBA) bytes a pixel."""

    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows

    def rgb(self, x, y):
        i = x * self.channels
        row = self.rows[y]
        return (row[i], row[i + 1], row[i + 2])

    def alpha(self, x, y):
        if self.channels == 3:
            return 255
        return self.rows[y][x * self.channels + 3]


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError("bad PNG filter %d" % kind)
        rows.append(bytes(line))
        prev = line
    return rows


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos = 8
    idat = []
    palette = trns = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or ctype not in (0, 2, 3, 4, 6):
        raise ValueError("%s: PNG kind not handled (depth %d, type %d)" % (path, depth, ctype))
    bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    rows = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    if ctype in (2, 6):
        return Image(width, height, bpp, rows)
    out = []
    for row in rows:
        line = bytearray()
        for x in range(width):
            if ctype == 0:
                line += bytes((row[x],) * 3) + b"\xff"
            elif ctype == 4:
                line += bytes((row[2 * x],) * 3) + bytes((row[2 * x + 1],))
            else:
                i = row[x]
                a = trns[i] if trns is not None and i < len(trns) else 255
                line += palette[3 * i:3 * i + 3] + bytes((a,))
        out.append(bytes(line))
    return Image(width, height, 4, out)


# ---------------------------------------------------------------------------
# Expected screens: lists of (x, y, (r, g, b), tolerance) that must be on
# the screen. Only fully opaque picture pixels are expected; where a picture
# is partly transparent the screen shows a blend, which is left unchecked.
# SDL's per-pixel alpha blit draws even an opaque pixel as a blend of 255/256
# of it with what was under it, so pixels of pictures with an alpha channel
# may be one off in each colour.


class Pictures:
    """The program's own pictures, read from an img/ folder."""

    def __init__(self, img_dir):
        self.dir = img_dir
        self._cache = {}

    def __getitem__(self, name):
        if name not in self._cache:
            self._cache[name] = read_png(os.path.join(self.dir, name))
        return self._cache[name]


def _inside(x, y, rects):
    for (rx, ry, rw, rh) in rects:
        if rx <= x < rx + rw and ry <= y < ry + rh:
            return True
    return False


def _tolerance(picture):
    return 1 if picture.channels == 4 else 0


def whole(picture, skip=(), step=1):
    """Every pixel of a picture drawn at the top left, except in `skip`."""
    out = []
    for y in range(0, min(picture.height, 240), step):
        for x in range(0, min(picture.width, 320), step):
            if not _inside(x, y, skip) and picture.alpha(x, y) == 255:
                out.append((x, y, picture.rgb(x, y), _tolerance(picture)))
    return out


def region(picture, sx, sy, w, h, dx, dy):
    """Region (sx, sy, w, h) of a picture drawn at (dx, dy), cut to the screen."""
    out = []
    for y in range(h):
        for x in range(w):
            px, py = dx + x, dy + y
            if 0 <= px < 320 and 0 <= py < 240 and picture.alpha(sx + x, sy + y) == 255:
                out.append((px, py, picture.rgb(sx + x, sy + y), _tolerance(picture)))
    return out


# Where the menu draws each entry's highlight, and where it takes it from.
MENU_STRIP_Y = (0, 33, 66)
MENU_PLACE_Y = (78, 111, 144)


def menu_screen(pics, entry):
    opts = pics["menu-opts.png"]
    h = 16 if entry < 2 else opts.height - 66
    place = (63, MENU_PLACE_Y[entry], opts.width, h)
    return (whole(pics["menu.png"], skip=[place])
            + region(opts, 0, MENU_STRIP_Y[entry], opts.width, h, 63, MENU_PLACE_Y[entry]))


# Sprite-sheet regions and start places of a game.
LEFT_PADDLE = (1, 1, 11, 50)
RIGHT_PADDLE = (25, 1, 11, 50)
PADDLE_X = (1, 307)
PADDLE_START_Y = 95
BALL_START = (154, 114)
WIDE_FACEOFF = (1, 127, 139, 27)
SCORES_AREA = (96, 0, 128, 24)  # both score texts, whatever their width


def ball_clip(ball_type):
    return (1 + 13 * ball_type, 114, 12, 12)


def court_screen(pics, ball_type=0, right_y=PADDLE_START_Y):
    """The first frames of a game: court, paddles and ball at their start
    places and the faceoff label of a ball waiting to be served."""
    sheet = pics["game-sprites.png"]
    bx, by = BALL_START
    label_x = 160 - WIDE_FACEOFF[2] // 2
    sprites = [(PADDLE_X[0], PADDLE_START_Y, 11, 50), (PADDLE_X[1], right_y, 11, 50),
               (bx, by, 12, 12), (label_x, 238 - 27, WIDE_FACEOFF[2], 27), SCORES_AREA]
    cx, cy, cw, ch = ball_clip(ball_type)
    return (whole(pics["game.png"], skip=sprites)
            + region(sheet, *LEFT_PADDLE[:2], 11, 50, PADDLE_X[0], PADDLE_START_Y)
            + region(sheet, *RIGHT_PADDLE[:2], 11, 50, PADDLE_X[1], right_y)
            + region(sheet, cx, cy, cw, ch, bx, by)
            + region(sheet, *WIDE_FACEOFF, label_x, 238 - 27))


def end_screen(pics, winner):
    """The game-over screen: the tiled backdrop and both banners."""
    sheet = pics["game-sprites.png"]
    banners = [(0, 88, 320, 27), (0, 152, 320, 27)]
    out = []
    for tx in range(0, 320, 11):
        for ty in range(0, 240, 11):
            out += [p for p in region(sheet, 23, 102, 11, 11, tx, ty)
                    if not _inside(p[0], p[1], banners)]
    out += region(sheet, 49 + 14, 1, 320, 27, 0, 88)
    out += region(sheet, 49, 58 - 28 * winner, 320, 27, 0, 152)
    return out


def mismatches(shot, expected, origin=(0, 0)):
    """How many expected pixels the screenshot does not show, and the first."""
    ox, oy = origin
    wrong = 0
    first = None
    for (x, y, want, tol) in expected:
        got = shot.rgb(ox + x, oy + y)
        if got != want and (tol == 0 or max(abs(a - b) for a, b in zip(got, want)) > tol):
            wrong += 1
            if first is None:
                first = "(%d,%d) want %s got %s" % (x, y, want, got)
    return wrong, first


def shows(shot, expected, origin=(0, 0), allowed=0):
    return mismatches(shot, expected, origin)[0] <= allowed


def find_paddle_y(shot, pics, side, origin=(0, 0)):
    """The row the paddle of `side` (0 left, 1 right) stands on, or None."""
    sheet = pics["game-sprites.png"]
    clip = (LEFT_PADDLE, RIGHT_PADDLE)[side]
    for y in range(0, 240 - 50 + 1):
        if shows(shot, region(sheet, clip[0], clip[1], 11, 50, PADDLE_X[side], y), origin):
            return y
    return None


# ---------------------------------------------------------------------------
# The X server, the program, keys and screenshots.


class Xvfb:
    """An X server on a display number of its own choosing."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
             "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as r:
            while not number.endswith(b"\n"):
                c = r.read(1)
                if not c:
                    raise RuntimeError("Xvfb did not start")
                number += c
        self.name = ":" + number.decode().strip()

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.name
        return e

    def run(self, *args):
        return subprocess.run(list(args), env=self.env(), check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout.decode()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def make_folder(assets_root, leave_out=()):
    """A fresh working folder holding copies of img/ and snd/, less the files
    named (relative paths such as "img/menu.png")."""
    folder = tempfile.mkdtemp(prefix="quorvel-e2e-")
    for sub in ("img", "snd"):
        shutil.copytree(os.path.join(assets_root, sub), os.path.join(folder, sub))
    for name in leave_out:
        os.remove(os.path.join(folder, name))
    return folder


class Quorvel:
    """The program, started in `folder` on the given X server."""

    def __init__(self, binary, folder, xvfb, env_changes=None):
        self.folder = folder
        self.xvfb = xvfb
        env = dict(os.environ)
        for name in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"):
            env.pop(name, None)
        env.update({"DISPLAY": xvfb.name if xvfb else "", "SDL_VIDEODRIVER": "x11",
                    "SDL_AUDIODRIVER": "dummy"})
        for name, value in (env_changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.out_path = os.path.join(folder, "stdout.txt")
        self.err_path = os.path.join(folder, "stderr.txt")
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([binary], cwd=folder, env=env, stdout=out, stderr=err,
                                         stdin=subprocess.DEVNULL)
        self.pid = self.proc.pid
        self.origin = (0, 0)
        self.window = None

    def lines(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("utf-8", "replace").splitlines()

    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_for(self, what, timeout, step=0.05):
        """Waits until what() is true; fails with a description after timeout."""
        end = time.monotonic() + timeout
        while True:
            result = what()
            if result:
                return result
            if time.monotonic() > end:
                raise AssertionError("timed out after %.0f s waiting for %s; output so far: %r"
                                     % (timeout, getattr(what, "__doc__", None) or "it",
                                        self.lines()))
            if self.proc.poll() is not None:
                result = what()
                if result:
                    return result
                raise AssertionError("quorvel ended (status %s) while waiting for %s; "
                                     "output: %r; stderr: %r"
                                     % (self.proc.returncode, what.__doc__, self.lines(),
                                        self.stderr()[-2000:]))
            time.sleep(step)

    def wait_line_count(self, text, count, timeout):
        def seen():
            return self.lines().count(text) >= count
        seen.__doc__ = "line %r #%d" % (text, count)
        self.wait_for(seen, timeout)

    def wait_window(self, timeout=20):
        """Finds the program's window and moves the pointer onto it, so the
        keys go there."""
        def found():
            ids = subprocess.run(["xdotool", "search", "--class", "^quorvel$"],
                                 env=self.xvfb.env(), stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout.split()
            for wid in ids:
                geometry = dict(line.split("=", 1) for line in self.xvfb.run(
                    "xdotool", "getwindowgeometry", "--shell", wid).split())
                if (geometry["WIDTH"], geometry["HEIGHT"]) == ("320", "240"):
                    return (wid, int(geometry["X"]), int(geometry["Y"]))
            return None
        found.__doc__ = "the quorvel window"
        self.window, x, y = self.wait_for(found, timeout, step=0.1)
        self.origin = (x, y)
        self.xvfb.run("xdotool", "mousemove", str(x + 160), str(y + 120))

    def key(self, name, hold=0.15):
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)

    def key_down(self, name):
        self.xvfb.run("xdotool", "keydown", name)

    def key_up(self, name):
        self.xvfb.run("xdotool", "keyup", name)

    def screenshot(self, path):
        """The whole X screen, kept at `path`; returned as an Image."""
        self.xvfb.run("import", "-window", "root", "-define", "png:compression-filter=0",
                      "-define", "png:compression-level=1", "PNG24:" + path)
        return read_png(path)

    def window_picture(self, path):
        """The program's window alone, as a picture file for people to look at."""
        self.xvfb.run("import", "-window", self.window, path)

    def wait_screen(self, expected, timeout, path, allowed=0):
        """Takes screenshots into `path` until one shows `expected`."""
        def showing():
            shot = self.screenshot(path)
            return shot if shows(shot, expected, self.origin, allowed) else None
        showing.__doc__ = "the screen of " + os.path.basename(path)
        try:
            return self.wait_for(showing, timeout, step=0.1)
        except AssertionError as e:
            shot = read_png(path) if os.path.exists(path) else None
            detail = mismatches(shot, expected, self.origin) if shot else "no screenshot"
            raise AssertionError("%s; last screenshot %s: %s wrong" % (e, path, detail))

    def wait_end_screen(self, pics, timeout, path):
        """Waits for the game-over screen of either side; returns the winner
        (0 left, 1 right) and the time it was first seen."""
        ends = [end_screen(pics, 0), end_screen(pics, 1)]

        def ended():
            shot = self.screenshot(path)
            for winner, expected in enumerate(ends):
                if shows(shot, expected, self.origin):
                    return (winner, time.monotonic())
            return None
        ended.__doc__ = "the end screen"
        return self.wait_for(ended, timeout, step=0.2)

    def cpu_ticks(self):
        """User plus system time so far, in clock ticks."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime

    def cpu_share(self, seconds):
        """Share of one core the process used over the next `seconds`."""
        hz = os.sysconf("SC_CLK_TCK")
        t0, c0 = time.monotonic(), self.cpu_ticks()
        time.sleep(seconds)
        t1, c1 = time.monotonic(), self.cpu_ticks()
        return (c1 - c0) / hz / (t1 - t0)

    def wait(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("quorvel still running after %.0f s; output: %r"
                                 % (timeout, self.lines()))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
