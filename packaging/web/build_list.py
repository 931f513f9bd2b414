#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes SITE/build.json, the list of a build's files that the page's
service worker (web/sw.js) keeps whole, under a name made of their
contents, so a new build is a new name:

    {"build": NAME, "files": [PATH, ...]}      (PATHs relative to SITE)

    packaging/web/build_list.py SITE FILE...
"""

import hashlib
import json
import os
import sys

NAME_CHARS = 16


def main():
    site = os.path.abspath(sys.argv[1])
    files = sorted(os.path.relpath(os.path.abspath(f), site) for f in sys.argv[2:])
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(site, f), "rb") as data:
            digest.update(f.encode() + b"\0" + hashlib.sha256(data.read()).digest())
    text = json.dumps({"build": digest.hexdigest()[:NAME_CHARS], "files": files}) + "\n"
    part = os.path.join(site, "build.json.part")
    with open(part, "w") as out:
        out.write(text)
    os.replace(part, os.path.join(site, "build.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
