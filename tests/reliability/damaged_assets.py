#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Every asset file damaged in every way a player's disk can damage it.

Runs the whole program (scripted keyboard, its own clock, dummy video and
audio) once per case, in a folder holding a copy of img/ and snd/ with one
file replaced, and checks its lines and exit status. A case that crashes,
hangs or prints anything else fails.

usage: damaged_assets.py PROGRAM SOURCE_DIR FIXTURE_TOOL
(QUORVEL_SDL_FLAVOUR names the tool that tells which SDL 1.2 is loaded;
FIXTURE_TOOL is tests/common's fixture_tool, which writes the small pictures.)
"""
import os
import random
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import blackbox  # noqa: E402
from menu_failures import menu_failures  # noqa: E402
from program_lines import LINES  # noqa: E402

PROGRAM, SOURCE, FIXTURE_TOOL = sys.argv[1], sys.argv[2], sys.argv[3]

MIXER = LINES["kMixerLinePrefix"]
SHUTDOWN = [LINES["kShutDown"], LINES["kExiting"]]
# Into a one-player game, out with Escape, down to the quit entry.
KEYS = "none*2,return,none*20,escape,none*5,down,none*2,down,none*2,return"
WHOLE_RUN = [LINES["kShowingMenu"], LINES["kExitingMenu"]] * 2 + SHUTDOWN


def png(width, height):
    """Replaces a file with a small valid picture (fixture_tool's)."""
    def damage(path):
        subprocess.run([FIXTURE_TOOL, "png", path, str(width), str(height)], check=True)
    return damage


# The menu's own assets (tests/common/menu_failures.h): the menu's line,
# then the media are shut down, without the exit line.
MENU_FAILS = {file: line for _, file, line in menu_failures()}


# What the program says when each file does not load, after its first line.
def fails_to_load(name):
    if name == "img/hyperfont.ttf":
        return (1, ["Error loading font. *", LINES["kStartFailed"]])
    if name in MENU_FAILS:
        return (1, [LINES["kShowingMenu"], MENU_FAILS[name], SHUTDOWN[0]])
    if name in ("img/game.png", "img/game-sprites.png"):
        return (1, [LINES["kShowingMenu"], LINES["kExitingMenu"], LINES["kNoPng"],
                    "Error loading images. Aborting."])
    if name == "snd/bounce.wav":
        return (1, [LINES["kShowingMenu"], LINES["kExitingMenu"], "Mix_LoadWAV error occurred: *",
                    "Error loading sounds. Aborting."])
    raise ValueError(name)


FILES = ["img/hyperfont.ttf", "img/game.png", "img/game-sprites.png", "img/menu.png",
         "img/menu-opts.png", "snd/bounce.wav", "snd/menu-opt.wav"]


def damage_empty(path):
    open(path, "wb").close()


def damage_truncated(path):
    data = open(path, "rb").read()
    open(path, "wb").write(data[: len(data) // 2])


def damage_random(path):
    size = os.path.getsize(path)
    # Seeded by the asset's own name ("img/menu.png"), never by the folder
    # it was copied to: the same bytes every run. Bytes drawn afresh each
    # run now and then make a picture SDL_image takes (its TGA reader looks
    # for no signature), and the case would pass or fail by chance.
    name = "/".join(path.split(os.sep)[-2:])
    rnd = random.Random(name.encode() + b"random")
    open(path, "wb").write(bytes(rnd.getrandbits(8) for _ in range(size)))


def damage_directory(path):
    os.remove(path)
    os.mkdir(path)


DAMAGES = [("empty", damage_empty), ("truncated", damage_truncated),
           ("random bytes", damage_random), ("a directory", damage_directory)]

# Where the two SDL 1.2 implementations load a damaged file differently, the
# table gives the outcome of each.
COMPAT = blackbox.sdl_is_compat()

# (file, damage, how, expected status, expected lines after the mixer's line)
CASES = []
for name in FILES:
    for how, damage in DAMAGES:
        status, lines = fails_to_load(name)
        if name == "img/hyperfont.ttf" and how == "truncated":
            # FreeType reads a font's tables as it needs them: the first half
            # of the file opens, and the game draws whatever digits it can.
            status, lines = 0, WHOLE_RUN
        if name.endswith(".wav") and how == "truncated" and COMPAT:
            # The SDL2-based library loads a WAV whose data chunk is cut
            # short, and plays what is there; classic SDL refuses the file.
            status, lines = 0, WHOLE_RUN
        CASES.append((name, how, damage, status, lines))
# Pictures that load but are smaller than the program expects: it keeps
# running, the blits clip, and the whole scripted run ends normally.
CASES.append(("img/game-sprites.png", "1x1 picture", png(1, 1), 0, WHOLE_RUN))
CASES.append(("img/menu-opts.png", "40 rows only", png(180, 40), 0, WHOLE_RUN))
CASES.append(("img/menu-opts.png", "1x1 picture", png(1, 1), 0, WHOLE_RUN))
CASES.append(("img/menu.png", "1x1 picture", png(1, 1), 0, WHOLE_RUN))
CASES.append(("img/game.png", "1x1 picture", png(1, 1), 0, WHOLE_RUN))


def matches(lines, expected):
    if len(lines) != len(expected):
        return False
    for got, want in zip(lines, expected):
        if want.endswith("*"):
            if not got.startswith(want[:-1]) or len(got) <= len(want) - 1:
                return False
        elif got != want:
            return False
    return True


def run_case(name, how, damage, status, expected):
    work = blackbox.make_folder(SOURCE)
    q = None
    try:
        damage(os.path.join(work, name))
        q = blackbox.Program(PROGRAM, work, None,
                             {"SDL_VIDEODRIVER": "dummy", "QUORVEL_KEYS": KEYS})
        try:
            got_status = q.wait(60)
        except AssertionError:
            return "hung: " + q.stderr()[-2000:]
        lines = q.lines()
        problems = []
        if got_status != status:
            problems.append("status %d, expected %d" % (got_status, status))
        if not lines or not lines[0].startswith(MIXER):
            problems.append("first line is not the mixer's")
        elif not matches(lines[1:], expected):
            problems.append("lines differ")
        if problems:
            return "; ".join(problems) + "\n    got: %r\n    expected: %r\n    stderr: %s" % (
                lines[1:], expected, q.stderr()[-2000:])
        return None
    finally:
        if q:
            q.stop()
        shutil.rmtree(work, ignore_errors=True)


failures = 0
for name, how, damage, status, expected in CASES:
    problem = run_case(name, how, damage, status, expected)
    print("%-5s %s, %s" % ("ok" if problem is None else "FAIL", name, how))
    if problem:
        print("    " + problem)
        failures += 1
print("%d cases, %d failed" % (len(CASES), failures))
sys.exit(1 if failures else 0)
