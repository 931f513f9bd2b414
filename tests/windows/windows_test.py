#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The Windows program (tools/windows) under Debian's wine, in an X server of
its own: the same checks as the end-to-end tests make of the desktop
program (tests/e2e), with the same launcher (tests/common/blackbox.py) and
the same expected screens, lines and statuses, and what only Windows has:
its log file, its sound fallback, its scale and its working folder.

    windows_test.py CASE       runs one case (CTest runs each as a test of its own)
    windows_test.py --list     names every case

Taken from the environment (CTest sets them), besides those of e2e_test.py:
    QUORVEL_WINDOWS_DIR    the unpacked zip: quorvel.exe, img/, snd/
    QUORVEL_VERSION        the program's version
    QUORVEL_WINDOWS_SESSION  the recorded session built for Windows
                           (tests/windows/mingw/session_tests.exe)
    QUORVEL_WINDOWS_PROBE  the probe of whether a window answers
                           (tests/windows/mingw/window_probe.exe)
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import e2e_test  # noqa: E402
from e2e_test import (EXITING, EXITING_MENU, MIXER_LINE, SHOWING, SHUT_DOWN,  # noqa: E402
                      expect_equal, pics)
import quorvel_e2e as e2e  # noqa: E402
import blackbox  # noqa: E402
import case_script  # noqa: E402  (found through quorvel_e2e's path)

WINDOWS_DIR = os.environ.get("QUORVEL_WINDOWS_DIR", "")
VERSION = os.environ.get("QUORVEL_VERSION", "?")
SHOTS = os.environ.get("QUORVEL_SHOTS", "windows-shots")
NO_SOUND = "No sound device: playing without sound."
PRESS_S = 4  # a menu key held this long has been seen, on a busy machine
SESSION_S = 120  # the recorded session under wine ends within this
# The end screen's hold is 5 s: the probe asks through 3 s of it, each
# message to be answered within ANSWER_MS (Windows waits 5 s).
PROBE_S = 3
ANSWER_MS = 1000
QUIT_LINES = [MIXER_LINE, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING]

_wine = None


def wine():
    global _wine
    if _wine is None:
        _wine = blackbox.Wine()
    return _wine


