#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes SITE/build.json, the list of a build's files that the page's
service worker (web/sw.js) keeps whole, under a name made of their
contents, so a new build is a new name:

    {"build": NAME, "files": [PATH, ...], "later": [PATH, ...]}

(PATHs relative to SITE). The files after --later are the build's too, but
the worker keeps them only once the page asks for them: the files a first
visit does not load (the licence notice, the installed page's icon).

    packaging/web/build_list.py SITE [--later FILE]... FILE...
"""

import hashlib
import json
import os
import sys

NAME_CHARS = 16


def main():
    site = os.path.abspath(sys.argv[1])
    args = sys.argv[2:]
    later = []
    while "--later" in args:
        i = args.index("--later")
        later.append(args[i + 1])
        del args[i:i + 2]

    def rel(f):
        return os.path.relpath(os.path.abspath(f), site)
    later = sorted(rel(f) for f in later)
    files = sorted(rel(f) for f in args if rel(f) not in later)
    digest = hashlib.sha256()
    for f in sorted(files + later):
        with open(os.path.join(site, f), "rb") as data:
            digest.update(f.encode() + b"\0" + hashlib.sha256(data.read()).digest())
    text = json.dumps({"build": digest.hexdigest()[:NAME_CHARS], "files": files,
                       "later": later}) + "\n"
    part = os.path.join(site, "build.json.part")
    with open(part, "w") as out:
        out.write(text)
    os.replace(part, os.path.join(site, "build.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
