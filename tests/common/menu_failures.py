# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The table of how the menu fails, read from menu_failures.h beside this
file, so the scripts and the C++ tests share one table."""
import os
import re

_START = "inline constexpr MenuFailure kMenuFailures[] = {"
_ROW = re.compile(r'^\s*\{"([^"]+)", "([^"]+)", "([^"]+)"\},\s*$')


def menu_failures():
    """(what, file, line) for each of the menu's files: the line the menu
    prints after "Showing menu now" when that file does not load. Every line
    of the table is a row written as the header writes them (or a comment):
    a line it cannot read is an error, never a row left out."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_failures.h")
    with open(path) as f:
        lines = f.read().splitlines()
    if _START not in lines:
        raise AssertionError("%s: no line %r" % (path, _START))
    rows = []
    for number, line in enumerate(lines[lines.index(_START) + 1:], lines.index(_START) + 2):
        if line.strip() == "};":
            break
        if not line.strip() or line.strip().startswith("//"):
            continue
        m = _ROW.match(line)
        if not m:
            raise AssertionError("%s:%d: not a row of the table: %r" % (path, number, line))
        rows.append(m.groups())
    else:
        raise AssertionError("%s: the table has no end (a line \"};\")" % path)
    if not rows:
        raise AssertionError("no rows in " + path)
    return rows
