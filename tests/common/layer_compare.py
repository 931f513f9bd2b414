#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Runs the pixel-format cases (layer_cases.cpp) built against the desktop's
SDL 1.2 and built for a platform with the SDL 1.2 layer, and fails on the
first case whose answers differ, naming the case, the first answer that
differs and both lines.

    layer_compare.py DESKTOP-PROGRAM FONT -- PLATFORM-COMMAND...

The platform's command gets the font's path last (under wine, give it the
path as the Windows program sees it).
"""

import subprocess
import sys

TIMEOUT_S = 120
# The words of a case's line that name the answers after them.
LABELS = {"bits", "bytes", "masks", "shifts", "losses", "flags", "colorkey", "alpha", "palette",
          "w", "h", "pitch", "map", "get"}


def cases(cmd, env=None):
    try:
        run = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT_S, env=env,
                             stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        raise AssertionError("%s did not end within %d s" % (cmd, TIMEOUT_S))
    out = run.stdout.replace("\r\n", "\n")
    if run.returncode != 0 or not out.endswith("done\n"):
        raise AssertionError("%s ended with %d before its last case:\n%s%s"
                             % (cmd, run.returncode, out, run.stderr[-3000:]))
    found = []
    for line in out.splitlines():
        name, sep, rest = line.partition(": case ")
        if sep:
            found.append((name, rest))
    return found


def first_difference(a, b):
    """The first word of the answers that differs, with the label before it."""
    wa, wb = a.split(), b.split()
    label = ""
    for i, (x, y) in enumerate(zip(wa, wb)):
        if x in LABELS:
            label = x
        if x != y:
            return "%s (word %d): %s, not %s" % (label, i + 1, y, x)
    return "the number of answers: %d, not %d" % (len(wb), len(wa))


def compare(desktop_program, font, platform, env=None):
    """Fails on the first case the platform's command (the layer) answers
    otherwise than the desktop's program; the number of cases."""
    desktop = cases([desktop_program, font])
    layer = cases(platform, env)
    if not desktop:
        raise AssertionError("the desktop run printed no case")
    for (name, a), (other, b) in zip(desktop, layer):
        if name != other:
            raise AssertionError("the desktop's case %r is %r on the layer" % (name, other))
        if a != b:
            raise AssertionError("%s: the layer answers otherwise in %s\n  desktop SDL 1.2: %s\n"
                                 "  layer:           %s" % (name, first_difference(a, b), a, b))
    if len(desktop) != len(layer):
        raise AssertionError("the desktop printed %d cases, the layer %d"
                             % (len(desktop), len(layer)))
    return len(desktop)


def main(argv):
    if len(argv) < 5 or argv[3] != "--":
        sys.exit(__doc__)
    try:
        n = compare(argv[1], argv[2], argv[4:])
    except AssertionError as e:
        sys.exit(str(e))
    print("%d cases alike" % n)


if __name__ == "__main__":
    main(sys.argv)
