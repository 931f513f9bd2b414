#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Puts the web page together in SITE from what the link wrote into LINK
(index.js, index.wasm, index.data, licences.html) and the page's own files
in web/ (FILE...):

- the program's three files under names that carry a hash of their content
  (index.HASH.js, ...), so that a browser may keep them for good and a new
  index.js never meets an old index.wasm;
- index.html (web/index.html) with the three files' names and sizes, and a
  preload of each, so that they come from the page's first bytes on; and
  with each style sheet it links (touch.css) in place of its link, so that
  the page shows without waiting for one;
- the page's other files as they are, the icons (icons/), the licence
  notice, and the service worker's list of the build (build_list.py);
- beside every file that compresses, a gzip copy (NAME.gz) and a brotli
  copy (NAME.br) for servers that send them to the browsers that accept
  them.

    packaging/web/site.py LINK SITE ROOT FILE...
"""

import brotli
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PROGRAM = [("js", "index.js"), ("wasm", "index.wasm"), ("data", "index.data")]
HASH_CHARS = 12
# The icons the page (48: the tab's) and its manifest name, by their size.
ICON_SIZES = (48, 192, 512)
# Files that are compressed already, or too small to gain.
NOT_COMPRESSED = (".png", ".gz", ".br")
# The files a first visit does not load: the licence notice (a link) and
# the icon only an installed page shows.
KEPT_LATER = ["licences.html", "icons/512.png"]
FILES_TAG = '<script type="application/json" id="files">{}</script>'
# A style sheet of the page's own, as index.html links it.
STYLE_LINK = re.compile(r'<link rel="stylesheet" href="([a-z0-9_-]+\.css)">')


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    link, site, root = sys.argv[1:4]
    pages = sys.argv[4:]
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
    if FILES_TAG not in page:
        raise SystemExit("packaging/web/site.py: index.html has no " + FILES_TAG)
    preloads = "".join('<link rel="preload" href="%s" as="fetch" crossorigin>\n' % f["name"]
                       for f in files.values())
    page = page.replace(FILES_TAG, preloads + '<script type="application/json" id="files">%s</script>'
                        % json.dumps(files, sort_keys=True))
    # A linked style sheet holds up the page's first picture until it has
    # come; in the page it costs no request and no wait.
    inlined = set(STYLE_LINK.findall(page))
    page = STYLE_LINK.sub(lambda m: "<style>\n%s</style>" % read(os.path.join(web, m.group(1)))
                          .decode(), page)
    write(os.path.join(site, "index.html"), page.encode())
    for name in pages:
        if name != "index.html" and name not in inlined:
            shutil.copyfile(os.path.join(web, name), os.path.join(site, name))
    os.makedirs(os.path.join(site, "icons"))
    for size in ICON_SIZES:
        shutil.copyfile(os.path.join(root, "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                     "quorvel.png"), os.path.join(site, "icons", "%d.png" % size))
    shutil.copyfile(os.path.join(link, "licences.html"), os.path.join(site, "licences.html"))

    # The service worker keeps every file of the build but itself; those a
    # first visit does not load, once the page asks for them.
    listed = []
    for folder, _, names in os.walk(site):
        listed += [os.path.join(folder, n) for n in names if n != "sw.js"]
    later = sum((["--later", os.path.join(site, f)] for f in KEPT_LATER), [])
    subprocess.run([sys.executable, os.path.join(root, "packaging", "web", "build_list.py"), site] +
                   later + sorted(listed), check=True)

    for folder, _, names in os.walk(site):
        for name in sorted(names):
            if name.endswith(NOT_COMPRESSED):
                continue
            data = read(os.path.join(folder, name))
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            if len(packed) < len(data):
                write(os.path.join(folder, name + ".gz"), packed)
                write(os.path.join(folder, name + ".br"), brotli.compress(data, quality=11))


if __name__ == "__main__":
    main()
