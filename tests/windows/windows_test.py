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

import errno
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
import layer_compare  # noqa: E402  (the same)
import notices_check  # noqa: E402  (the same)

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


def tests_program(variable):
    """The program of the tests' own that the environment's `variable` names
    (tools/windows builds it); a failure if there is none."""
    path = os.environ.get(variable, "")
    if not os.path.exists(path):
        raise AssertionError("%s names no program: %r" % (variable, path))
    return path


def run_console(program, args=(), env=None, stderr=subprocess.STDOUT, **kw):
    """A console program run under wine to its end, without a display (by
    default), its standard error with its output; wine is stopped after."""
    try:
        return subprocess.run(wine().argv(program, args),
                              env=env or wine().env(blackbox.program_env(None)),
                              stdout=subprocess.PIPE, stderr=stderr, stdin=subprocess.DEVNULL,
                              timeout=SESSION_S, **kw)
    finally:
        wine().stop()


class Case(e2e_test.Case):
    """One run of quorvel.exe: a fresh folder holding it with copies of the
    zip's img/ and snd/ (less `leave_out`), an X server of `size`, and the
    working folder `cwd` (default the program's folder)."""

    def __init__(self, name, leave_out=(), env_changes=None, size="640x480", cwd=None,
                 start=False):
        self.name = name
        self.shots = os.path.join(SHOTS, name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.folder = blackbox.make_folder(WINDOWS_DIR, leave_out)
        self.exe = os.path.join(self.folder, "quorvel.exe")
        shutil.copy(os.path.join(WINDOWS_DIR, "quorvel.exe"), self.exe)
        self.xvfb = blackbox.Xvfb(size)
        self.env_changes = env_changes
        # Every log of an earlier case goes: each run writes its own afresh.
        logs = os.path.join(wine().user_folder("LocalAppData"), "Quorvel")
        for old in os.listdir(logs) if os.path.isdir(logs) else ():
            if old.endswith(".log"):
                os.remove(os.path.join(logs, old))
        if start is True:
            # As Explorer starts it: through the shell, with no standard
            # handles (wine's start, which waits for its end and gives its
            # status).
            self.q = e2e.Quorvel("start", self.folder, self.xvfb, env_changes, wine=wine(),
                                 cwd=cwd, args=["/wait", "/unix", self.exe])
            self.q.window_class = "^quorvel\\.exe$"
        elif start:
            # A shortcut (shortcut, target): started as Explorer starts it,
            # waited on until its target ends (shortcut_start.py).
            self.q = e2e.Quorvel(sys.executable, self.folder, self.xvfb,
                                 dict(env_changes or {}, SDL_VIDEODRIVER="windows",
                                      WINEPREFIX=wine().prefix, WINEDEBUG="-all"),
                                 args=[os.path.join(HERE, "shortcut_start.py"), wine().wine]
                                 + list(start))
            self.q.window_class = "^quorvel\\.exe$"
        else:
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

    def log(self, name="quorvel.log"):
        """A log file of the program's, as its lines."""
        path = os.path.join(wine().user_folder("LocalAppData"), "Quorvel", name)
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace").splitlines()

    def box(self, timeout=30):
        """The message box titled "Quorvel" that the program shows, read
        and then closed with its OK button: the texts it shows."""
        probe = tests_program("QUORVEL_WINDOWS_BOX")
        proc = subprocess.run(wine().argv(probe, ["Quorvel", str(timeout)]),
                              env=wine().env(blackbox.program_env(self.xvfb)),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=timeout + 60)
        out = proc.stdout.decode("utf-8", "replace").replace("\r", "")
        if proc.returncode != 0:
            raise AssertionError("no message box: %s; the program's output: %r"
                                 % (out.strip(), self.q.lines()))
        return out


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


# Tab cycles the ball style at every pass of the menu while it is held, so
# a game started with it held shows any of the four; a game shows the first
# style by chance once in four, and this many in a row once in 4 ** 8.
TAB_TRIES = 8


def two_player_keys(c):
    """The keys the first case does not press: Down to the two-player entry,
    Left Ctrl into the game with Tab held until the court shows, Down moves
    the left paddle, Left Alt and Space the right one, Escape back to the
    menu; again until a game shows a ball style other than the first, which
    only Tab changes; then quit."""
    courts = [e2e.court_screen(pics, style) for style in range(4)]
    c.first_menu()
    styles = []
    games = 0
    while not styles or styles[-1] == 0:
        if len(styles) == TAB_TRIES:
            raise AssertionError("%d games started with Tab held all showed the first ball"
                                 " style: Tab changes nothing" % len(styles))
        c.menu(1, "menu-two-players-%d" % games, timeout=10, hold="Down")
        path = c.shot("game-%d" % games)

        def court():
            shot = c.q.screenshot(path)
            for style, expected in enumerate(courts):
                if e2e.shows(shot, expected, c.q.origin):
                    return (style,)
            return None
        court.__doc__ = "a game's first frames, in any ball style"
        c.q.key_down("Tab")
        try:
            styles.append(c.q.holding("Control_L", court, 20)[0])
        finally:
            c.q.key_up("Tab")
        games += 1
        if games == 1:
            two_player_paddles(c)
        c.leave_game()
        c.menu(0, "menu-again-%d" % games)
    print("ball styles of the games started with Tab held: %r" % styles)
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE] + [SHOWING, EXITING_MENU] * (games + 1) + [SHUT_DOWN, EXITING])


