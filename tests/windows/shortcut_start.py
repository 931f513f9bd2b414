#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Starts a shortcut as Explorer does, through wine's start, and stays until
the program it started has ended: a process for a test to wait on, as
wine's start waits for no shortcut's target.

    shortcut_start.py WINE SHORTCUT PROGRAM

PROGRAM: the target's Windows path, as its process names itself; only
processes in this wine prefix (WINEPREFIX) count. Status 0 once it has
ended, 1 when it never started within START_S.
"""

import os
import subprocess
import sys
import time

START_S = 30   # the target starts within this
LOOK_S = 0.1   # how often the processes are looked at


def running(program, prefix):
    """Whether a process of `program` runs in the wine prefix `prefix`."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
            if argv[0].decode("utf-8", "replace").lower() != program.lower():
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue  # gone meanwhile, or not ours to read
        if ("WINEPREFIX=" + prefix).encode() in env:
            return True
    return False


def main(argv):
    if len(argv) != 4:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    wine, shortcut, program = argv[1:]
    prefix = os.environ["WINEPREFIX"]
    subprocess.run([wine, "start", "/unix", shortcut], check=True)
    end = time.monotonic() + START_S
    while not running(program, prefix):
        if time.monotonic() > end:
            print("%s did not start within %d s" % (program, START_S), file=sys.stderr)
            return 1
        time.sleep(LOOK_S)
    while running(program, prefix):
        time.sleep(LOOK_S)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
