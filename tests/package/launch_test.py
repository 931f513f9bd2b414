#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The installed launcher, started the ways a player starts it, from a folder
that is neither the data folder nor the installed tree, in an X server of its
own: the menu shows the installed pictures, Up moves its highlight to the
quit entry, and Return there ends the program with status 0 and its two
normal closing lines. Started, driven and watched as the end-to-end tests
do it (tests/e2e/quorvel_e2e.py, tests/common/blackbox.py).

    launch_test.py CASE       runs one case (CTest runs each as a test of its own)
    launch_test.py --list     names every case
    launch_test.py --installed
                              runs every case of the prefix /usr against this
                              system's own installed game (the .deb installed
                              into a clean root, tools/test-in)

Taken from the environment (CTest sets them):
    QUORVEL_INSTALL_STAGE  the install fixture's folder: usr-root/ and local-root/
    QUORVEL_SHOTS          where the screenshots go (a folder per case)
"""

import glob
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import quorvel_e2e as e2e  # noqa: E402
import blackbox  # noqa: E402  (found through quorvel_e2e's path)

STAGE = os.environ.get("QUORVEL_INSTALL_STAGE", "")
SHOTS = os.environ.get("QUORVEL_SHOTS", "launch-shots")
ROOTS = {"/usr": "usr-root", "/usr/local": "local-root"}  # the prefix's DESTDIR below STAGE

SHUT_DOWN = "SDL, SDL_mixer, and TTF have been shut down."
EXITING = "Quorvel is exiting normally."


INSTALLED = False  # --installed: the system's own tree, not the stage's


def destdir(prefix):
    return "/" if INSTALLED else os.path.join(STAGE, ROOTS[prefix])


def tree(prefix):
    """The installed tree of `prefix` below its DESTDIR."""
    return os.path.join(destdir(prefix), prefix.lstrip("/"))


def desktop_exec(prefix):
    """The command of the prefix's one desktop entry, below its DESTDIR."""
    entries = glob.glob(os.path.join(tree(prefix), "share", "applications", "*.desktop"))
    if len(entries) != 1:
        raise AssertionError("%d desktop entries in %s, not one" % (len(entries), tree(prefix)))
    with open(entries[0]) as f:
        for line in f:
            if line.startswith("Exec="):
                return os.path.join(destdir(prefix), line[5:].strip().lstrip("/"))
    raise AssertionError("%s has no Exec= line" % entries[0])


def desktop_command(prefix, folder):
    return desktop_exec(prefix), None


def by_name_in_path(prefix, folder):
    return "quorvel", {"PATH": os.path.join(tree(prefix), "games") + ":" + os.environ["PATH"]}


def link_in_another_folder(prefix, folder):
    os.symlink(os.path.join(tree(prefix), "games", "quorvel"), os.path.join(folder, "quorvel"))
    return "./quorvel", None


# Each case: the prefix installed, and how the command is found.
CASES = {
    "desktop-command": ("/usr", desktop_command),
    "by-name-in-path": ("/usr/local", by_name_in_path),
    "link-in-another-folder": ("/usr", link_in_another_folder),
}


def launch(name):
    prefix, start = CASES[name]
    shots = os.path.join(SHOTS, name)
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    pics = e2e.Pictures(os.path.join(tree(prefix), "share", "games", "quorvel", "img"))
    folder = tempfile.mkdtemp(prefix="quorvel-launch-")
    xvfb = blackbox.Xvfb()
    q = None
    try:
        command, env = start(prefix, folder)
        q = e2e.Quorvel(command, folder, xvfb, env)
        q.wait_window(timeout=60)
        # A menu that could not load its pictures returns at once, and never
        # shows them. The deadlines allow for a root of another
        # architecture, emulated (tools/test-in --arch).
        q.wait_screen(e2e.menu_screen(pics, 0), 60, os.path.join(shots, "menu.png"))
        q.wait_screen(e2e.menu_screen(pics, 2), 20, os.path.join(shots, "menu-quit.png"),
                      hold="Up")
        status = q.wait_end(30, hold="Return")
        lines = q.lines()
        if status != 0 or lines[-2:] != [SHUT_DOWN, EXITING]:
            raise AssertionError("%s of %s from %s: status %s (want 0), last lines %r (want %r);"
                                 " stderr: %r" % (command, prefix, folder, status, lines[-2:],
                                                  [SHUT_DOWN, EXITING], q.stderr()[-2000:]))
    finally:
        if q:
            q.stop()
        xvfb.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main(argv):
    global INSTALLED
    if len(argv) == 2 and argv[1] == "--list":
        for name in CASES:
            print(name)
        return 0
    if len(argv) == 2 and argv[1] == "--installed":
        INSTALLED = True
        for name, (prefix, _) in CASES.items():
            if prefix == "/usr":
                launch(name)
                print("passed: %s, the installed game" % name)
        return 0
    if len(argv) != 2 or argv[1] not in CASES:
        print(__doc__)
        return 2
    launch(argv[1])
    print("passed: " + argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
