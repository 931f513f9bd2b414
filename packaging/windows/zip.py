#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes FOLDER as a zip whose every entry lies below the folder's own
name, so that unpacking it gives one folder. Entries are in name order and
dated by the last commit (SOURCE_DATE_EPOCH when set), so the same folder
makes the same zip.

    zip.py FOLDER OUT.zip

Standard library only.
"""

import os
import subprocess
import sys
import time
import zipfile


def stamp(root):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        epoch = subprocess.run(["git", "-C", root, "log", "-1", "--format=%ct"],
                               stdout=subprocess.PIPE, text=True).stdout.strip() or "315532800"
    # A zip's dates start in 1980.
    return time.gmtime(max(int(epoch), 315532800))[:6]


def main(argv):
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    folder, out = argv[1], argv[2]
    date = stamp(os.path.dirname(os.path.abspath(__file__)))
    base = os.path.basename(os.path.normpath(folder))
    names = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for f in sorted(files):
            names.append(os.path.relpath(os.path.join(top, f), folder))
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for rel in names:
            info = zipfile.ZipInfo(base + "/" + rel.replace(os.sep, "/"), date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(folder, rel), "rb") as f:
                z.writestr(info, f.read())
    os.replace(out + ".part", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
