#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The whole program under valgrind memcheck, in a real X server.

A scripted session: the menu, a one-player game left with Escape, a
two-player game left with Escape, and the quit entry. It must end normally,
lose no memory for certain, and make no invalid read or write; what the
libraries themselves leak is named, entry by entry, in quorvel.supp.

usage: leak_check.py PROGRAM SOURCE_DIR SUPPRESSIONS LOG_DIR
"""
import os
import re
import shutil
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from blackbox import Program, Xvfb, make_folder  # noqa: E402
from program_lines import LINES  # noqa: E402

PROGRAM, SOURCE, SUPP, LOGS = sys.argv[1:5]
KEYS = ("none*2,return,none*80,escape,none*5,down,none*2,return,none*80,escape,"
        "none*5,down,none*2,down,none*2,return")

os.makedirs(LOGS, exist_ok=True)
log = os.path.join(LOGS, "memcheck.log")
work = make_folder(SOURCE)
try:
    with Xvfb() as x:
        valgrind = ["--tool=memcheck", "--leak-check=full", "--keep-debuginfo=yes",
                    "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                    "--suppressions=" + SUPP, "--gen-suppressions=all",
                    "--error-exitcode=42", "--log-file=" + log, PROGRAM]
        q = Program("valgrind", work, x, {
            "QUORVEL_KEYS": KEYS,
            # No session bus on a test machine: without this, SDL2
            # (under libsdl1.2-compat) starts dbus-launch to find one.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:"}, args=valgrind)
        try:
            status = q.wait(1200)
            lines = q.lines()
        finally:
            q.stop()
finally:
    shutil.rmtree(work, ignore_errors=True)

report = open(log).read()
problems = []
if status != 0:
    problems.append("status %d" % status)
if lines[-2:] != [LINES["kShutDown"], LINES["kExiting"]]:
    problems.append("did not end normally: %r" % lines[-4:])
if lines.count(LINES["kShowingMenu"]) != 3:
    problems.append("expected three menus: %r" % lines)
lost = re.search(r"definitely lost: ([\d,]+) bytes", report)
if lost and lost.group(1) != "0":
    problems.append("definitely lost: %s bytes" % lost.group(1))
errors = re.search(r"ERROR SUMMARY: (\d+) errors", report)
if not errors or errors.group(1) != "0":
    problems.append("memcheck errors: %s" % (errors.group(1) if errors else "no summary"))

print("\n".join(l for l in report.splitlines() if "SUMMARY" in l or "lost:" in l))
if problems:
    print("memcheck log: " + log)
    print(report[-20000:])
    print("FAILED: " + "; ".join(problems))
    sys.exit(1)
print("memcheck clean")