def two_player_paddles(c):
    """In a two-player game: Down moves the left paddle down, Left Alt the
    right one down and Space back up, each paddle alone."""
    def paddle(side, label, moved):
        path = c.shot(label)

        def found():
            shot = c.q.screenshot(path)
            row = e2e.find_paddle_y(shot, pics, side, c.q.origin)
            return (row, shot) if row is not None and moved(row) else None
        found.__doc__ = "the %s paddle to move (%s)" % (("left", "right")[side], label)
        return found

    def settled(side, label):
        """The paddle's row once two screenshots in a row show it on the same
        one: where it stopped after its key was let go."""
        seen = []

        def still():
            seen.append(e2e.find_paddle_y(c.q.screenshot(c.shot(label)), pics, side,
                                          c.q.origin))
            return seen[-1] if len(seen) > 1 and seen[-1] is not None and \
                seen[-1] == seen[-2] else None
        still.__doc__ = "the %s paddle to stand still (%s)" % (("left", "right")[side], label)
        return c.q.wait_for(still, 10, step=0.1)

    start = e2e.PADDLE_START_Y
    _, shot = c.q.holding("Down", paddle(0, "after-down", lambda row: row > start), 10)
    expect_equal(e2e.find_paddle_y(shot, pics, 1, c.q.origin), start, "the right paddle after Down")
    left = settled(0, "down-let-go")
    _, shot = c.q.holding("Alt_L", paddle(1, "after-left-alt", lambda row: row > start), 10)
    expect_equal(e2e.find_paddle_y(shot, pics, 0, c.q.origin), left,
                 "the left paddle after Left Alt")
    down = settled(1, "left-alt-let-go")
    up, _ = c.q.holding("space", paddle(1, "after-space", lambda row: row < down), 10)
    print("left paddle after Down: %d; right paddle after Left Alt %d, after Space %d"
          % (left, down, up))


def whole_game(c):
    """A game left alone reaches the end screen, which shows in the frames
    taken during its hold, then the menu again. Through the hold the window
    answers the system (a message sent to it is handled within
    ANSWER_MS), so Windows never calls it "Not Responding"."""
    probe = tests_program("QUORVEL_WINDOWS_PROBE")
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


UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"
INSTALL_S = 60  # a silent install or uninstall under wine ends within this


def installed():
    """Where the installer puts the game, the Start menu's shortcut, and
    the uninstall entry's values (None when there is none)."""
    local = wine().user_folder("LocalAppData")
    folder = os.path.join(local, "Programs", "Quorvel")
    shortcut = os.path.join(os.path.dirname(local), "Roaming", "Microsoft", "Windows",
                            "Start Menu", "Programs", "Quorvel.lnk")
    query = subprocess.run(wine().argv("reg", ["query", UNINSTALL_KEY]), env=wine().env(),
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=INSTALL_S)
    entry = None
    if query.returncode == 0:
        entry = {}
        for line in query.stdout.decode("utf-8", "replace").splitlines():
            words = line.strip().split(None, 2)
            if len(words) == 3 and words[1].startswith("REG_"):
                entry[words[0]] = words[2]
    return folder, shortcut, entry


