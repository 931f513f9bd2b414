#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""End-to-end tests of quorvel: the real program in an X server of its own,
driven by real key presses, checked by its output, its exit status and
screenshots compared with the game's own pictures.

    e2e_test.py CASE       runs one case (CTest runs each as a test of its own)
    e2e_test.py --list     names every case

Taken from the environment (CTest sets them):
    QUORVEL_BIN            the program
    QUORVEL_SOURCE_DIR     the repository, whose img/ and snd/ are copied
    QUORVEL_DATA_DIR       the folder whose img/ and snd/ are copied instead
                           (an installed game's: the package's tests)
    QUORVEL_SHOTS          where the screenshots go (a folder per case)
    QUORVEL_MIXER_VERSION  the SDL_mixer version the program was built with
    QUORVEL_SDL_FLAVOUR    the tool that tells which SDL 1.2 the program loads
    QUORVEL_LIBRARY_TEXT   the tool that tells what the libraries say of a failure
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorvel_e2e as e2e  # noqa: E402
import blackbox  # noqa: E402  (found through quorvel_e2e's path)
import case_script  # noqa: E402  (the same)
from menu_failures import menu_failures  # noqa: E402  (the same)
from program_lines import LINES  # noqa: E402  (the same)

BIN = os.environ.get("QUORVEL_BIN", "")
SOURCE = os.environ.get("QUORVEL_SOURCE_DIR", "")
DATA = os.environ.get("QUORVEL_DATA_DIR") or SOURCE
SHOTS = os.environ.get("QUORVEL_SHOTS", "e2e-shots")
MIXER_LINE = LINES["kMixerLinePrefix"] + os.environ.get("QUORVEL_MIXER_VERSION", "?")

SHOWING = LINES["kShowingMenu"]
EXITING_MENU = LINES["kExitingMenu"]
SHUT_DOWN = LINES["kShutDown"]
EXITING = LINES["kExiting"]
START_FAILED = LINES["kStartFailed"]
NO_PNG = LINES["kNoPng"]

pics = e2e.Pictures(os.path.join(DATA, "img"))


def expect_equal(got, want, what):
    if got != want:
        raise AssertionError("%s:\n  got  %r\n  want %r" % (what, got, want))


