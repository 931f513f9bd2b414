# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The program's lines, read from src/lines.h, where the program and every
reader of its lines take them from."""
import os
import re

_LINE = re.compile(r'^inline constexpr char (k\w+)\[\] = "([^"\\]*)";$')


def program_lines():
    """{name: text} of every line the header names (kShowingMenu, ...). A
    definition ("inline constexpr ...") written another way is an error,
    never a name left out."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "lines.h")
    lines = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("inline constexpr"):
                continue
            m = _LINE.match(line.rstrip("\n"))
            if not m:
                raise AssertionError("%s:%d: not a line's definition as written there: %r"
                                     % (path, number, line.rstrip("\n")))
            lines[m.group(1)] = m.group(2)
    if not lines:
        raise AssertionError("no lines in " + path)
    return lines


LINES = program_lines()
