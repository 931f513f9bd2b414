#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The installed launcher, started the ways a player starts it, from a folder
that is neither the data folder nor the installed tree, in an X server of its
own: the menu shows the installed pictures, Up moves its highlight to the
quit entry, and Return there ends the program with status 0 and its two
normal closing lines. Then what the launcher adds (lib/games/quorvel/start):
the window scaled to fit the screen or the work area, pixel for pixel; a
second start without sound when no sound device opens; a dialog with the
program's lines when a start from the desktop fails, and none otherwise.
Started, driven and watched as the end-to-end tests do it
(tests/e2e/quorvel_e2e.py, tests/common/blackbox.py).

    launch_test.py CASE       runs one case (CTest runs each as a test of its own)
    launch_test.py --list     names every case
    launch_test.py --installed
                              checks this system's own installed game instead
                              (tools/test-in: the .deb installed into a clean
                              root, which has no sound device)

Taken from the environment (CTest sets them):
    QUORVEL_INSTALL_STAGE  the install fixture's folder: usr-root/ and local-root/
    QUORVEL_SHOTS          where the screenshots go (a folder per case)
"""

import glob
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import quorvel_e2e as e2e  # noqa: E402
import blackbox  # noqa: E402  (found through quorvel_e2e's path)
import case_script  # noqa: E402  (the same)
from program_lines import LINES  # noqa: E402  (the same)

STAGE = os.environ.get("QUORVEL_INSTALL_STAGE", "")
SHOTS = os.environ.get("QUORVEL_SHOTS", "launch-shots")
ROOTS = {"/usr": "usr-root", "/usr/local": "local-root"}  # the prefix's DESTDIR below STAGE

SHUT_DOWN = LINES["kShutDown"]
EXITING = LINES["kExiting"]


def destdir(prefix):
    return os.path.join(STAGE, ROOTS[prefix])


def tree(prefix):
    """The installed tree of `prefix` below its DESTDIR."""
    return os.path.join(destdir(prefix), prefix.lstrip("/"))


def desktop_exec(prefix, root=None):
    """The command of the prefix's one desktop entry as a list, with the
    launcher's path below its DESTDIR (or below `root`, a copy of it)."""
    entries = glob.glob(os.path.join(tree(prefix), "share", "applications", "*.desktop"))
    if len(entries) != 1:
        raise AssertionError("%d desktop entries in %s, not one" % (len(entries), tree(prefix)))
    with open(entries[0]) as f:
        for line in f:
            if line.startswith("Exec="):
                argv = shlex.split(line[5:].strip())
                launcher = prefix + "/games/quorvel"
                if launcher not in argv:
                    raise AssertionError("%s: Exec=%s does not start %s"
                                         % (entries[0], line[5:].strip(), launcher))
                i = argv.index(launcher)
                argv[i] = os.path.join(root or destdir(prefix), launcher.lstrip("/"))
                return argv
    raise AssertionError("%s has no Exec= line" % entries[0])


def desktop_command(prefix, folder):
    return desktop_exec(prefix), None


def by_name_in_path(prefix, folder):
    return ["quorvel"], {"PATH": os.path.join(tree(prefix), "games") + ":" + os.environ["PATH"]}


def link_in_another_folder(prefix, folder):
    os.symlink(os.path.join(tree(prefix), "games", "quorvel"), os.path.join(folder, "quorvel"))
    return ["./quorvel"], None


# Each case: the prefix installed, and how the command is found.
STARTS = {
    "desktop-command": ("/usr", desktop_command),
    "by-name-in-path": ("/usr/local", by_name_in_path),
    "link-in-another-folder": ("/usr", link_in_another_folder),
}


