#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Runs the blit cases (blit_cases.cpp) on the desktop's SDL 1.2 and on the
web build's layer under node, and fails on the first case whose result,
write-back or screen differs, naming both.

    blit_compare.py NATIVE-PROGRAM WEB-PROGRAM.js
"""

import subprocess
import sys


def lines(cmd):
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit("%s ended with %d:\n%s%s" % (cmd, run.returncode, run.stdout, run.stderr))
    return [line for line in run.stdout.splitlines() if ": rc " in line]


def main():
    native, web = sys.argv[1:3]
    desktop = lines([native])
    page = lines(["node", web])
    if not desktop:
        sys.exit("the desktop run printed no case")
    for i, (a, b) in enumerate(zip(desktop, page)):
        if a != b:
            sys.exit("case %d differs:\n  desktop SDL 1.2: %s\n  web layer:       %s" % (i + 1, a, b))
    if len(desktop) != len(page):
        sys.exit("the desktop run printed %d cases, the web run %d" % (len(desktop), len(page)))
    print("%d cases alike" % len(desktop))


if __name__ == "__main__":
    main()
