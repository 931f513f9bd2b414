#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The ledger of deliberate oddities: every Quirk: and Mend: marker in src/
is listed in docs/behaviour.md with its file and function, and every item
listed there has its marker, as many times as it occurs.

A marker opens a // comment inside a function of a file in src/. An item of
docs/behaviour.md names each place on one line of its own:

    *Quirk: `src/ball.cpp`, `Ball::move`*
    *Mend: `src/game.cpp`, `startGame`; `src/main.cpp`, `main`*

usage: behaviour_ledger.py SOURCE_DIR
"""
import collections
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."

KINDS = ("Quirk", "Mend")
ANY_MARKER = re.compile(r"\b(Quirk|Mend):")
COMMENT_MARKER = re.compile(r"//\s*(Quirk|Mend):\s*\S")
# A function definition starts at column 0 and has no ';' after its '('.
DEFINITION = re.compile(
    r"^(?!(?:namespace|struct|class|enum|extern|using|return|static_assert|template|typedef)\b)"
    r"[A-Za-z_][^;(=]*?\b((?:[A-Za-z_]\w*::)?~?[A-Za-z_]\w*)\s*\([^;]*$")
DOCS_TAG = re.compile(r"^\s*(?:- )?\*(Quirk|Mend): ((?:`[^`]+`, `[^`]+`(?:; )?)+)\*\s*$")
PLACE = re.compile(r"`([^`]+)`, `([^`]+)`")


def source_markers(problems):
    """(kind, file, function) of every marker in src/, each with its line."""
    found = []
    src = os.path.join(ROOT, "src")
    for name in sorted(os.listdir(src)):
        if not name.endswith((".cpp", ".h")):
            continue
        rel = "src/" + name
        function = None
        with open(os.path.join(src, name)) as f:
            for number, line in enumerate(f, 1):
                if line.startswith("}"):
                    function = None
                elif DEFINITION.match(line):
                    function = DEFINITION.match(line).group(1)
                if not ANY_MARKER.search(line):
                    continue
                where = "%s:%d" % (rel, number)
                marker = COMMENT_MARKER.search(line)
                if marker is None:
                    problems.append("%s: a marker must open a // comment and say why: %s"
                                    % (where, line.strip()))
                elif function is None:
                    problems.append("%s: %s: outside any function" % (where, marker.group(1)))
                else:
                    found.append(((marker.group(1), rel, function), where))
    return found


def docs_places(problems):
    """(kind, file, function) of every place the docs list, each with its line."""
    found = []
    path = os.path.join(ROOT, "docs", "behaviour.md")
    fenced = False
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if line.startswith("```"):
                fenced = not fenced
            if fenced or not ANY_MARKER.search(line):
                continue
            where = "docs/behaviour.md:%d" % number
            tag = DOCS_TAG.match(line)
            if tag is None:
                # The definitions of the two markers quote them.
                if re.search(r"`(Quirk|Mend):`", line):
                    continue
                problems.append("%s: not a place line (*Quirk: `file`, `function`*): %s"
                                % (where, line.strip()))
                continue
            for file_name, function in PLACE.findall(tag.group(2)):
                found.append(((tag.group(1), file_name, function), where))
    return found


def main():
    problems = []
    in_source = source_markers(problems)
    in_docs = docs_places(problems)
    src_count = collections.Counter(key for key, _ in in_source)
    docs_count = collections.Counter(key for key, _ in in_docs)
    for key in sorted(set(src_count) | set(docs_count)):
        kind, file_name, function = key
        if src_count[key] != docs_count[key]:
            problems.append(
                "%s in %s, %s: %d marker(s) in the source (%s), %d item(s) in the docs (%s)"
                % (kind, file_name, function, src_count[key],
                   ", ".join(w for k, w in in_source if k == key) or "none",
                   docs_count[key], ", ".join(w for k, w in in_docs if k == key) or "none"))
    print("%d markers in src/, %d places in docs/behaviour.md"
          % (len(in_source), len(in_docs)))
    for p in problems:
        print("FAIL " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