class Case:
    """One run of the program: its X server, folder and screenshots."""

    def __init__(self, name, leave_out=(), env_changes=None, display=True, size="640x480",
                 launcher=False):
        self.name = name
        self.shots = os.path.join(SHOTS, name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.folder = blackbox.make_folder(DATA, leave_out)
        self.xvfb = blackbox.Xvfb(size) if display else None
        if launcher:
            # Started as a player starts it: packaging/start.sh DATA PROGRAM.
            self.q = e2e.Quorvel(os.path.join(SOURCE, "packaging", "start.sh"), self.folder,
                                 self.xvfb, env_changes, args=[self.folder, BIN])
        else:
            self.q = e2e.Quorvel(BIN, self.folder, self.xvfb, env_changes)

    def shot(self, label):
        return os.path.join(self.shots, label + ".png")

    def menu(self, entry, label, timeout=20, hold=None):
        """Waits until the menu shows with `entry` highlighted, holding the
        key `hold` down meanwhile (if given)."""
        return self.q.wait_screen(e2e.menu_screen(pics, entry), timeout, self.shot(label),
                                  hold=hold)

    def first_menu(self):
        self.q.wait_window()
        self.menu(0, "menu")

    def quit_from_menu(self):
        """From a menu on its first entry: Up reaches quit, Return chooses it."""
        self.menu(2, "menu-quit", timeout=10, hold="Up")
        self.q.wait_end(20, hold="Return")

    def leave_game(self):
        """Escape, held until the menu is back."""
        self.q.wait_line_count(SHOWING, self.q.lines().count(EXITING_MENU) + 1, 10,
                               hold="Escape")

    def finish(self, status, lines, timeout=20):
        expect_equal(self.q.wait_end(timeout), status,
                     "exit status, after the lines %r and standard error %r"
                     % (self.q.lines(), self.q.stderr()))
        expect_equal(self.q.lines(), lines, "standard output")

    def close(self):
        self.q.stop()
        if self.xvfb:
            self.xvfb.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def run(name, body, **kw):
    case_script.run(Case(name, **kw), body)


# ---------------------------------------------------------------------------
# A whole run of the program.

def quit_from_first_menu(c):
    c.first_menu()
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def start_game(c, label):
    """Return, held from the menu until the first frames of the game show:
    the court, paddles and ball at their start places and the faceoff label,
    which last until the serve 3.6 s into the game. The screen is watched
    from the moment Return goes down (what it should show worked out
    before), so that a busy machine still sees them."""
    expected = e2e.court_screen(pics)
    shot = c.q.wait_screen(expected, 20, c.shot(label), hold="Return")
    expect_equal(c.q.lines().count(EXITING_MENU), c.q.lines().count(SHOWING),
                 "menus left when the game showed")
    return shot


def one_player_game(c):
    c.first_menu()
    start_game(c, "one-player")
    c.leave_game()
    c.menu(0, "menu-again")
    c.menu(1, "menu-two-players", timeout=10, hold="Down")
    c.menu(2, "menu-quit", timeout=10, hold="Down")
    c.q.wait_end(20, hold="Return")
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


def two_player_paddles(c):
    c.first_menu()
    c.menu(1, "menu-two-players", timeout=10, hold="Down")
    # The first frames show the right paddle at its start row, 95.
    start_game(c, "two-players-before")

    def right_paddle(label, moved):
        """The right paddle's row once moved(row) holds, with both paddles'
        rows in the description."""
        path = c.shot(label)

        def found():
            shot = c.q.screenshot(path)
            row = e2e.find_paddle_y(shot, pics, 1, c.q.origin)
            return (row, shot) if row is not None and moved(row) else None
        found.__doc__ = "the right paddle to move (%s)" % label
        return found

    # Each key is held until the paddle has moved; the left one stays.
    down, shot = c.q.holding("Alt_L", right_paddle("two-players-after-left-alt",
                                                   lambda row: row > 95), 10)
    expect_equal(e2e.find_paddle_y(shot, pics, 0, c.q.origin), 95, "left paddle")
    shot = c.q.screenshot(c.shot("two-players-left-alt-let-go"))
    down = e2e.find_paddle_y(shot, pics, 1, c.q.origin) or down
    up, _ = c.q.holding("space", right_paddle("two-players-after-space",
                                              lambda row: row < down), 10)
    print("right paddle: 95, after Left Alt %d, after Space %d" % (down, up))

    c.leave_game()
    c.menu(0, "menu-again")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


GAME_BOUND_S = 240  # a game left alone ends well within this


def game_plays_to_its_end(c):
    c.first_menu()
    start_game(c, "game-start")
    start = time.monotonic()
    winner, seen = c.q.wait_end_screen(pics, GAME_BOUND_S, c.shot("end-screen"))
    print("the %s side won after %.1f s" % (("left", "right")[winner], seen - start))

    # How long the end screen stays is proven on the game tests' own clock;
    # here it only has to give way to the menu.
    c.menu(0, "menu-after-game", timeout=30)
    print("end screen to menu: %.1f s" % (time.monotonic() - seen))
    expect_equal(c.q.lines(), [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING], "output so far")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


# ---------------------------------------------------------------------------
# The window's close button (a window manager's WM_DELETE_WINDOW): the
# program ends as after the menu's quit entry, wherever it is pressed.

QUIT_LINES = [MIXER_LINE, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING]
AFTER_GAME_LINES = [MIXER_LINE, SHOWING, EXITING_MENU, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING]


def close_in_menu(c):
    c.first_menu()
    c.q.ask_to_close()
    c.finish(0, QUIT_LINES)


def close_in_game(c):
    """The game is left as with Escape; the menu after it quits."""
    c.first_menu()
    start_game(c, "game")
    c.q.ask_to_close()
    c.finish(0, AFTER_GAME_LINES)


def close_on_end_screen(c):
    """Asked while the end screen shows (still shown after the request, so
    it came during the hold), the program ends once the hold is over."""
    c.first_menu()
    start_game(c, "game-start")
    winner, seen = c.q.wait_end_screen(pics, GAME_BOUND_S, c.shot("end-screen"))
    c.q.ask_to_close()
    asked = time.monotonic()
    shot = c.q.screenshot(c.shot("end-screen-after-request"))
    if not e2e.shows(shot, e2e.end_screen(pics, winner), c.q.origin):
        raise AssertionError("the end screen was gone when the request had been sent, %.1f s "
                             "after it showed: %s" % (asked - seen, e2e.mismatches(
                                 shot, e2e.end_screen(pics, winner), c.q.origin)))
    c.finish(0, AFTER_GAME_LINES, timeout=30)
    print("end screen seen to the request %.1f s, the request to the end %.1f s"
          % (asked - seen, time.monotonic() - asked))


def window_property(c, name):
    """One property of the program's window as xprop prints it, after "= "."""
    out = c.xvfb.run("xprop", "-id", c.q.window, name)
    if " = " not in out:
        raise AssertionError("the window has no %s: xprop said %r" % (name, out))
    return out.split(" = ", 1)[1].strip()


def desktop_entry_key(key):
    path = os.path.join(SOURCE, "packaging", "quorvel.desktop.in")
    with open(path) as f:
        for line in f:
            if line.startswith(key + "="):
                return line.strip().split("=", 1)[1]
    raise AssertionError("%s has no %s= line" % (path, key))


def window_title_and_class(c):
    """The window's title, and a class that the desktop entry names, so a
    dock groups the window under the game's icon."""
    c.first_menu()
    expect_equal(window_property(c, "WM_NAME"), '"Quorvel"', "window title (WM_NAME)")
    wm_class = window_property(c, "WM_CLASS")
    print("WM_CLASS of the window: " + wm_class)
    startup_class = desktop_entry_key("StartupWMClass")
    expect_equal(wm_class, '"%s", "%s"' % (startup_class, startup_class),
                 "WM_CLASS (instance, class) against the desktop entry's StartupWMClass")
    c.quit_from_menu()
    c.finish(0, [MIXER_LINE, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING])


CPU_LIMIT = 0.10  # of one core, in the menu and while a game runs
CPU_MEASURE_S = 1.0
# A share is measured a few times, and the lowest counts: a measurement taken
# while the machine's other work crowds the program out costs it more (the
# same work takes longer with its caches and memory shared).
CPU_MEASURES = 3

# Under libsdl1.2-compat, SDL2 draws each flip through OpenGL, which in Xvfb
# is Mesa's software renderer, llvmpipe: it wakes one thread per core of the
# machine for every frame, adding a cost that grows with the core count (10 %
# of a core on a 15-core machine, more than the game itself). With
# LP_NUM_THREADS=0 it draws in the program's own thread, so the figure is the
# program's on any machine. Classic SDL draws without OpenGL.
CPU_CASE_ENV = {"LP_NUM_THREADS": "0"}


def lowest_cpu_share(c, what, times=CPU_MEASURES):
    """The program's share of one core, the lowest of `times` measurements
    of CPU_MEASURE_S; fails above CPU_LIMIT, naming every measurement."""
    shares = [c.q.cpu_share(CPU_MEASURE_S) for _ in range(times)]
    print("CPU use, share of one core, %s: %s" % (what, ", ".join("%.1f %%" % (100 * s)
                                                              for s in shares)))
    if min(shares) > CPU_LIMIT:
        raise AssertionError("%s used %s of a core, over %.0f %%"
                             % (what, ", ".join("%.1f %%" % (100 * s) for s in shares),
                                100 * CPU_LIMIT))
    return min(shares)


def game_cpu_use(c):
    """The menu and a game in the window's own 320x240, with the SDL 1.2 of
    the pass."""
    c.first_menu()
    lowest_cpu_share(c, "the menu")
    start_game(c, "game")
    lowest_cpu_share(c, "a game")
    c.leave_game()
    c.menu(0, "menu-again")
    c.quit_from_menu()
    c.finish(0, AFTER_GAME_LINES)


MENU_SCALE = 4  # 1280x960: the launcher's scale on a 1920x1080 screen


def menu_cpu_use_scaled(c):
    """The menu at 1280x960 as the launcher starts it, with SDL's software
    renderer (where the SDL 1.2 of the pass cannot scale, the launcher
    takes the one that can)."""
    c.q.wait_window(60, 320 * MENU_SCALE, 240 * MENU_SCALE)
    c.q.wait_scaled_screen(e2e.menu_screen(pics, 0), MENU_SCALE, 60, c.shot("menu"))
    # Each of its frames is scaled and copied whole, which the machine's
    # other work slows down the most: measured more often.
    lowest_cpu_share(c, "the menu at 1280x960", times=5)
    c.q.ask_to_close()
    c.finish(0, QUIT_LINES)


# ---------------------------------------------------------------------------
# Every way the program as a whole fails: what is missing or broken, the
# lines it prints in order, and its exit status.

def library_says(*args, env=None, cwd=None):
    """What the libraries say themselves, asked as the program asks them, in
    `cwd` with the environment changes `env`: the library_text tool
    (QUORVEL_LIBRARY_TEXT). The program's own words around it are exact."""
    tool = os.environ.get("QUORVEL_LIBRARY_TEXT")
    if not tool:
        raise RuntimeError("QUORVEL_LIBRARY_TEXT does not name the library_text tool")
    out = subprocess.run([tool] + list(args), env=blackbox.program_env(None, env), cwd=cwd,
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    return out.rstrip("\n")


def no_font_says():
    empty = tempfile.mkdtemp(prefix="quorvel-e2e-")
    try:
        return library_says("font", "img/hyperfont.ttf", cwd=empty)
    finally:
        shutil.rmtree(empty, ignore_errors=True)


def failures(compat, says=library_says, no_font=no_font_says):
    """Every failure case by name. Listing them asks no library: `says` and
    `no_font` are then stand-ins."""
    unusable_audio = "/nonexistent/quorvel/audio.raw"
    unusable_env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": unusable_audio}
    cases = {
        "font-missing": dict(
            leave_out=["img/hyperfont.ttf"],
            lines=[MIXER_LINE, "Error loading font. " + no_font(), START_FAILED], status=1),
        "audio-driver-missing": dict(
            env={"SDL_AUDIODRIVER": "nosuch"},
            lines=(["Couldn't initialize SDL: Audio target 'nosuch' not available"] if compat
                   else [MIXER_LINE, "Mix_OpenAudio error: No available audio device",
                         "Error during sound init."]) + [START_FAILED], status=1),
        "audio-device-unusable": dict(
            env=unusable_env,
            lines=[MIXER_LINE, "Mix_OpenAudio error: " + says("audio", env=unusable_env),
                   "Error during sound init.", START_FAILED], status=1),
        "video-driver-missing": dict(
            env={"SDL_VIDEODRIVER": "nosuch"},
            lines=["Couldn't initialize SDL: " + ("nosuch not available" if compat
                                                  else "No available video device"),
                   START_FAILED], status=1),
        "no-x-server": dict(
            display=False,
            lines=["Couldn't initialize SDL: " + ("x11 not available" if compat
                                                  else "No available video device"),
                   START_FAILED], status=1),
        # A game's assets fail once the menu has chosen a game.
        "game-court-missing": dict(
            leave_out=["img/game.png"], play=True,
            lines=[MIXER_LINE, SHOWING, EXITING_MENU, NO_PNG, "Error loading images. Aborting."],
            status=1),
        "game-sprites-missing": dict(
            leave_out=["img/game-sprites.png"], play=True,
            lines=[MIXER_LINE, SHOWING, EXITING_MENU, NO_PNG, "Error loading images. Aborting."],
            status=1),
        "game-sound-missing": dict(
            leave_out=["snd/bounce.wav"], play=True,
            lines=[MIXER_LINE, SHOWING, EXITING_MENU,
                   # SDL_RWFromFile failed, and the mixer was handed no stream.
                   "Mix_LoadWAV error occurred: Mix_LoadWAV_RW with NULL src",
                   "Error loading sounds. Aborting."],
            status=1),
    }
    # A menu that cannot load its own assets (tests/common/menu_failures.h)
    # shuts the media down and fails.
    for what, file, line in menu_failures():
        cases["menu-%s-missing" % what] = dict(
            leave_out=[file], lines=[MIXER_LINE, SHOWING, line, SHUT_DOWN], status=1)
    return cases


def failure_case(row):
    case = failures(blackbox.sdl_is_compat())[row]

    def body(c):
        if case.get("play"):
            # Return is held until the game, failing to load, ends the program.
            c.first_menu()
            c.q.wait_end(20, hold="Return")
        c.finish(case["status"], case["lines"])
    run("failure-" + row, body, leave_out=case.get("leave_out", ()),
        env_changes=case.get("env"), display=case.get("display", True))


CASES = {
    "quit-from-first-menu": quit_from_first_menu,
    "one-player-game": one_player_game,
    "two-player-paddles": two_player_paddles,
    "game-plays-to-its-end": game_plays_to_its_end,
    "game-cpu-use": game_cpu_use,
    "menu-cpu-use-scaled": menu_cpu_use_scaled,
    "window-title-and-class": window_title_and_class,
    "close-in-menu": close_in_menu,
    "close-in-game": close_in_game,
    "close-on-end-screen": close_on_end_screen,
}
CASE_SETUP = {
    "game-cpu-use": dict(env_changes=CPU_CASE_ENV),
    "menu-cpu-use-scaled": dict(env_changes=dict(CPU_CASE_ENV, QUORVEL_SCALE=str(MENU_SCALE)),
                                size="1920x1080", launcher=True),
}


def run_one(name):
    if name.startswith("failure-"):
        failure_case(name[len("failure-"):])
    else:
        run(name, CASES[name], **CASE_SETUP.get(name, {}))


def main(argv):
    names = list(CASES) + ["failure-" + row for row in
                           failures(False, says=lambda *a, **k: "", no_font=lambda: "")]
    return case_script.main(argv, __doc__, names, run_one)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
