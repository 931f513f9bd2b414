# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Starts the real program for black-box tests, in an X server of its own
(Xvfb) or with none, and watches it the way a player does: key presses
through xdotool, pictures through ImageMagick's import, standard output from
a file. The one launcher of every black-box test: the end-to-end and
installed-launcher tests, the damaged-assets and leak checks, the Windows
program's tests under wine (Wine) and tools/screenshots import it. A module,
with no command line of its own.

The standard library, and Debian's python3-pil for reading pictures.
"""

import ctypes
import fcntl
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import PIL.Image

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

XVFB_START_S = 20  # an X server takes clients within this, however busy the machine
WINEBOOT_S = 300   # making a wine prefix from nothing, on a busy machine
STOP_GRACE_S = 5   # after SIGTERM, before SIGKILL

# ---------------------------------------------------------------------------
# Which SDL 1.2 the programs load.

_flavour = None


def sdl_flavour():
    """ "classic" or "compat": the answer of the sdl_flavour tool (built with
    the tests, QUORVEL_SDL_FLAVOUR), which loads SDL 1.2 the way the program
    does, from the same environment."""
    global _flavour
    if _flavour is None:
        tool = os.environ.get("QUORVEL_SDL_FLAVOUR")
        if not tool:
            raise RuntimeError("QUORVEL_SDL_FLAVOUR does not name the sdl_flavour tool")
        out = subprocess.run([tool], stdout=subprocess.PIPE, text=True, check=True).stdout.split()
        if not out or out[0] not in ("classic", "compat"):
            raise RuntimeError("%s answered %r, not classic or compat" % (tool, out))
        _flavour = out[0]
    return _flavour


def sdl_is_compat():
    return sdl_flavour() == "compat"


# ---------------------------------------------------------------------------
# Pictures, as import writes them (PNG) or any other: read in full by PIL.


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


def read_png(path):
    """The picture at `path`: RGB as it is, every other kind (grey, a
    palette, any alpha) as RGBA."""
    with PIL.Image.open(path) as picture:
        picture.load()
        mode = "RGB" if picture.mode == "RGB" else "RGBA"
        pixels = picture.convert(mode)
    channels = len(mode)
    data = pixels.tobytes()
    stride = pixels.width * channels
    rows = [data[y * stride:(y + 1) * stride] for y in range(pixels.height)]
    return Image(pixels.width, pixels.height, channels, rows)


# ---------------------------------------------------------------------------
# Child processes that go when their parent goes.

_PR_SET_PDEATHSIG = 1
_prctl = ctypes.CDLL(None, use_errno=True).prctl


def _die_with_parent():
    """In a new child, before exec: SIGKILL when the parent dies, so that
    nothing outlives a launcher that was itself killed."""
    _prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def _end_group(proc):
    """SIGTERM to the process group `proc` leads, SIGKILL if it is not gone
    after a grace time."""
    if proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(STOP_GRACE_S)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


# ---------------------------------------------------------------------------
# The X server.


# How long vanish() tries to take a gone display's address.
VANISH_BIND_S = 10


class Xvfb:
    """An X server on a display number it picks itself (-displayfd), so any
    number of tests can start one at once; 640x480 (or `size`, "WxH"), 24
    bits. Without key
    repeat (-r): a key held down is one press and one release however long
    it is held, where a repeat could reach a program too slow to see it
    for one, on a busy machine. With `more_screens` ("WxH" each) the server
    has a screen for each of those as well, joined under Xinerama as the
    monitors of one desktop; Xvfb puts every one at the top left corner, so
    they overlap there."""

    def __init__(self, size="640x480", more_screens=()):
        read_end, write_end = os.pipe()
        self.size = tuple(int(v) for v in size.split("x"))
        screens = ["-screen", "0", size + "x24"]
        for i, other in enumerate(more_screens, 1):
            screens += ["-screen", str(i), other + "x24"]
        if more_screens:
            screens.append("+xinerama")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end)] + screens +
            ["-noreset", "-nolisten", "tcp", "-r"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL, start_new_session=True, preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        end = time.monotonic() + XVFB_START_S
        with os.fdopen(read_end, "rb", buffering=0) as r:
            while not number.endswith(b"\n"):
                if time.monotonic() > end:
                    self.stop()
                    raise RuntimeError("Xvfb gave no display number within %d s"
                                       % XVFB_START_S)
                c = r.read(1)
                if not c:
                    status = self.proc.wait()
                    raise RuntimeError("Xvfb ended (status %s) before it gave a display number"
                                       % status)
                number += c
        self.name = ":" + number.decode().strip()

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.name
        return e

    def run(self, *args):
        """Runs a client of this server (xdotool, import, xprop); its output."""
        proc = subprocess.run(list(args), env=self.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        if proc.returncode != 0:
            raise AssertionError("%s on %s: status %d, %s" % (
                " ".join(args), self.name, proc.returncode, proc.stderr.decode()[-500:]))
        return proc.stdout.decode()

    def windows(self, name):
        """Every window titled `name` exactly: (id, class, width, height)."""
        found = []
        ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % name], env=self.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True).stdout.split()
        for wid in ids:
            # A window may go between the search and this look at it.
            look = subprocess.run(["xprop", "-id", wid, "WM_CLASS"], env=self.env(),
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                                  env=self.env(), stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
            if look.returncode != 0 or size.returncode != 0:
                continue
            geometry = dict(line.split("=", 1) for line in size.stdout.split())
            classes = look.stdout.split("=", 1)[-1].replace('"', "").split(",")
            found.append((wid, classes[-1].strip(), int(geometry["WIDTH"]),
                          int(geometry["HEIGHT"])))
        return found

    def stop(self):
        _end_group(self.proc)
        for sock in getattr(self, "held", ()):
            sock.close()
        self.held = []

    def vanish(self):
        """The display goes away, as when its X server dies, but its number
        stays taken until stop(): a socket of this process is bound, never
        listening, at the display's abstract address, where clients look
        first. No other test's Xvfb then starts on the number (it finds the
        address in use and takes another), and a client of the old display
        that tries again (a dialog shown after the loss) is refused at once
        instead of reaching another test's server."""
        _end_group(self.proc)
        # The address is free once the last of the server's descriptors is
        # closed, which may come a little after the server itself ends (a
        # child of its own); while it is not, the number stays taken anyway.
        address = "\0/tmp/.X11-unix/X" + self.name.lstrip(":")
        deadline = time.monotonic() + VANISH_BIND_S
        while True:
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                sock.bind(address)
                self.held = [sock]
                return
            except OSError:
                sock.close()
                if time.monotonic() > deadline:
                    return
                time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


