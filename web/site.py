#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Puts the web page together in SITE from what the link wrote into LINK
(index.js, index.wasm, index.data, licences.html):

- the program's three files under names that carry a hash of their content
  (index.HASH.js, ...), so that a browser may keep them for good and a new
  index.js never meets an old index.wasm;
- index.html (web/index.html) with the page's scripts (web/NAME.js, each
  named by a <script src> of its own) written into it, which saves the
  requests, and the three files' names and sizes;
- the icon (icons/), the licence notice;
- beside every file that compresses, a gzip copy (NAME.gz) for servers
  that send it to the browsers that accept it.

    web/site.py LINK SITE ROOT
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import sys

PROGRAM = [("js", "index.js"), ("wasm", "index.wasm"), ("data", "index.data")]
HASH_CHARS = 12
ICON = os.path.join("icons", "hicolor", "48x48", "apps", "quorvel.png")
# Files that are compressed already, or too small to gain.
NOT_COMPRESSED = (".png", ".gz")
SCRIPT_TAG = re.compile(r'<script src="([a-z0-9-]+\.js)"></script>')
FILES_TAG = '<script type="application/json" id="files">{}</script>'


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    link, site, root = sys.argv[1:4]
    web = os.path.join(root, "web")
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    files = {}
    for kind, name in PROGRAM:
        data = read(os.path.join(link, name))
        stem, ext = os.path.splitext(name)
        hashed = "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:HASH_CHARS], ext)
        write(os.path.join(site, hashed), data)
        files[kind] = {"name": hashed, "size": len(data)}

    page = read(os.path.join(web, "index.html")).decode()

    def inline(match):
        path = os.path.join(web, match.group(1))
        if not os.path.isfile(path):
            raise SystemExit("web/site.py: index.html names %s, which web/ does not have"
                             % match.group(1))
        return "<script>\n" + read(path).decode() + "</script>"

    page = SCRIPT_TAG.sub(inline, page)
    if FILES_TAG not in page:
        raise SystemExit("web/site.py: index.html has no " + FILES_TAG)
    page = page.replace(FILES_TAG, '<script type="application/json" id="files">%s</script>'
                        % json.dumps(files, sort_keys=True))
    write(os.path.join(site, "index.html"), page.encode())
    shutil.copyfile(os.path.join(root, ICON), os.path.join(site, "icon.png"))
    shutil.copyfile(os.path.join(link, "licences.html"), os.path.join(site, "licences.html"))

    for name in sorted(os.listdir(site)):
        if name.endswith(NOT_COMPRESSED):
            continue
        data = read(os.path.join(site, name))
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < len(data):
            write(os.path.join(site, name + ".gz"), packed)


if __name__ == "__main__":
    main()