def windows_path(path):
    """A Unix path as the program sees it under wine (drive Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Case(e2e_test.Case):
    """One run of quorvel.exe: a fresh folder holding it with copies of the
    zip's img/ and snd/ (less `leave_out`), an X server of `size`, and the
    working folder `cwd` (default the program's folder)."""

    def __init__(self, name, leave_out=(), env_changes=None, size="640x480", cwd=None):
        self.name = name
        self.shots = os.path.join(SHOTS, name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.folder = blackbox.make_folder(WINDOWS_DIR, leave_out)
        self.exe = os.path.join(self.folder, "quorvel.exe")
        shutil.copy(os.path.join(WINDOWS_DIR, "quorvel.exe"), self.exe)
        self.xvfb = blackbox.Xvfb(size)
        self.q = e2e.Quorvel(self.exe, self.folder, self.xvfb, env_changes, wine=wine(),
                             cwd=cwd)

    def menu(self, entry, label, timeout=20, hold=None):
        """As on the desktop; a held key that the menu has not acted on
        within PRESS_S is let go and pressed again, up to `timeout`: a key
        that went down before the menu's first pass is latched until let go
        (its Quirk), and the screen may show the menu a frame before that
        pass under wine."""
        if hold is None:
            return super().menu(entry, label, timeout)
        end = time.monotonic() + timeout
        while True:
            try:
                return super().menu(entry, label, min(PRESS_S, max(end - time.monotonic(), 1)),
                                    hold)
            except AssertionError:
                if time.monotonic() >= end or self.q.proc.poll() is not None:
                    raise
                print("%s: %s pressed again" % (label, hold))

    def close(self):
        super().close()
        wine().stop()

    def log(self):
        """The program's log file, as its lines."""
        path = os.path.join(wine().user_folder("LocalAppData"), "Quorvel", "quorvel.log")
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace").splitlines()


def run(name, body, **kw):
    case_script.run(Case(name, **kw), body)


# ---------------------------------------------------------------------------
# The cases.

def menu_matches_desktop(c):
    """The first menu: its opaque pixels exactly the pictures', every pixel
    the desktop's screenshot within SDL's rounding of a blend (SDL2 rounds
    the highlight's translucent edge one step off SDL 1.2); its lines reach
    the test while the program runs (flushed at once), and the log file
    holds every line of standard output and error."""
    c.first_menu()
    desktop = blackbox.read_png(os.path.join(e2e_test.SOURCE, "docs", "screenshots", "menu.png"))
    expected = [(x, y, desktop.rgb(x, y), 1) for y in range(240) for x in range(320)]
    c.q.wait_screen(expected, 20, c.shot("menu-desktop"))
    c.q.wait_line_count(SHOWING, 1, 20)
    expect_equal(c.q.proc.poll(), None, "the program's end, while its lines were read")
    expect_equal(c.q.lines(), [MIXER_LINE, SHOWING], "standard output in the menu")
    c.quit_from_menu()
    c.finish(0, QUIT_LINES)
    log = c.log()
    for line in c.q.lines() + c.q.stderr().splitlines():
        if line not in log:
            raise AssertionError("the log lacks %r: it holds %r" % (line, log))
    expect_equal([line for line in log if line in QUIT_LINES], QUIT_LINES,
                 "standard output's lines in the log")


def keys(c):
    """Down and Up in the menu, Return into a game, Up moves the left paddle,
    Escape back to the menu, then quit: status 0 and the desktop's lines."""
    c.first_menu()
    c.menu(1, "menu-down", timeout=10, hold="Down")
    c.menu(0, "menu-up", timeout=10, hold="Up")
    e2e_test.start_game(c, "game")

    def moved():
        shot = c.q.screenshot(c.shot("paddle-up"))
        row = e2e.find_paddle_y(shot, pics, 0, c.q.origin)
        return row if row is not None and row < e2e.PADDLE_START_Y else None
    moved.__doc__ = "the left paddle to move up"
    row = c.q.holding("Up", moved, 10)
    print("left paddle: %d, after Up %d" % (e2e.PADDLE_START_Y, row))
    c.leave_game()
    c.menu(0, "menu-again")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def whole_game(c):
    """A game left alone reaches the end screen, which shows in the frames
    taken during its hold, then the menu again. Through the hold the window
    answers the system (a message sent to it is handled within
    ANSWER_MS), so Windows never calls it "Not Responding"."""
    probe = os.environ.get("QUORVEL_WINDOWS_PROBE", "")
    if not os.path.exists(probe):
        raise AssertionError("QUORVEL_WINDOWS_PROBE names no program: %r" % probe)
    c.first_menu()
    e2e_test.start_game(c, "game-start")
    winner, seen = c.q.wait_end_screen(pics, e2e_test.GAME_BOUND_S, c.shot("end-screen"))
    asking = subprocess.Popen(
        wine().argv(probe, ["Quorvel", str(PROBE_S), "100", str(ANSWER_MS)]),
        env=wine().env(blackbox.program_env(c.xvfb)), stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    expected = e2e.end_screen(pics, winner)
    # Frames taken through the hold, until the menu is back: each shows the
    # end screen or, at the hold's end, the menu.
    frames = shown = 0
    menu = e2e.menu_screen(pics, 0)
    while True:
        shot = c.q.screenshot(c.shot("hold-%02d" % frames))
        frames += 1
        if e2e.shows(shot, expected, c.q.origin):
            shown += 1
        elif e2e.shows(shot, menu, c.q.origin):
            break
        else:
            raise AssertionError("frame %d of the hold shows neither the end screen nor the "
                                 "menu: %s" % (frames, e2e.mismatches(shot, expected, c.q.origin)))
        if time.monotonic() - seen > 30:
            raise AssertionError("the end screen stayed more than 30 s")
    print("the %s side won; %d frames of the hold showed the end screen, %.1f s"
          % (("left", "right")[winner], shown, time.monotonic() - seen))
    if shown < 3:
        raise AssertionError("only %d frames of the hold showed the end screen" % shown)
    answers = asking.communicate(timeout=PROBE_S + 60)[0].decode("utf-8", "replace").strip()
    print("the window during the hold: " + answers)
    words = answers.split()
    if len(words) != 6 or words[0] != "asked" or int(words[1]) < 5 or words[1] != words[3]:
        raise AssertionError("the window did not answer every message during the hold: "
                             + answers)
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def missing_asset(c):
    """The court's picture missing: the game fails as on Linux, with its
    lines and status."""
    case = e2e_test.failures(False, says=lambda *a, **k: "", no_font=lambda: "")[
        "game-court-missing"]
    c.first_menu()
    c.q.wait_end(20, hold="Return")
    c.finish(case["status"], case["lines"])


def other_working_folder(c):
    """Started from an empty folder elsewhere, the program finds its data
    beside itself."""
    expect_equal(os.listdir(c.cwd), [], "the working folder")
    c.first_menu()
    c.quit_from_menu()
    c.finish(0, QUIT_LINES)


def no_sound_device(c):
    """With wine's audio drivers off no device opens: the game plays
    without sound, says so on standard error, and quits as always."""
    c.first_menu()
    e2e_test.start_game(c, "game")
    c.leave_game()
    c.menu(0, "menu-again")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])
    expect_equal([line for line in c.q.stderr().splitlines() if line], [NO_SOUND],
                 "standard error")


# Sound through SDL's disk audio driver: 16-bit stereo at 44100 Hz, in
# blocks of AUDIO_BLOCK frames. A block with sound on one side and silence on
# the other is a sound placed on that side; one with the same samples on both
# sides, a sound in the centre.
AUDIO_BLOCK = 256
AUDIO_HEARD = 1000  # a sample this far from silence is a sound
FOLLOW_SLACK = 8    # rows the paddle's middle may be off the ball's
AUDIO_FILE = os.path.join(tempfile.gettempdir(), "quorvel-windows-audio-%d.raw" % os.getpid())


def audio_blocks(path, start=0):
    """The blocks written from frame `start` on: (left only, right only,
    centred) for each."""
    with open(path, "rb") as f:
        f.seek(4 * start)
        data = f.read()
    out = []
    for at in range(0, len(data) // (4 * AUDIO_BLOCK) * 4 * AUDIO_BLOCK, 4 * AUDIO_BLOCK):
        frames = struct.unpack("<%dh" % (2 * AUDIO_BLOCK), data[at:at + 4 * AUDIO_BLOCK])
        left, right = frames[0::2], frames[1::2]
        loud_l = max(abs(v) for v in left) > AUDIO_HEARD
        loud_r = max(abs(v) for v in right) > AUDIO_HEARD
        out.append((loud_l and not any(right), loud_r and not any(left),
                    loud_l and left == right))
    return out


def ball_finder():
    """A function of a screenshot and the window's origin that gives the row
    of the ball (style 0) between the paddles, or None: it looks for a
    colour of the ball that the court has not."""
    sheet = pics["game-sprites.png"]
    court = pics["game.png"]
    court_colours = {court.rgb(x, y) for y in range(court.height) for x in range(court.width)}
    bx, by, bw, bh = e2e.ball_clip(0)
    marks = [(x, y) for y in range(bh) for x in range(bw)
             if sheet.alpha(bx + x, by + y) == 255 and sheet.rgb(bx + x, by + y) not in court_colours]
    if not marks:
        raise AssertionError("the ball has no colour the court has not")
    mx, my = marks[len(marks) // 2]
    mark = sheet.rgb(bx + mx, by + my)

    def find(shot, origin):
        ox, oy = origin
        for y in range(e2e.SCORES_AREA[3], 240, 2):
            for x in range(e2e.PADDLE_X[0] + 12, e2e.PADDLE_X[1] - 1, 2):
                if shot.rgb(ox + x, oy + y) == mark:
                    return y - my + bh // 2
        return None
    return find


def audio_left_right(c):
    """The menu's move sound in the centre; in a game a left paddle's hit
    on the left only and a right paddle's on the right only. The left paddle
    follows the ball, held up or down by the test from what the screen
    shows; when the computer wins all the same, another game starts."""
    c.first_menu()
    c.menu(1, "menu-down", timeout=10, hold="Down")
    c.q.wait_for(lambda: any(b[2] for b in audio_blocks(AUDIO_FILE)), 20)
    moved = os.path.getsize(AUDIO_FILE) // 4
    if any(b[0] or b[1] for b in audio_blocks(AUDIO_FILE)):
        raise AssertionError("the menu's move sound was placed on one side")
    c.menu(0, "menu-up", timeout=10, hold="Up")
    games = 0
    end = time.monotonic() + e2e_test.GAME_BOUND_S

    def heard():
        blocks = audio_blocks(AUDIO_FILE, moved)
        return any(b[0] for b in blocks) and any(b[1] for b in blocks)
    heard.__doc__ = "a hit on the left only and one on the right only"
    find_ball = ball_finder()
    held = None
    path = c.shot("following")
    while not heard():
        if time.monotonic() > end:
            raise AssertionError("no hit on each side alone within %d s of %d games"
                                 % (e2e_test.GAME_BOUND_S, games))
        if c.q.lines().count(SHOWING) > c.q.lines().count(EXITING_MENU):
            if held:
                c.q.key_up(held)
                held = None
            c.q.wait_line_count(EXITING_MENU, games + 1, 20, hold="Return")
            games += 1
            continue
        shot = c.q.screenshot(path)
        ball = find_ball(shot, c.q.origin)
        top = e2e.find_paddle_y(shot, pics, 0, c.q.origin)
        want = None
        if ball is not None and top is not None:
            middle = top + e2e.PADDLES[0][3] // 2
            want = "Up" if ball < middle - FOLLOW_SLACK else (
                "Down" if ball > middle + FOLLOW_SLACK else None)
        if want != held:
            if held:
                c.q.key_up(held)
            if want:
                c.q.key_down(want)
            held = want
    if held:
        c.q.key_up(held)
    print("both sides heard in game %d" % games)
    c.q.stop()


def scaled(c, scale):
    """The window is the menu enlarged `scale` times, every game pixel a
    square of scale x scale screen pixels of the desktop's colour."""
    c.q.wait_window(width=320 * scale, height=240 * scale)
    c.q.wait_line_count(SHOWING, 1, 20)
    desktop = blackbox.read_png(os.path.join(e2e_test.SOURCE, "docs", "screenshots", "menu.png"))
    expected = [(x * scale + dx, y * scale + dy, desktop.rgb(x, y), 1)
                for y in range(0, 240, 3) for x in range(0, 320, 3)
                for dy in (0, scale - 1) for dx in (0, scale - 1)]

    def crisp():
        shot = c.q.screenshot(c.shot("menu-x%d" % scale))
        return e2e.mismatches(shot, expected, c.q.origin, enough=1)[0] == 0
    crisp.__doc__ = "the menu scaled %d times" % scale
    c.q.wait_for(crisp, 20)
    c.q.stop()


def scale_fits_screen(c):
    """On a 1600x1200 screen the largest whole scale with the window's frame
    is 4: 1280x960."""
    scaled(c, 4)


def scale_asked(c):
    """QUORVEL_SCALE=2 wins over the 4 that would fit."""
    scaled(c, 2)


def program_file(c):
    """quorvel.exe is a windowed program (no console), needs only Windows'
    own DLLs, and carries its manifest (aware of each display's DPI), its
    version and its icon."""
    objdump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", c.exe], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
    subsystem = [line.split(None, 1)[1] for line in objdump.splitlines()
                 if line.startswith("Subsystem")]
    expect_equal(subsystem, ["00000002\t(Windows GUI)"], "the subsystem")
    dlls = sorted(line.split(":", 1)[1].strip().lower() for line in objdump.splitlines()
                  if "DLL Name:" in line)
    expect_equal(dlls, sorted(WINDOWS_DLLS), "the DLLs it imports")
    with open(c.exe, "rb") as f:
        data = f.read()
    for text in (b"<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                 b"true/pm</dpiAware>", b">PerMonitorV2, PerMonitor</dpiAwareness>"):
        if text not in data:
            raise AssertionError("the manifest lacks %r" % text)
    for name, value in (("ProductName", "Quorvel"), ("FileVersion", VERSION),
                        ("OriginalFilename", "quorvel.exe")):
        if (name + "\0" * 1).encode("utf-16-le") not in data or \
                value.encode("utf-16-le") not in data:
            raise AssertionError("the version resource lacks %s %s" % (name, value))
    icon = open(os.path.join(e2e_test.SOURCE, "icons", "hicolor", "48x48", "apps",
                             "quorvel.png"), "rb").read()
    if icon not in data:
        raise AssertionError("the 48x48 icon is not in the program")


# Windows' own DLLs, every one the program may import.
WINDOWS_DLLS = ["advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
                "ole32.dll", "oleaut32.dll", "shell32.dll", "user32.dll",
                "version.dll", "winmm.dll"]


def player_driver_fails(c):
    """A sound driver the player named that opens no device is a failure,
    as the Linux launcher has it: the start-up's lines and status 1, no
    fallback."""
    status = c.q.wait_end(20)
    lines = c.q.lines()
    expect_equal(status, 1, "exit status")
    expect_equal((lines[:1], [line.split(": ", 1)[0] for line in lines[1:2]], lines[2:]),
                 ([MIXER_LINE], ["Mix_OpenAudio error"],
                  ["Error during sound init.", e2e_test.START_FAILED]), "standard output")
    if NO_SOUND in c.q.stderr():
        raise AssertionError("it fell back to no sound: %r" % c.q.stderr())


def session_trace():
    """The recorded session, built by mingw-w64 with the harness's clock,
    keys and doubles (tests/windows/mingw), run under wine: its trace is
    the committed one, flip for flip. A console program, without a display
    (the harness's video driver is SDL's dummy one)."""
    session = os.environ.get("QUORVEL_WINDOWS_SESSION", "")
    if not os.path.exists(session):
        raise AssertionError("QUORVEL_WINDOWS_SESSION names no program: %r" % session)
    env = wine().env(blackbox.program_env(None, {"SDL_VIDEODRIVER": None,
                                                 "SDL_AUDIODRIVER": None}))
    folder = tempfile.mkdtemp(prefix="quorvel-windows-session-")
    try:
        proc = subprocess.run(wine().argv(session, ["--gtest_filter=Session.*"]), env=env,
                              cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=SESSION_S)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        wine().stop()
    out = proc.stdout.decode("utf-8", "replace")
    print(out[-3000:])
    expect_equal(proc.returncode, 0, "the session's exit status")
    if "[  PASSED  ] 1 test." not in out:
        raise AssertionError("the session did not pass its one test")


# ---------------------------------------------------------------------------
# The table.

def _elsewhere():
    return tempfile.mkdtemp(prefix="quorvel-windows-cwd-")


CASES = {
    "menu-matches-desktop": (menu_matches_desktop, {}),
    "keys": (keys, {}),
    "whole-game": (whole_game, {}),
    "missing-asset": (missing_asset, {"leave_out": ["img/game.png"]}),
    "other-working-folder": (other_working_folder, {"cwd": _elsewhere}),
    # Wine's sound drivers for PulseAudio and ALSA not loaded: no device.
    "audio-left-right": (audio_left_right,
                         {"env_changes": {"SDL_AUDIODRIVER": "disk",
                                          "SDL_DISKAUDIOFILE": windows_path(AUDIO_FILE)}}),
    "scale-fits-screen": (scale_fits_screen, {"size": "1600x1200"}),
    "scale-asked": (scale_asked, {"size": "1600x1200", "env_changes": {"QUORVEL_SCALE": "2"}}),
    "program-file": (program_file, {}),
    "no-sound-device": (no_sound_device,
                        {"env_changes": {"SDL_AUDIODRIVER": None,
                                         "WINEDLLOVERRIDES": "winepulse.drv,winealsa.drv=d"}}),
    # No program of the zip's: the session is a program of its own.
    "session-trace": (session_trace, None),
    "player-driver-fails": (player_driver_fails,
                            {"env_changes": {"SDL_AUDIODRIVER": "winmm",
                                             "WINEDLLOVERRIDES": "winepulse.drv,winealsa.drv=d"}}),
}


def run_one(name):
    body, kw = CASES[name]
    if kw is None:
        body()
        return
    kw = {k: (v() if callable(v) else v) for k, v in kw.items()}
    cwd = kw.get("cwd")

    def with_cwd(c):
        c.cwd = cwd
        body(c)
    try:
        run(name, with_cwd, **kw)
    finally:
        if cwd:
            shutil.rmtree(cwd, ignore_errors=True)
        if os.path.exists(AUDIO_FILE):
            os.remove(AUDIO_FILE)


def main(argv):
    return case_script.main(argv, __doc__, CASES, run_one)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
