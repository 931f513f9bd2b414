# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""What the real quorvel program should show, worked out from its own
pictures, and the program (started by tests/common/blackbox.py) waiting
until its screen shows it.

Used by the end-to-end tests (e2e_test.py) and by tools/screenshots.
Standard library only.
"""

import os
import re
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import blackbox  # noqa: E402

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
            self._cache[name] = blackbox.read_png(os.path.join(self.dir, name))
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


# ---------------------------------------------------------------------------
# The sprite sheet's regions, read from src/sprites.h, which the program
# draws from and the generator paints into.

SOURCE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
_REGION = re.compile(r"^inline constexpr SheetRegion (\w+) = \{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\};")
_NUMBER = re.compile(r"^inline constexpr int (\w+) = (\d+);")


def read_sprites(path=os.path.join(SOURCE_ROOT, "src", "sprites.h")):
    """Every region of the sheet, (x, y, w, h) by its name in sprites.h, and
    every whole number named there. A definition ("inline constexpr ...")
    written another way than these is an error, never a name left out."""
    regions, numbers = {}, {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("inline constexpr "):
                continue
            m = _REGION.match(line)
            if m:
                regions[m.group(1)] = tuple(int(v) for v in m.groups()[1:])
                continue
            m = _NUMBER.match(line)
            if m:
                numbers[m.group(1)] = int(m.group(2))
                continue
            raise RuntimeError("%s:%d: neither a region nor a whole number, as written here: %r"
                               % (path, number, line.rstrip("\n")))
    for name in ("leftPaddleClip", "rightPaddleClip", "firstBallClip", "wideFaceoffLabel",
                 "gameOverTile", "gameOverBanner", "leftWinnerBanner", "rightWinnerBanner"):
        if name not in regions:
            raise RuntimeError("%s names no region %s" % (path, name))
    if "ballStylePitch" not in numbers:
        raise RuntimeError("%s names no ballStylePitch" % path)
    return regions, numbers


SHEET, SHEET_NUMBERS = read_sprites()
PADDLES = (SHEET["leftPaddleClip"], SHEET["rightPaddleClip"])

# Where a game draws: the paddles' columns and start row, the ball's start,
# both score texts (whatever their width), and the faceoff label centred on
# x = 160 with its bottom edge on y = 238.
PADDLE_X = (1, 307)
PADDLE_START_Y = 95
BALL_START = (154, 114)
SCORES_AREA = (96, 0, 128, 24)
# The game-over banner is drawn from x = -14, so the screen shows its
# columns from the 14th on; the winner's banner lies under it from y = 152.
BANNER_CUT = 14
BANNER_Y = 88
WINNER_BANNER_Y = 152


def ball_clip(ball_type):
    x, y, w, h = SHEET["firstBallClip"]
    return (x + SHEET_NUMBERS["ballStylePitch"] * ball_type, y, w, h)


def court_screen(pics, ball_type=0, right_y=PADDLE_START_Y):
    """The first frames of a game: court, paddles and ball at their start
    places and the faceoff label of a ball waiting to be served."""
    sheet = pics["game-sprites.png"]
    bx, by = BALL_START
    cx, cy, cw, ch = ball_clip(ball_type)
    lx, ly, lw, lh = SHEET["wideFaceoffLabel"]
    label_at = (160 - lw // 2, 238 - lh)
    rows = (PADDLE_START_Y, right_y)
    places = [(PADDLE_X[side], rows[side], PADDLES[side][2], PADDLES[side][3]) for side in (0, 1)]
    out = whole(pics["game.png"],
                skip=places + [(bx, by, cw, ch), label_at + (lw, lh), SCORES_AREA])
    for side in (0, 1):
        px, py, pw, ph = PADDLES[side]
        out += region(sheet, px, py, pw, ph, PADDLE_X[side], rows[side])
    return (out + region(sheet, cx, cy, cw, ch, bx, by)
            + region(sheet, lx, ly, lw, lh, *label_at))


def end_screen(pics, winner):
    """The game-over screen: the tiled backdrop and both banners."""
    sheet = pics["game-sprites.png"]
    tx, ty, tw, th = SHEET["gameOverTile"]
    bx, by, _, bh = SHEET["gameOverBanner"]
    wx, wy, _, wh = SHEET[("leftWinnerBanner", "rightWinnerBanner")[winner]]
    banners = [(0, BANNER_Y, 320, bh), (0, WINNER_BANNER_Y, 320, wh)]
    out = []
    for x in range(0, 320, tw):
        for y in range(0, 240, th):
            out += [p for p in region(sheet, tx, ty, tw, th, x, y)
                    if not _inside(p[0], p[1], banners)]
    out += region(sheet, bx + BANNER_CUT, by, 320, bh, 0, BANNER_Y)
    out += region(sheet, wx, wy, 320, wh, 0, WINNER_BANNER_Y)
    return out


def mismatches(shot, expected, origin=(0, 0), enough=None):
    """How many expected pixels the screenshot does not show, and the first;
    the count stops at `enough` (None: counts them all)."""
    ox, oy = origin
    wrong = 0
    first = None
    for (x, y, want, tol) in expected:
        got = shot.rgb(ox + x, oy + y)
        if got != want and (tol == 0 or max(abs(a - b) for a, b in zip(got, want)) > tol):
            wrong += 1
            if first is None:
                first = "(%d,%d) want %s got %s" % (x, y, want, got)
            if wrong == enough:
                break
    return wrong, first


def scaled_mismatches(shot, expected, scale, enough=None):
    """As mismatches, for a window picture `shot` that should be the screen
    enlarged `scale` times: each expected pixel a scale-by-scale block of
    its exact colour (within its tolerance), so that sampling the window down
    gives the 1x picture pixel for pixel and no block is blurred."""
    if (shot.width, shot.height) != (320 * scale, 240 * scale):
        return len(expected), "the picture is %dx%d, not %dx%d" % (
            shot.width, shot.height, 320 * scale, 240 * scale)
    wrong = 0
    first = None
    for (x, y, want, tol) in expected:
        for j in range(scale):
            row = shot.rows[y * scale + j]
            for i in range(scale):
                k = (x * scale + i) * shot.channels
                got = tuple(row[k:k + 3])
                if got != want and (tol == 0 or max(abs(a - b) for a, b in zip(got, want)) > tol):
                    wrong += 1
                    if first is None:
                        first = "(%d,%d) of the block of (%d,%d) want %s got %s" % (
                            x * scale + i, y * scale + j, x, y, want, got)
                    break
            else:
                continue
            break
        if wrong == enough:
            break
    return wrong, first


def shows(shot, expected, origin=(0, 0), allowed=0):
    return mismatches(shot, expected, origin, enough=allowed + 1)[0] <= allowed


def find_paddle_y(shot, pics, side, origin=(0, 0)):
    """The row the paddle of `side` (0 left, 1 right) stands on, or None."""
    sheet = pics["game-sprites.png"]
    px, py, pw, ph = PADDLES[side]
    for y in range(0, 240 - ph + 1):
        if shows(shot, region(sheet, px, py, pw, ph, PADDLE_X[side], y), origin):
            return y
    return None


# ---------------------------------------------------------------------------
# The program, waiting for screens.


class Quorvel(blackbox.Program):
    """quorvel, started by the black-box launcher, that can wait for a screen."""

    def wait_screen(self, expected, timeout, path, allowed=0, hold=None):
        """Takes screenshots into `path` until one shows `expected`, with the
        key `hold` held down meanwhile (if given)."""
        def showing():
            shot = self.screenshot(path)
            return shot if shows(shot, expected, self.origin, allowed) else None
        showing.__doc__ = "the screen of " + os.path.basename(path)
        try:
            return self.holding(hold, showing, timeout, step=0.1)
        except AssertionError as e:
            shot = blackbox.read_png(path) if os.path.exists(path) else None
            detail = mismatches(shot, expected, self.origin) if shot else "no screenshot"
            raise AssertionError("%s; last screenshot %s: %s wrong" % (e, path, detail))

    def wait_scaled_screen(self, expected, scale, timeout, path):
        """Takes pictures of the window (found by wait_window) into `path`
        until one is `expected` enlarged `scale` times, block for block."""
        def showing():
            shot = self.window_screenshot(path)
            return shot if scaled_mismatches(shot, expected, scale, enough=1)[0] == 0 else None
        showing.__doc__ = "the screen of %s, %d times as large" % (os.path.basename(path), scale)
        try:
            return self.wait_for(showing, timeout, step=0.2)
        except AssertionError as e:
            shot = blackbox.read_png(path) if os.path.exists(path) else None
            detail = scaled_mismatches(shot, expected, scale) if shot else "no picture"
            raise AssertionError("%s; last picture %s: %s wrong" % (e, path, detail))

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
        # It stays 5 s: a look every half second is plenty.
        return self.wait_for(ended, timeout, step=0.5)
