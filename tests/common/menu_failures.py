# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The table of how the menu fails, read from menu_failures.h beside this
file, so the scripts and the C++ tests share one table."""
import os
import re

_ROW = re.compile(r'^\s*\{"([^"]+)", "([^"]+)", "([^"]+)"\},\s*$', re.M)


def menu_failures():
    """(what, file, line) for each of the menu's files: the line the menu
    prints after "Showing menu now" when that file does not load."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_failures.h")
    with open(path) as f:
        rows = _ROW.findall(f.read())
    if not rows:
        raise AssertionError("no rows in " + path)
    return rows