# ---------------------------------------------------------------------------
# A window manager's request to close a window, through Xlib (libX11, which
# every X client here loads): the close button of a window's frame.

_CLIENT_MESSAGE = 33  # X's ClientMessage event type
_NO_EVENT_MASK = 0


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XGetWMProtocols.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                  ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                  ctypes.POINTER(ctypes.c_int)]
    x.XGetAtomName.restype = ctypes.c_void_p
    x.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_XEvent)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def ask_to_close(display, window):
    """Sends the window `window` (an id, as xdotool gives it) on the X
    server `display` what a window manager sends when the close button of
    its frame is pressed: a WM_PROTOCOLS client message carrying
    WM_DELETE_WINDOW, to the window itself, with no event mask. As a window
    manager does, it first makes sure the window asked for that message in
    its WM_PROTOCOLS (a window that did not would be killed instead)."""
    x = _xlib()
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open the X display %s" % display)
    try:
        wid = int(window, 0) if isinstance(window, str) else int(window)
        protocols_atom = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        delete_atom = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        listed = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_int(0)
        names = []
        if x.XGetWMProtocols(dpy, wid, ctypes.byref(listed), ctypes.byref(count)):
            for i in range(count.value):
                name = x.XGetAtomName(dpy, listed[i])
                names.append(ctypes.string_at(name).decode())
                x.XFree(name)
            x.XFree(listed)
        if "WM_DELETE_WINDOW" not in names:
            raise AssertionError("window %s does not take WM_DELETE_WINDOW: its WM_PROTOCOLS "
                                 "are %r" % (window, names))
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = wid
        event.xclient.message_type = protocols_atom
        event.xclient.format = 32
        event.xclient.data[0] = delete_atom
        event.xclient.data[1] = 0  # CurrentTime
        if x.XSendEvent(dpy, wid, 0, _NO_EVENT_MASK, ctypes.byref(event)) == 0:
            raise AssertionError("XSendEvent to window %s failed" % window)
        x.XSync(dpy, 0)
    finally:
        x.XCloseDisplay(dpy)


# ---------------------------------------------------------------------------
# Wine, for the Windows program.


