#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The doubles' __wrap_ definitions and the list of doubled calls
(doubled_calls.txt) name the same calls: a definition the list leaves out is
never called (the linker sends nothing to it), and a listed call without a
definition wraps nothing. The definitions are read from the compiled
doubles library by nm, so no way of writing one is missed.

    doubled_calls_check.py NM LIST ARCHIVE
"""

import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def listed(path):
    """The calls of the list file; a line that is neither a comment nor one
    C name is an error."""
    calls = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if not NAME.match(text):
                raise SystemExit("%s:%d: not one C name: %r" % (path, number, text))
            calls.append(text)
    return calls


def defined(nm, archive):
    """The calls the archive defines a __wrap_ function for."""
    out = subprocess.run([nm, "--defined-only", "-g", archive], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    if out.returncode != 0:
        raise SystemExit("%s %s: status %d, %s" % (nm, archive, out.returncode, out.stderr))
    names = set()
    for line in out.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TW" and fields[2].startswith("__wrap_"):
            names.add(fields[2][len("__wrap_"):])
    return names


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    nm, list_path, archive = argv[1:]
    calls = listed(list_path)
    wrapped = defined(nm, archive)
    problems = []
    twice = sorted({c for c in calls if calls.count(c) > 1})
    if twice:
        problems.append("listed twice in %s: %s" % (list_path, ", ".join(twice)))
    unlisted = sorted(wrapped - set(calls))
    if unlisted:
        problems.append("__wrap_ defined in %s but not listed in %s (never called): %s"
                        % (archive, list_path, ", ".join(unlisted)))
    undefined = sorted(set(calls) - wrapped)
    if undefined:
        problems.append("listed in %s but no __wrap_ defined in %s: %s"
                        % (list_path, archive, ", ".join(undefined)))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("the doubles define a __wrap_ for each listed call, and for no other")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