def files_below(folder):
    """Every file below `folder`, by its path there, with its bytes."""
    out = {}
    for top, dirs, files in os.walk(folder):
        for f in files:
            with open(os.path.join(top, f), "rb") as data:
                out[os.path.relpath(os.path.join(top, f), folder)] = data.read()
    return out


def installer():
    """The installer beside the zip, as a player runs it: silently (/S), for
    the user alone. It puts the zip's files in %LOCALAPPDATA%\\Programs\\Quorvel
    with an uninstaller, a Start-menu entry, and an Apps & features entry
    with the icon, version and publisher; started through the shortcut the
    game shows its menu, quits, and its log holds its lines; the silent
    uninstall leaves nothing of it behind but the player's log."""
    setup = os.path.join(os.path.dirname(WINDOWS_DIR), "quorvel-%s-win64-setup.exe" % VERSION)
    if not os.path.exists(setup):
        raise AssertionError("no installer beside the zip's folder: %s" % setup)
    folder, shortcut, entry = installed()
    # What an earlier run left in the prefix goes first.
    uninstall_by_hand(folder, shortcut)
    try:
        proc = subprocess.run(wine().argv(setup, ["/S"]), env=wine().env(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=INSTALL_S)
        expect_equal(proc.returncode, 0, "the installer's exit status")
        folder, shortcut, entry = installed()
        got = files_below(folder)
        want = files_below(WINDOWS_DIR)
        expect_equal(sorted(got), sorted(list(want) + ["uninstall.exe"]), "the files installed")
        for name, data in want.items():
            if got[name] != data:
                raise AssertionError("%s installed is not the zip's" % name)
        if not os.path.exists(shortcut):
            raise AssertionError("no Start-menu entry: %s" % shortcut)
        at = "C:\\users\\%s\\AppData\\Local\\Programs\\Quorvel" % user()
        expect_equal({k: entry.get(k) for k in ("DisplayName", "DisplayVersion", "Publisher",
                                                 "DisplayIcon", "UninstallString")},
                     {"DisplayName": "Quorvel", "DisplayVersion": VERSION,
                      "Publisher": "The Quorvel developers",
                      "DisplayIcon": at + "\\quorvel.exe,0",
                      "UninstallString": '"%s\\uninstall.exe"' % at}, "the uninstall entry")
        # Wine as the installer left it has no display: the game starts
        # with a wine of its own, on its X server.
        wine().stop()
        run("installer-shortcut", installed_game, start=(shortcut, at + "\\quorvel.exe"))
        proc = subprocess.run(wine().argv(os.path.join(folder, "uninstall.exe"), ["/S"]),
                              env=wine().env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=INSTALL_S)
        expect_equal(proc.returncode, 0, "the uninstaller's exit status")
        # The uninstaller runs on from a copy of itself, and ends later.
        end = time.monotonic() + INSTALL_S
        while True:
            left = [what for what in (folder, shortcut) if os.path.exists(what)]
            entry = installed()[2]
            if not left and entry is None:
                break
            if time.monotonic() > end:
                raise AssertionError("%d s after the uninstall these remain: %r, entry %r"
                                     % (INSTALL_S, left, entry))
            time.sleep(0.2)
        expect_equal(os.listdir(os.path.dirname(folder)), [], "the programs' folder")
        log = os.path.join(wine().user_folder("LocalAppData"), "Quorvel", "quorvel.log")
        if not os.path.exists(log):
            raise AssertionError("the uninstall took the player's log")
    finally:
        uninstall_by_hand(folder, shortcut)
        wine().stop()


def uninstall_by_hand(folder, shortcut):
    """The installed game's folder, shortcut and uninstall entry removed."""
    shutil.rmtree(folder, ignore_errors=True)
    if os.path.exists(shortcut):
        os.remove(shortcut)
    subprocess.run(wine().argv("reg", ["delete", UNINSTALL_KEY, "/f"]), env=wine().env(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, timeout=INSTALL_S)


def notices():
    """The zip's licences.html holds a notice exactly for what the program
    links, as the linker's map tells it (quorvel.map): each library's, and
    each notice of code inside SDL2 whose object is linked
    (tests/common/notices_check.py)."""
    link_map = os.environ.get("QUORVEL_WINDOWS_MAP", "")
    if not os.path.exists(link_map):
        raise AssertionError("QUORVEL_WINDOWS_MAP names no file: %r" % link_map)
    notices_check.check(os.path.join(WINDOWS_DIR, "licences.html"), link_map)


def gamepads():
    """The gamepads (platform/windows/pads.cpp) through SDL2's virtual
    joysticks, under wine (tests/windows/mingw/pad_tests.cpp): every button
    and the stick mapped as the page maps them, a second pad, and pads
    unplugged."""
    proc = run_console(tests_program("QUORVEL_WINDOWS_PADS"))
    out = proc.stdout.decode("utf-8", "replace").replace("\r", "")
    print(out)
    failed = [line for line in out.splitlines() if line.startswith("FAILED")]
    if proc.returncode != 0 or failed or "0 failed" not in out.splitlines():
        raise AssertionError("the gamepads' test failed (status %d): %s"
                             % (proc.returncode, failed or out[-2000:]))


def lines_at_the_end():
    """The program's lines (platform/windows/lines.cpp) at the process's end,
    under wine (tests/windows/mingw/lines_probe.cpp): the last line passes
    through, and no reader thread ends as the process ends, which can crash
    wine's end of the process (SIGSEGV after the last line)."""
    line = "the probe's last line"
    proc = run_console(tests_program("QUORVEL_WINDOWS_LINES"), [line], stderr=subprocess.PIPE)
    out = proc.stdout.decode("utf-8", "replace").replace("\r", "")
    err = proc.stderr.decode("utf-8", "replace").replace("\r", "")
    expect_equal((proc.returncode, out, err), (0, line + "\n", ""),
                 "the probe's status, standard output and error")


def same_build_twice():
    """The tree built again (tools/windows --build, into a folder of its
    own, the library chain from the cache) gives the same bytes: the
    program, the zip and the installer."""
    tool = os.environ.get("QUORVEL_WINDOWS_TOOL", "")
    if not os.path.exists(tool):
        raise AssertionError("QUORVEL_WINDOWS_TOOL names no command: %r" % tool)
    again = tempfile.mkdtemp(prefix="quorvel-windows-again-")
    try:
        proc = subprocess.run([tool, "--build", "--build-dir", again], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        out = proc.stdout.decode("utf-8", "replace")
        if proc.returncode != 0:
            raise AssertionError("the second build failed (%d): %s" % (proc.returncode, out[-3000:]))
        first = os.path.dirname(WINDOWS_DIR)
        name = os.path.basename(WINDOWS_DIR)
        for f in (os.path.join(name, "quorvel.exe"), name + ".zip", name + "-setup.exe"):
            with open(os.path.join(first, f), "rb") as a, open(os.path.join(again, f), "rb") as b:
                one, two = a.read(), b.read()
            if one != two:
                at = next(i for i in range(min(len(one), len(two)) + 1)
                          if i == min(len(one), len(two)) or one[i] != two[i])
                raise AssertionError("%s differs between two builds: %d and %d bytes, first at "
                                     "byte %d" % (f, len(one), len(two), at))
            print("%s: the same %d bytes" % (f, len(one)))
    finally:
        shutil.rmtree(again, ignore_errors=True)


def installed_game(c):
    """The game that the Start menu's shortcut starts: its menu, quit, and
    every line in its log."""
    c.first_menu()
    c.quit_from_menu()
    expect_equal(c.q.wait_end(20), 0, "exit status")
    expect_equal(c.log(), QUIT_LINES, "the log")


def user():
    """The name of the prefix's user."""
    return os.path.basename(os.path.dirname(os.path.dirname(wine().user_folder("LocalAppData"))))


def log_path(name="quorvel.log"):
    """A log file's path as the program names it."""
    return "C:\\users\\%s\\AppData\\Local\\Quorvel\\%s" % (user(), name)


# The lines a failure's message box shows at most, the last of the program's.
BOX_LINES = 8


def failure_box(row):
    """A game whose `row` asset is missing (a failure case of the desktop's
    end-to-end tests): a message box titled "Quorvel" shows the program's
    last lines and the log's path; once it is closed the program ends with
    the desktop's status and lines."""
    def body(c):
        case = e2e_test.failures(False, says=lambda *a, **k: "", no_font=lambda: "")[row]
        c.first_menu()
        c.q.wait_line_count(EXITING_MENU, 1, 20, hold="Return")
        text = c.box()
        print("the box:\n" + text)
        for line in case["lines"][-BOX_LINES:] + [log_path()]:
            if line not in text.splitlines():
                raise AssertionError("the box lacks the line %r: it shows %r" % (line, text))
        c.finish(case["status"], case["lines"])
        expect_equal(c.log(), case["lines"], "the log")
    body.__doc__ = failure_box.__doc__.replace("`row`", row)
    return body


def started_without_handles(c):
    """Started as Explorer starts it, with no standard handles: every line
    reaches the log, and the status is the program's."""
    c.first_menu()
    c.quit_from_menu()
    expect_equal(c.q.wait_end(20), 0, "exit status")
    expect_equal(c.log(), QUIT_LINES, "the log")


def two_copies(c):
    """A second copy started while the first runs writes a log of its own
    (quorvel-2.log); each log holds every line of its copy. The second's
    window is twice as large, so the test tells them apart; it opens on top
    and has the keys until it ends."""
    c.first_menu()
    second = e2e.Quorvel(c.exe, c.folder, c.xvfb, dict(c.env_changes or {}, QUORVEL_SCALE="2"),
                         wine=wine())
    try:
        second.wait_window(width=640, height=480)
        shown = os.path.join(c.shots, "second-menu.png")
        second.wait_for(scaled_menu(second, 0, 2, shown), 20)
        expect_equal(c.log("quorvel-2.log"), [MIXER_LINE, SHOWING], "the second copy's log")
        expect_equal(c.log(), [MIXER_LINE, SHOWING], "the first copy's log")
        second.holding("Up", scaled_menu(second, 2, 2, shown), 20)
        expect_equal(second.wait_end(20, hold="Return"), 0, "the second copy's exit status")
    finally:
        second.stop()
    c.q.wait_window()
    c.quit_from_menu()
    expect_equal(c.q.wait_end(20), 0, "the first copy's exit status")
    expect_equal(c.log(), QUIT_LINES, "the first copy's log")
    expect_equal(c.log("quorvel-2.log"), QUIT_LINES, "the second copy's log")


def scaled_menu(q, entry, scale, path):
    """A test of whether `q`'s window shows the menu with `entry`
    highlighted, enlarged `scale` times."""
    expected = e2e.menu_screen(pics, entry)

    def showing():
        shot = q.window_screenshot(path)
        return e2e.scaled_mismatches(shot, expected, scale, enough=1)[0] == 0
    showing.__doc__ = "the menu on entry %d, %d times as large" % (entry, scale)
    return showing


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


def scaled(c, scale, line=None):
    """The window is the menu enlarged `scale` times, every game pixel a
    square of scale x scale screen pixels of the desktop's colour, and
    centred on the screen; standard error holds `line` alone, or nothing."""
    c.q.wait_window(width=320 * scale, height=240 * scale)
    w, h = c.xvfb.size
    expect_equal(c.q.origin, ((w - 320 * scale) // 2, (h - 240 * scale) // 2),
                 "the window's place on the %dx%d screen" % (w, h))
    c.q.wait_line_count(SHOWING, 1, 20)
    expect_equal([text for text in c.q.stderr().splitlines() if text],
                 [line] if line else [], "standard error")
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


# The screen most players have: the window opens 4 times as large there.
CPU_SCREEN = (1920, 1080)
CPU_SCALE = 4


def menu_cpu_use(c):
    """The menu's share of one core under wine on a 1920x1080 screen, the
    window 4 times as large: at most the desktop's limit, the lowest of a
    few measurements (e2e_test.lowest_cpu_share). The menu waits for each
    frame rather than drawing as fast as it can."""
    c.q.wait_window(width=320 * CPU_SCALE, height=240 * CPU_SCALE)
    c.q.wait_for(scaled_menu(c.q, 0, CPU_SCALE, c.shot("menu-x%d" % CPU_SCALE)), 20)
    e2e_test.lowest_cpu_share(c, "the menu under wine, %d times as large" % CPU_SCALE, times=5)
    c.q.ask_to_close()
    c.finish(0, QUIT_LINES)


def scale_fits_screen(c):
    """On a 1600x1200 screen the largest whole scale with the window's frame
    is 4: 1280x960."""
    scaled(c, 4)


def scale_asked(asked, scale):
    """QUORVEL_SCALE=`asked` on a 1600x1200 screen, where 4 fits at most: a
    scale that fits wins; a larger one is brought down to 4, with one line
    that says so."""
    line = None
    if asked != scale:
        line = ("QUORVEL_SCALE=%d does not fit the screen: the window is scaled %d times."
                % (asked, scale))
    return lambda c: scaled(c, scale, line)


# Full screen on a 1024x768 screen: the picture 3 times as large, at
# (32, 24), black around it.
FULL_SIZE = (1024, 768)
FULL_SCALE = 3


def full_screen_shown(c, label):
    """A test of whether the screen shows the menu full screen: the desktop's
    menu at the largest whole scale, centred, on black."""
    desktop = blackbox.read_png(os.path.join(e2e_test.SOURCE, "docs", "screenshots", "menu.png"))
    s = FULL_SCALE
    ox, oy = (FULL_SIZE[0] - 320 * s) // 2, (FULL_SIZE[1] - 240 * s) // 2
    expected = [(ox + x * s + d, oy + y * s + d, desktop.rgb(x, y))
                for y in range(0, 240, 7) for x in range(0, 320, 7) for d in (0, s - 1)]
    expected += [(x, y, (0, 0, 0)) for x, y in ((0, 0), (ox - 1, oy), (ox + 320 * s, oy),
                                                (ox, oy - 1), (ox, oy + 240 * s),
                                                (FULL_SIZE[0] - 1, FULL_SIZE[1] - 1))]

    def shown():
        shot = c.q.screenshot(c.shot(label))
        # SDL2 rounds the highlight's blended edge one step off SDL 1.2.
        wrong = [(x, y, want, shot.rgb(x, y)) for x, y, want in expected
                 if max(abs(g - w) for g, w in zip(shot.rgb(x, y), want)) > 1]
        shown.__doc__ = "the menu full screen (%s); pixels (x, y, want, got) wrong: %r" % (
            label, wrong[:3])
        return not wrong
    shown.__doc__ = "the menu full screen (%s)" % label
    return shown


def full_screen(c):
    """F11 makes the window full screen, the picture at the largest whole
    scale, centred on black; Escape keeps its meaning there (a game goes
    back to the menu, still full screen); F11 again gives the window back.
    Alt+Enter goes full screen too, and chooses nothing in the menu."""
    c.first_menu()
    c.q.holding("F11", lambda: c.q.wait_window(width=FULL_SIZE[0], height=FULL_SIZE[1]) or True,
                20)
    c.q.wait_for(full_screen_shown(c, "full-menu"), 20)
    c.q.wait_line_count(EXITING_MENU, 1, 20, hold="Return")
    c.leave_game()
    c.q.wait_for(full_screen_shown(c, "full-menu-again"), 20)
    c.q.holding("F11", lambda: c.q.wait_window() or True, 20)
    c.menu(0, "windowed-again")
    c.q.holding("alt+Return",
                lambda: c.q.wait_window(width=FULL_SIZE[0], height=FULL_SIZE[1]) or True, 20)
    c.q.wait_for(full_screen_shown(c, "full-alt-enter"), 20)
    expect_equal(c.q.lines().count(EXITING_MENU), 1, "menus left after Alt+Enter")
    c.q.holding("F11", lambda: c.q.wait_window() or True, 20)
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def program_file(c):
    """quorvel.exe is a windowed program (no console), needs only Windows'
    own DLLs, exports nothing, has no build time in it, is hardened (stack
    protector, checked copies), and carries its manifest (aware of each
    display's DPI), its version and its icon."""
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
    # Nothing exported: the table of exports is absent or names nothing.
    exports = [line for line in objdump.splitlines()
               if line.startswith("[Ordinal/Name Pointer] Table") or line.startswith("\t[")]
    expect_equal(exports, [], "the functions it exports")
    # No build time: the same tree builds the same bytes.
    expect_equal([line for line in objdump.splitlines() if line.startswith("Time/Date")],
                 ["Time/Date\t\tThu Jan  1 00:00:00 1970"], "the PE timestamp")
    # Hardened: libssp's stack protector and checked copies are linked in,
    # each with the line it ends the program with.
    for text in (b"*** stack smashing detected ***", b"*** buffer overflow detected ***"):
        if text not in data:
            raise AssertionError("the program lacks libssp's %r" % text)
    for size in ICON_SIZES:
        with open(os.path.join(e2e_test.SOURCE, "icons", "hicolor", "%dx%d" % (size, size),
                               "apps", "quorvel.png"), "rb") as f:
            if f.read() not in data:
                raise AssertionError("the %dx%d icon is not in the program" % (size, size))


# The icon's sizes in the program: every one Explorer, the taskbar and the
# Start menu ask for.
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


# Windows' own DLLs, every one the program may import.
WINDOWS_DLLS = ["advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
                "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",
                "version.dll", "winmm.dll"]


def player_driver_fails(c):
    """A sound driver the player named that opens no device is a failure,
    as the Linux launcher has it: the start-up's lines and status 1, no
    fallback. Its message box shows the failure's lines."""
    text = c.box()
    status = c.q.wait_end(20)
    lines = c.q.lines()
    for line in lines:
        if line not in text.splitlines():
            raise AssertionError("the box lacks the line %r: it shows %r" % (line, text))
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
    session = tests_program("QUORVEL_WINDOWS_SESSION")
    env = wine().env(blackbox.program_env(None, {"SDL_VIDEODRIVER": None,
                                                 "SDL_AUDIODRIVER": None}))
    folder = tempfile.mkdtemp(prefix="quorvel-windows-session-")
    try:
        proc = run_console(session, ["--gtest_filter=Session.*"], env=env, cwd=folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    out = proc.stdout.decode("utf-8", "replace")
    print(out[-3000:])
    expect_equal(proc.returncode, 0, "the session's exit status")
    if "[  PASSED  ] 1 test." not in out:
        raise AssertionError("the session did not pass its one test")


def layer_answers():
    """The layer's answers on pixel formats, colour keys and pitch
    (tests/common/layer_cases.cpp) built by mingw-w64, under wine, against
    the same cases built for the desktop's SDL 1.2 (layer_compare.py). A
    console program, without a display (SDL's dummy video driver)."""
    program = tests_program("QUORVEL_WINDOWS_LAYER_CASES")
    desktop = tests_program("QUORVEL_LAYER_CASES")
    font = os.path.join(os.environ.get("QUORVEL_SOURCE_DIR", ""), "img", "hyperfont.ttf")
    env = wine().env(blackbox.program_env(None, {"SDL_VIDEODRIVER": None,
                                                 "SDL_AUDIODRIVER": None}))
    try:
        n = layer_compare.compare(desktop, font, wine().argv(program, [windows_path(font)]), env)
    finally:
        wine().stop()
    print("%d cases alike" % n)


# ---------------------------------------------------------------------------
# The log folder the program cannot write: a small file system of the test's
# own mounted on it (%LOCALAPPDATA%\Quorvel), read-only, or full. The game
# plays as ever, and every line still reaches standard output: nothing is
# lost but the log. Each case: how the log's file system is spoilt.
LOG_FS_BYTES = 64 * 1024
LOG_TROUBLE = {
    "log-folder-read-only": "read-only",
    "log-disk-full": "full",
}


def log_folder():
    return os.path.join(wine().user_folder("LocalAppData"), "Quorvel")


def plays_without_its_log(c):
    """The menu, a game and back, then quit: status 0 and every line."""
    c.first_menu()
    e2e_test.start_game(c, "game")
    c.leave_game()
    c.menu(0, "menu-again")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def log_trouble(name):
    how = LOG_TROUBLE[name]
    folder = log_folder()
    os.makedirs(folder, exist_ok=True)
    # Nothing of the prefix may hold a file there while it is covered.
    wine().stop()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % LOG_FS_BYTES, "quorvel-log", folder],
                   check=True)
    try:
        if how == "full":
            fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while True:
                    os.write(fd, b"\0" * 4096)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
            finally:
                os.close(fd)
            free = os.statvfs(folder)
            if free.f_bavail != 0:
                raise AssertionError("the log's file system has %d blocks free after filling it"
                                     % free.f_bavail)
        else:
            subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
            if not _read_only(folder):
                raise AssertionError("the log folder %s is still writable" % folder)
        run(name, plays_without_its_log)
        log = os.path.join(folder, "quorvel.log")
        if how == "read-only" and os.path.exists(log):
            raise AssertionError("a log in the read-only folder: %s" % log)
        if how == "full" and os.statvfs(folder).f_bavail != 0:
            raise AssertionError("the log's file system had room again during the run")
    finally:
        wine().stop()
        subprocess.run(["umount", folder], check=True)


def _read_only(folder):
    try:
        with open(os.path.join(folder, "probe"), "wb"):
            pass
    except OSError:
        return True
    os.remove(os.path.join(folder, "probe"))
    return False


# ---------------------------------------------------------------------------
# The table.

def _elsewhere():
    return tempfile.mkdtemp(prefix="quorvel-windows-cwd-")


CASES = {
    "menu-matches-desktop": (menu_matches_desktop, {}),
    "keys": (keys, {}),
    "two-player-keys": (two_player_keys, {}),
    "whole-game": (whole_game, {}),
    "failure-box-picture": (failure_box("game-court-missing"), {"leave_out": ["img/game.png"]}),
    "failure-box-sound": (failure_box("game-sound-missing"), {"leave_out": ["snd/bounce.wav"]}),
    "started-without-handles": (started_without_handles, {"start": True}),
    "two-copies": (two_copies, {"size": "1024x768", "env_changes": {"QUORVEL_SCALE": "1"}}),
    "other-working-folder": (other_working_folder, {"cwd": _elsewhere}),
    # Wine's sound drivers for PulseAudio and ALSA not loaded: no device.
    "audio-left-right": (audio_left_right,
                         {"env_changes": {"SDL_AUDIODRIVER": "disk",
                                          "SDL_DISKAUDIOFILE": windows_path(AUDIO_FILE)}}),
    "scale-fits-screen": (scale_fits_screen, {"size": "1600x1200"}),
    # Where the width and the height allow different scales, the smaller
    # wins: 5 across 1920 but 4 down 1080 with the frame; 3 across 1200
    # but 6 down 1600.
    "scale-fits-wide-screen": (lambda c: scaled(c, 4), {"size": "1920x1080"}),
    "scale-fits-tall-screen": (lambda c: scaled(c, 3), {"size": "1200x1600"}),
    # One pixel row more than 4 x 240: 4 without the window's frame, 3 with.
    "scale-fits-with-its-frame": (lambda c: scaled(c, 3), {"size": "1920x961"}),
    "scale-asked": (scale_asked(2, 2), {"size": "1600x1200", "env_changes": {"QUORVEL_SCALE": "2"}}),
    "scale-asked-largest": (scale_asked(4, 4), {"size": "1600x1200",
                                                "env_changes": {"QUORVEL_SCALE": "4"}}),
    "scale-asked-too-large": (scale_asked(5, 4), {"size": "1600x1200",
                                                  "env_changes": {"QUORVEL_SCALE": "5"}}),
    "full-screen": (full_screen, {"size": "%dx%d" % FULL_SIZE,
                                  "env_changes": {"QUORVEL_SCALE": "1"}}),
    "menu-cpu-use": (menu_cpu_use, {"size": "%dx%d" % CPU_SCREEN}),
    "program-file": (program_file, {}),
    # The close button, as wine's X window gets it from a window manager.
    "close-in-menu": (e2e_test.close_in_menu, {}),
    "close-in-game": (e2e_test.close_in_game, {}),
    "no-sound-device": (no_sound_device,
                        {"env_changes": {"SDL_AUDIODRIVER": None,
                                         "WINEDLLOVERRIDES": "winepulse.drv,winealsa.drv=d"}}),
    # No program of the zip's: the session is a program of its own.
    "session-trace": (session_trace, None),
    "installer": (installer, None),
    "same-build-twice": (same_build_twice, None),
    "layer-answers": (layer_answers, None),
    "log-folder-read-only": (lambda: log_trouble("log-folder-read-only"), None),
    "log-disk-full": (lambda: log_trouble("log-disk-full"), None),
    "gamepads": (gamepads, None),
    "lines-at-the-end": (lines_at_the_end, None),
    "notices": (notices, None),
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