class Run:
    """The launcher `argv` started in an empty folder on `xvfb`, stopped and
    cleaned up on leaving."""

    def __init__(self, name, argv, xvfb, env=None):
        self.shots = os.path.join(SHOTS, name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.folder = tempfile.mkdtemp(prefix="quorvel-launch-")
        self.xvfb = xvfb
        self.q = None
        if argv:
            self.start(argv, env)

    def start(self, argv, env=None):
        self.argv = argv
        self.q = e2e.Quorvel(argv[0], self.folder, self.xvfb, env, args=argv[1:])

    def shot(self, name):
        return os.path.join(self.shots, name)

    def quit_from_menu(self, pics, scale=1):
        """Up to the quit entry, Return: status 0 and the normal last lines.
        The window shows the picture `scale` times as large."""
        q = self.q
        quit_screen = e2e.menu_screen(pics, 2)
        path = self.shot("menu-quit.png")
        if scale == 1:
            q.wait_screen(quit_screen, 60, path, hold="Up")
        else:
            q.key_down("Up")
            try:
                q.wait_scaled_screen(quit_screen, scale, 60, path)
            finally:
                q.key_up("Up")
        status = q.wait_end(30, hold="Return")
        lines = q.lines()
        if status != 0 or lines[-2:] != [SHUT_DOWN, EXITING]:
            raise AssertionError("%s: status %s (want 0), last lines %r (want %r); stderr: %r"
                                 % (self.argv, status, lines[-2:], [SHUT_DOWN, EXITING],
                                    q.stderr()[-2000:]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.q:
            self.q.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def launch(name):
    prefix, start = STARTS[name]
    pics = e2e.Pictures(os.path.join(tree(prefix), "share", "games", "quorvel", "img"))
    with blackbox.Xvfb() as xvfb:
        with Run(name, None, xvfb) as run:
            run.start(*start(prefix, run.folder))
            run.q.wait_window()
            # A menu that could not load its pictures returns at once, and never
            # shows them.
            run.q.wait_screen(e2e.menu_screen(pics, 0), 60, run.shot("menu.png"))
            run.quit_from_menu(pics)


# ---------------------------------------------------------------------------
# The window's scale: the largest whole N with 320N <= W and 240N <= H - 64,
# W x H the work area (_NET_WORKAREA, as a window manager sets it) or else
# the screen. Each case: the screen, the work area (None: no window manager;
# a pair: the work areas of every desktop and the current desktop's number),
# what the player set, the scale expected.
SCALES = {
    "scale-1920x1080": ("1920x1080", None, {}, 4),
    "scale-1366x768": ("1366x768", None, {}, 2),
    "scale-800x600": ("800x600", None, {}, 2),
    "scale-640x480": ("640x480", None, {}, 1),
    # The work area rather than the screen, and its limits: 784 - 64 = 3 x 240
    # and 960 = 3 x 320, each with one pixel less.
    "scale-work-area-height-784": ("1920x1080", "0, 0, 1920, 784", {}, 3),
    "scale-work-area-height-783": ("1920x1080", "0, 0, 1920, 783", {}, 2),
    "scale-work-area-width-960": ("1920x1080", "0, 0, 960, 1080", {}, 3),
    "scale-work-area-width-959": ("1920x1080", "0, 0, 959, 1080", {}, 2),
    # Several virtual desktops, each with its work area: the current one's
    # counts, whether it is smaller or larger than the first desktop's.
    "scale-second-desktop-smaller": ("1920x1080", ("0, 0, 1920, 1080, 0, 0, 960, 784", 1), {}, 3),
    "scale-second-desktop-larger": ("1920x1080", ("0, 0, 960, 784, 0, 0, 1920, 1080", 1), {}, 4),
    # The player's own choice wins.
    "scale-player-3": ("1920x1080", None, {"QUORVEL_SCALE": "3"}, 3),
    "scale-player-1": ("1920x1080", None, {"QUORVEL_SCALE": "1"}, 1),
    "scale-player-sdl12compat": ("1920x1080", None, {"SDL12COMPAT_WINDOW_SCALING": "2",
                                                     "QUORVEL_SCALE": "3"}, 2),
}


# Two monitors of one desktop under Xinerama, 1920x1080 and 1024x768, which
# Xvfb both puts at the top left corner: the smaller lies over the larger's
# top left part, where the window opens. The whole screen, the first monitor
# or the first desktop's work area would give 4. Each case: where the
# pointer is (window managers open a window on the monitor that holds it),
# whether the launcher finds xdotool to tell, the work area of each desktop
# (None: no window manager) and the current desktop, the scale expected.
MONITORS = {
    # On both monitors: the smaller, 1024x768 (3 x 320, but 768 - 64 < 3 x 240).
    "scale-monitors-pointer-on-both": ((100, 100), True, None, 0, 2),
    # On the larger alone: its 1920x1080.
    "scale-monitors-pointer-on-larger": ((1500, 900), True, None, 0, 4),
    # No xdotool, so the monitor cannot be told: the smaller.
    "scale-monitors-no-pointer": ((1500, 900), False, None, 0, 2),
    # The second desktop's work area, not the first's, on the larger monitor.
    "scale-monitors-second-desktop": ((1500, 700), True, "0, 0, 1920, 1080, 0, 0, 1920, 783",
                                      1, 2),
}


def monitors(name):
    (px, py), pointer, area, desktop, n = MONITORS[name]
    pics = e2e.Pictures(os.path.join(tree("/usr"), "share", "games", "quorvel", "img"))
    with blackbox.Xvfb("1920x1080", more_screens=["1024x768"]) as xvfb:
        heads = xvfb.run("xdpyinfo", "-ext", "XINERAMA")
        if "head #1: 1024x768" not in heads:
            raise AssertionError("the X server has no second monitor of 1024x768: %s"
                                 % heads[-500:])
        xvfb.run("xdotool", "mousemove", str(px), str(py))
        if area:
            xvfb.run("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area)
            xvfb.run("xprop", "-root", "-f", "_NET_CURRENT_DESKTOP", "32c", "-set",
                     "_NET_CURRENT_DESKTOP", str(desktop))
        folder = tempfile.mkdtemp(prefix="quorvel-launch-path-")
        try:
            env = None if pointer else {"PATH": path_without(folder, DIALOGS, ["xdotool"])}
            with Run(name, [os.path.join(tree("/usr"), "games", "quorvel")], xvfb, env) as run:
                run.q.wait_window(width=320 * n, height=240 * n)
                run.q.wait_scaled_screen(e2e.menu_screen(pics, 0), n, 30, run.shot("menu.png"))
                run.quit_from_menu(pics, n)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def scale(name):
    size, area, env, n = SCALES[name]
    pics = e2e.Pictures(os.path.join(tree("/usr"), "share", "games", "quorvel", "img"))
    with blackbox.Xvfb(size) as xvfb:
        if area:
            area, desktop = area if isinstance(area, tuple) else (area, None)
            xvfb.run("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area)
            if desktop is not None:
                xvfb.run("xprop", "-root", "-f", "_NET_CURRENT_DESKTOP", "32c", "-set",
                         "_NET_CURRENT_DESKTOP", str(desktop))
        with Run(name, [os.path.join(tree("/usr"), "games", "quorvel")], xvfb, env) as run:
            run.q.wait_window(width=320 * n, height=240 * n)
            run.q.wait_scaled_screen(e2e.menu_screen(pics, 0), n, 60, run.shot("menu.png"))
            run.quit_from_menu(pics, n)




# ---------------------------------------------------------------------------
# No sound device. The sound libraries are given nothing to open: ALSA a
# configuration with no device, the sound servers addresses where none
# listens; a "device" is ALSA's null one.
NO_SERVERS = {"PULSE_SERVER": "unix:/nonexistent/quorvel-pulse",
              "PIPEWIRE_REMOTE": "/nonexistent/quorvel-pipewire",
              "JACK_NO_START_SERVER": "1", "SDL_AUDIODRIVER": None}
NO_SOUND_LINE = LINES["kNoSoundDevice"]
SOUND_FAILED = [LINES["kSoundInitFailed"], LINES["kStartFailed"]]


def sound_env(folder, device):
    path = os.path.join(folder, "asound.conf")
    with open(path, "w") as f:
        f.write("pcm.!default { type null }\n" if device else "\n")
    env = dict(NO_SERVERS)
    env["ALSA_CONFIG_PATH"] = path
    return env


def installed_copy(folder, damage_font=False):
    """A copy of the /usr install in `folder` (its font damaged if asked):
    the launcher finds everything from where it lies."""
    root = os.path.join(folder, "root")
    shutil.copytree(destdir("/usr"), root, symlinks=True)
    if damage_font:
        with open(os.path.join(root, "usr", "share", "games", "quorvel", "img",
                               "hyperfont.ttf"), "wb") as f:
            f.write(b"no font at all\n" * 8)
    return root


# Each case: a sound device or none, what the player set, the font damaged,
# and what comes: the menu, or a failure whose last lines are given.
SOUNDS = {
    "sound-none-plays-without": (False, {}, False, None),
    "sound-device-plays-with": (True, {}, False, None),
    "sound-none-player-driver-fails": (False, {"SDL_AUDIODRIVER": "alsa"}, False, SOUND_FAILED),
    "sound-none-damaged-font-fails": (False, {}, True, [LINES["kStartFailed"]]),
}


def sound(name):
    device, player, damaged, failure = SOUNDS[name]
    pics = e2e.Pictures(os.path.join(tree("/usr"), "share", "games", "quorvel", "img"))
    work = tempfile.mkdtemp(prefix="quorvel-sound-")
    try:
        root = installed_copy(work, damaged)
        env = sound_env(work, device)
        env.update(player)
        with blackbox.Xvfb() as xvfb, \
                Run(name, [os.path.join(root, "usr", "games", "quorvel")], xvfb, env) as run:
            q = run.q
            retried = not device and "SDL_AUDIODRIVER" not in player
            if failure is None:
                q.wait_window()
                q.wait_screen(e2e.menu_screen(pics, 0), 60, run.shot("menu.png"))
                # Shown while the program runs, as it prints it: no pipe holds it.
                q.wait_line_count(LINES["kShowingMenu"], 1, 20)
                run.quit_from_menu(pics)
            else:
                status = q.wait_end(30)
                lines = q.lines()
                if status != 1 or lines[-len(failure):] != failure:
                    raise AssertionError("status %s (want 1), last lines %r (want %r); stderr %r"
                                         % (status, lines, failure, q.stderr()[-2000:]))
                if damaged and not any(l.startswith("Error loading font.") for l in lines):
                    raise AssertionError("no font error in %r" % lines)
            lines = q.lines()
            errors = q.stderr().splitlines()
            said = errors.count(NO_SOUND_LINE)
            if said != (1 if retried else 0):
                raise AssertionError("%r on standard error %d times (want %d): %r"
                                     % (NO_SOUND_LINE, said, 1 if retried else 0, errors))
            # The failed first start is not shown: neither its lines nor the
            # sound library's complaints.
            mixer = [l for l in lines if l.startswith("Compiled with SDL_mixer version: ")]
            if len(mixer) != 1:
                raise AssertionError("the mixer's version line %d times: %r" % (len(mixer), lines))
            if retried and (SOUND_FAILED[0] in lines or any("ALSA" in l for l in errors)):
                raise AssertionError("the failed first start shows: %r; stderr %r"
                                     % (lines, errors))
    finally:
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------------------
# A failed start from the desktop shows the program's lines in a dialog
# titled Quorvel, and only from the desktop. Each case: started from the
# desktop entry or by the launcher's path, the display (None: no display at
# all), the dialog programs left on PATH, the environment, the font damaged,
# the program's line expected on standard output and in the dialog, and
# whether a dialog shows it.
DIALOGS = ("zenity", "kdialog", "xmessage")
FAILURES = {
    "dialog-damaged-font-zenity": (True, True, ("zenity",), {}, True, "Error loading font.", True),
    "dialog-damaged-font-xmessage": (True, True, ("xmessage",), {}, True, "Error loading font.",
                                     True),
    "dialog-no-video-driver": (True, True, DIALOGS, {"SDL_VIDEODRIVER": "nosuchdriver"}, False,
                               "Couldn't initialize SDL: ", True),
    "dialog-none-without-display": (True, False, DIALOGS, {}, True, "Couldn't initialize SDL: ",
                                    False),
    "dialog-none-from-a-terminal": (False, True, DIALOGS, {}, True, "Error loading font.", False),
}


def path_without(folder, dialogs, others=()):
    """A PATH folder with every program of PATH but the dialog programs not
    in `dialogs` and the programs `others`."""
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir)
    for d in os.environ["PATH"].split(":"):
        if not os.path.isdir(d):
            continue
        for name in os.listdir(d):
            target = os.path.join(bin_dir, name)
            if ((name in DIALOGS and name not in dialogs) or name in others
                    or os.path.lexists(target)):
                continue
            os.symlink(os.path.join(d, name), target)
    return bin_dir


def failure(name):
    desktop, display, dialogs, env, damaged, line, shown = FAILURES[name]
    work = tempfile.mkdtemp(prefix="quorvel-failure-")
    xvfb = blackbox.Xvfb() if display else None
    try:
        root = installed_copy(work, damaged)
        argv = (desktop_exec("/usr", root) if desktop
                else [os.path.join(root, "usr", "games", "quorvel")])
        env = dict(env)
        env["PATH"] = path_without(work, dialogs)
        with Run(name, argv, xvfb, env) as run:
            q = run.q
            if not shown:
                # Nothing waits for a dialog: the launcher ends with the
                # program's status, its lines where they always go.
                status = q.wait_end(30)
                left = q.children()
                shown = xvfb.windows("Quorvel") if xvfb else []
                if status != 1 or left or shown:
                    raise AssertionError("status %s (want 1), processes left %r, windows %r"
                                         % (status, left, shown))
                if not any(l.startswith(line) for l in q.lines()):
                    raise AssertionError("the program's lines are not on standard output: %r"
                                         % q.lines())
                return

            def dialog():
                for pid, args in q.children():
                    if args and os.path.basename(args[0]) in DIALOGS:
                        windows = [w for w in xvfb.windows("Quorvel") if w[1] != "quorvel"]
                        if windows:
                            return pid, args, windows
                return None
            dialog.__doc__ = "a dialog titled Quorvel"
            pid, args, windows = q.wait_for(dialog, 60, step=0.2)
            q.screenshot(run.shot("dialog.png"))
            tool = os.path.basename(args[0])
            if tool not in dialogs:
                raise AssertionError("the dialog is %s's, not one of %r" % (tool, dialogs))
            text = " ".join(args)
            for want in (line, LINES["kStartFailed"]):
                if want not in text:
                    raise AssertionError("the dialog (%r) does not show %r" % (args, want))
            # The program's lines also went where they always go.
            if LINES["kStartFailed"] not in q.lines():
                raise AssertionError("standard output holds %r" % q.lines())
            os.kill(pid, signal.SIGTERM)
            status = q.wait_end(30)
            if status != 1:
                raise AssertionError("the launcher's status %s after the dialog, not 1" % status)
    finally:
        if xvfb:
            xvfb.stop()
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------------------
# A signal while the launcher stays to show the program's lines (a sound
# device opened, so nothing was held back for long): the launcher and the
# program both end by it, as the program alone does when it is started
# directly, and a run that someone ended shows no dialog, even from the
# desktop; a crash (an abort) from the desktop does. Each case: the signal;
# where it goes: to the launcher alone (a terminate signal from outside), to
# the whole group (Ctrl-C in its terminal) or to the program alone (the
# session ending it); and whether the launcher was started from the desktop
# entry.
SIGNALS = {
    "signal-terminate-the-launcher": (signal.SIGTERM, "launcher", False),
    "signal-ctrl-c-in-the-terminal": (signal.SIGINT, "group", False),
    "signal-terminate-the-program": (signal.SIGTERM, "program", False),
    "signal-desktop-terminate-the-launcher": (signal.SIGTERM, "launcher", True),
    "signal-desktop-terminate-the-program": (signal.SIGTERM, "program", True),
    "signal-desktop-hang-up-the-program": (signal.SIGHUP, "program", True),
    "signal-desktop-interrupt-the-program": (signal.SIGINT, "program", True),
    "signal-desktop-abort-shows-a-dialog": (signal.SIGABRT, "program", True),
}


def dialog_windows(xvfb, session):
    """The dialogs titled Quorvel on `xvfb` that a process of the launcher's
    `session` shows: every such window but the game's, less those whose
    process (_NET_WM_PID) is of another session (a display number is used
    again once its server is gone, and a dialog of another test may reach
    this one's)."""
    found = []
    for w in xvfb.windows("Quorvel"):
        if w[1] == "quorvel":
            continue
        said = subprocess.run(["xprop", "-id", w[0], "_NET_WM_PID"], env=xvfb.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        pid = said.rsplit("=", 1)[-1].strip()
        if pid.isdigit():
            try:
                with open("/proc/%s/stat" % pid) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[3]) != session:
                        continue
            except (OSError, ValueError, IndexError):
                pass
        found.append(w)
    return found


def signalled(name):
    sig, whom, desktop = SIGNALS[name]
    crash = sig == signal.SIGABRT
    pics = e2e.Pictures(os.path.join(tree("/usr"), "share", "games", "quorvel", "img"))
    with blackbox.Xvfb() as xvfb, Run(name, None, xvfb) as run:
        argv = (desktop_exec("/usr") if desktop
                else [os.path.join(tree("/usr"), "games", "quorvel")])
        run.start(argv, sound_env(run.folder, True))
        q = run.q
        q.wait_window()
        q.wait_screen(e2e.menu_screen(pics, 0), 60, run.shot("menu.png"))
        program = [pid for pid, args in q.children() if args and args[0].endswith("/quorvel")]
        if len(program) != 1:
            raise AssertionError("the launcher runs %r, not one program" % q.children())
        if whom == "group":
            os.killpg(q.pid, sig)
        elif whom == "program":
            os.kill(program[0], sig)
        else:
            q.proc.send_signal(sig)
        if crash:
            def dialog():
                return dialog_windows(xvfb, q.pid)
            dialog.__doc__ = "a dialog after the program's crash"
            q.wait_for(dialog, 60, step=0.2)
            q.screenshot(run.shot("dialog.png"))
            for pid, args in q.children():
                if args and os.path.basename(args[0]) in DIALOGS:
                    os.kill(pid, signal.SIGTERM)
        status = q.wait_end(20)
        shown = dialog_windows(xvfb, q.pid)
        if not crash and shown:
            raise AssertionError("a dialog after %s: %r" % (sig.name, shown))
        if status != -sig:
            raise AssertionError("the launcher's status after %s to the %s: %s, not ended by it"
                                 " (%d)" % (sig.name, whom, status, -sig))

        # The launcher waits for the program before it ends itself.
        try:
            with open("/proc/%d/stat" % program[0]) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            state = "gone"
        if state not in ("gone", "Z"):
            raise AssertionError("the program (pid %d) still runs after the launcher ended by %s"
                                 " (state %s)" % (program[0], sig.name, state))


# ---------------------------------------------------------------------------
# The display goes away in the middle of a run started from the desktop: the
# program ends, and the launcher with it, with nothing left waiting on a
# display that is gone (a dialog among them). Each case: the screen's size,
# which chooses the SDL 1.2 that runs the program (at 640x480 the window is
# not scaled and the program's own SDL 1.2 runs it; at 1920x1080 it is
# scaled, by sdl12-compat where it is a library of its own).
DISPLAY_GONE = {
    "display-gone-unscaled": "640x480",
    "display-gone-scaled": "1920x1080",
}


def display_gone(name):
    size = DISPLAY_GONE[name]
    xvfb = blackbox.Xvfb(size)
    try:
        with Run(name, None, xvfb) as run:
            run.start(desktop_exec("/usr"), sound_env(run.folder, True))
            q = run.q
            found = []

            def window():
                found[:] = [w for w in xvfb.windows("Quorvel") if w[1] == "quorvel"]
                return found
            window.__doc__ = "the game's window"
            q.wait_for(window, 20, step=0.1)
            q.wait_line_count(LINES["kShowingMenu"], 1, 20)
            program = [pid for pid, args in q.children() if args and args[0].endswith("/quorvel")]
            xvfb.vanish()
            status = q.wait_end(60)
            left = q.children()
            if left:
                raise AssertionError("the launcher ended (status %s), %r still run"
                                     % (status, left))
            if status == 0:
                raise AssertionError("the launcher's status 0 after the display went away")
            for pid in program:
                if os.path.exists("/proc/%d" % pid):
                    with open("/proc/%d/stat" % pid) as f:
                        state = f.read().rsplit(")", 1)[1].split()[0]
                    if state != "Z":
                        raise AssertionError("the program (pid %d) still runs (state %s)"
                                             % (pid, state))
    finally:
        xvfb.stop()


CASES = {}
CASES.update({name: launch for name in STARTS})
CASES.update({name: scale for name in SCALES})
CASES.update({name: monitors for name in MONITORS})
CASES.update({name: sound for name in SOUNDS})
CASES.update({name: failure for name in FAILURES})
CASES.update({name: signalled for name in SIGNALS})
CASES.update({name: display_gone for name in DISPLAY_GONE})


# ---------------------------------------------------------------------------
# The system's own installed game (--installed), started as a player starts
# it, on a screen of a common size and with no sound device: its menu shows
# in a window four times the picture's size, pixel for pixel, it says once
# that it plays without sound, and its quit entry ends it normally. The
# deadlines allow for a root of another architecture, emulated
# (tools/test-in --arch).
def installed():
    pics = e2e.Pictures("/usr/share/games/quorvel/img")
    with blackbox.Xvfb("1920x1080") as xvfb, \
            Run("installed", ["/usr/games/quorvel"], xvfb, {"SDL_AUDIODRIVER": None}) as run:
        run.q.wait_window(60, 1280, 960)
        run.q.wait_scaled_screen(e2e.menu_screen(pics, 0), 4, 60, run.shot("menu.png"))
        print("the installed quorvel shows its menu, 4 times as large")
        run.quit_from_menu(pics, 4)
        errors = run.q.stderr().splitlines()
        if errors.count(NO_SOUND_LINE) != 1:
            raise AssertionError("%r on standard error %d times (want 1): %r"
                                 % (NO_SOUND_LINE, errors.count(NO_SOUND_LINE), errors))


def main(argv):
    if len(argv) == 2 and argv[1] == "--installed":
        installed()
        print("passed: the installed game")
        return 0
    return case_script.main(argv, __doc__, CASES, lambda name: CASES[name](name))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