class Wine:
    """Debian's wine, in a prefix (its C: drive and registry) of the tests'
    own: QUORVEL_WINEPREFIX, or a folder for this wine's version in the
    cache, ${XDG_CACHE_HOME:-$HOME/.cache}/quorvel/wine/VERSION/prefix. It is
    made once by wineboot, under a lock so that tests started together make
    it once, and kept. Wine's own messages are off (WINEDEBUG=-all)."""

    def __init__(self):
        # Debian's 64-bit wine itself: its wrapper, wine, asks on standard
        # error for the 32-bit one, which a 64-bit program does not need.
        self.wine = "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else "wine"
        self.version = subprocess.run([self.wine, "--version"], stdout=subprocess.PIPE, text=True,
                                      check=True).stdout.strip()
        prefix = os.environ.get("QUORVEL_WINEPREFIX")
        if not prefix:
            cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"),
                                                                     ".cache")
            prefix = os.path.join(cache, "quorvel", "wine", self.version, "prefix")
        self.prefix = prefix
        os.makedirs(os.path.dirname(prefix), exist_ok=True)
        with open(prefix + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.exists(os.path.join(prefix, "quorvel-ready")):
                self._boot()

    def _boot(self):
        shutil.rmtree(self.prefix, ignore_errors=True)
        # No display: wineboot needs none. No Mono or Gecko: the program
        # needs neither, and wine would offer to download them.
        env = self.env({"WINEDLLOVERRIDES": "mscoree,mshtml=", "WINEARCH": "win64"})
        env.pop("DISPLAY", None)
        proc = subprocess.run([self.wine, "wineboot", "--init"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                              timeout=WINEBOOT_S)
        subprocess.run([shutil.which("wineserver") or "/usr/lib/wine/wineserver64", "-w"], env=env,
                       timeout=WINEBOOT_S)
        if proc.returncode != 0 or not os.path.exists(os.path.join(self.prefix, "system.reg")):
            raise RuntimeError("wineboot made no prefix in %s (status %d): %s" % (
                self.prefix, proc.returncode, proc.stdout.decode("utf-8", "replace")[-2000:]))
        with open(os.path.join(self.prefix, "quorvel-ready"), "w") as f:
            f.write(self.version + "\n")

    def env(self, changes=None):
        e = dict(os.environ)
        e.update(changes or {})
        e.update({"WINEPREFIX": self.prefix, "WINEDEBUG": "-all"})
        return e

    def stop(self):
        """Ends everything running in the prefix, and its wineserver. Wine's
        desktop process belongs to the X server of the program that started
        it; the next program, on another X server, starts its own."""
        server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
        env = self.env()
        subprocess.run([server, "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=STOP_GRACE_S * 6)
        subprocess.run([server, "-w"], env=env, timeout=STOP_GRACE_S * 6)

    def argv(self, program, args=()):
        return [self.wine, program] + list(args)

    def user_folder(self, known):
        """A folder of the prefix's user as the Unix path: "LocalAppData"
        (C:\\users\\NAME\\AppData\\Local)."""
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"]
        if len(names) != 1:
            raise AssertionError("the prefix has users %r, not one" % names)
        return os.path.join(users, names[0], {"LocalAppData": "AppData/Local"}[known])


# ---------------------------------------------------------------------------
# The program.


def make_folder(assets_root, leave_out=()):
    """A fresh working folder holding copies of img/ and snd/, less the files
    named (relative paths such as "img/menu.png")."""
    folder = tempfile.mkdtemp(prefix="quorvel-blackbox-")
    for sub in ("img", "snd"):
        shutil.copytree(os.path.join(assets_root, sub), os.path.join(folder, sub))
    for name in leave_out:
        os.remove(os.path.join(folder, name))
    return folder


def program_env(xvfb, env_changes=None, video="x11"):
    """The environment a program gets: ours, on the X server `xvfb` (None:
    no display at all), SDL's `video` driver (x11; a Windows program's is
    windows), dummy audio, then `env_changes` (a value of None unsets the
    variable)."""
    env = dict(os.environ)
    for name in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "DISPLAY"):
        env.pop(name, None)
    env.update({"SDL_VIDEODRIVER": video, "SDL_AUDIODRIVER": "dummy"})
    if xvfb:
        env["DISPLAY"] = xvfb.name
    for name, value in (env_changes or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env



def guest_argv(argv):
    """A process's argument list as it started it. Under qemu-user (a root
    of another architecture, tools/test-in --arch) the kernel starts a
    foreign program through qemu's binfmt_misc entry, and /proc shows
    qemu's command line: the interpreter, with Debian's entries (flag P)
    the program's path, then the program's own list."""
    name = os.path.basename(argv[0]) if argv else ""
    if name.endswith("-binfmt-P"):
        return argv[2:]
    if name.startswith("qemu-"):
        return argv[1:]
    return argv

class Program:
    """A program (quorvel by default) started in `folder` on the X server
    `xvfb` (or None). Its standard output and error go to files in `folder`,
    unless `inherit` keeps ours. With `wine` (a Wine), a Windows program runs
    under it, from the working folder `cwd` (default `folder`)."""

    def __init__(self, binary, folder, xvfb, env_changes=None, args=(), inherit=False,
                 wine=None, cwd=None):
        self.folder = folder
        self.xvfb = xvfb
        self.out_path = os.path.join(folder, "stdout.txt")
        self.err_path = os.path.join(folder, "stderr.txt")
        env = program_env(xvfb, env_changes, video="x11" if wine is None else "windows")
        if wine is None:
            argv = [binary] + list(args)
            # The window's class, as the program names it.
            self.window_class = "^quorvel$"
        else:
            argv = wine.argv(binary, args)
            env = wine.env(env)
            # Wine's: the program's file name.
            self.window_class = "^" + os.path.basename(binary).replace(".", "\\.") + "$"
        common = dict(cwd=cwd or folder, env=env, stdin=subprocess.DEVNULL, start_new_session=True,
                      preexec_fn=_die_with_parent)
        if inherit:
            self.proc = subprocess.Popen(argv, **common)
        else:
            with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
                self.proc = subprocess.Popen(argv, stdout=out, stderr=err, **common)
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
        """Polls what() until it is true, and returns it; fails with a
        description after `timeout` seconds or once the program ended."""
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
                raise AssertionError("the program ended (status %s) while waiting for %s; "
                                     "output: %r; stderr: %r"
                                     % (self.proc.returncode, what.__doc__, self.lines(),
                                        self.stderr()[-2000:]))
            time.sleep(step)

    def wait_line_count(self, text, count, timeout, hold=None):
        """Waits until `text` is a line of the output `count` times, with the
        key `hold` held down meanwhile (if given)."""
        def seen():
            return self.lines().count(text) >= count
        seen.__doc__ = "line %r #%d" % (text, count)
        self.holding(hold, seen, timeout)

    def wait_end(self, timeout, hold=None):
        """Waits for the program's end, with `hold` held; its exit status."""
        def ended():
            return self.proc.poll() is not None
        ended.__doc__ = "the program's end"
        self.holding(hold, ended, timeout)
        return self.proc.returncode

    def holding(self, key, what, timeout, step=0.05):
        """wait_for(what), with `key` (if not None) held down until it is
        true: a key press as long as it takes the program to act on it. The
        X server is the test's and outlives the program, so a key-up that
        fails is a failure too."""
        if key is None:
            return self.wait_for(what, timeout, step)
        self.key_down(key)
        try:
            return self.wait_for(what, timeout, step)
        finally:
            self.key_up(key)

    def wait_window(self, timeout=20, width=320, height=240):
        """Finds the program's window and moves the pointer onto it, so the
        keys go there."""
        def found():
            ids = subprocess.run(["xdotool", "search", "--class", self.window_class],
                                 env=self.xvfb.env(), stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True).stdout.split()
            for wid in ids:
                # A window may go between the search and this look at it.
                look = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                                      env=self.xvfb.env(), stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True)
                if look.returncode != 0:
                    continue
                geometry = dict(line.split("=", 1) for line in look.stdout.split())
                if (geometry["WIDTH"], geometry["HEIGHT"]) == (str(width), str(height)):
                    return (wid, int(geometry["X"]), int(geometry["Y"]))
            return None
        found.__doc__ = "the quorvel window"
        self.window, x, y = self.wait_for(found, timeout, step=0.1)
        self.origin = (x, y)
        self.xvfb.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2))

    def ask_to_close(self):
        """Presses the close button of the window found by wait_window, as
        its window manager would pass it on (ask_to_close above)."""
        ask_to_close(self.xvfb.name, self.window)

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

    def window_screenshot(self, path):
        """The program's window alone (found by wait_window), kept at `path`;
        returned as an Image."""
        self.xvfb.run("import", "-window", self.window, "-define", "png:compression-filter=0",
                      "-define", "png:compression-level=1", "PNG24:" + path)
        return read_png(path)

    def children(self):
        """The processes the program (a launcher) started and that still run:
        (pid, argument list) for each."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                if parent != self.pid:
                    continue
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    argv = f.read().decode("utf-8", "replace").split("\0")[:-1]
            except (OSError, ValueError, IndexError):
                continue  # gone meanwhile
            found.append((int(entry), guest_argv(argv)))
        return found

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
            raise AssertionError("still running after %.0f s; output: %r"
                                 % (timeout, self.lines()))

    def stop(self):
        _end_group(self.proc)
