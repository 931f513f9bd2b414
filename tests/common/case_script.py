# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The command line every case script shares (`SCRIPT --list` names its
cases, CTest's configure step reads them; `SCRIPT CASE` runs one), and the
running of one case that holds something to close. The standard library
only: scripts that start no program import it too."""


def main(argv, doc, names, run_one=None):
    """`--list` prints each of `names`, one a line; one of `names` is run by
    run_one(NAME) (default: names[NAME](), for a table of cases) and then
    "passed: NAME" is printed; anything else prints `doc`, with status 2.
    An exception from the case ends the script with its traceback."""
    if len(argv) == 2 and argv[1] == "--list":
        for name in names:
            print(name)
        return 0
    if len(argv) != 2 or argv[1] not in names:
        print(doc)
        return 2
    (run_one or (lambda name: names[name]()))(argv[1])
    print("passed: " + argv[1])
    return 0


def run(case, body):
    """body(case), then case.close(), however the body ends."""
    try:
        body(case)
    finally:
        case.close()
