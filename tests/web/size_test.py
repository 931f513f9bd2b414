#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""What the built page needs: every file a first visit loads (the HTML,
scripts, style sheet, program, data, icons, manifest, the service worker
and its list), summed as a server sends them, brotli and gzip, each at its
limit. Prints the figures, file by file.

    size_test.py SITE [--report FILE]
"""

import json
import os
import sys

# Limits on what a first visit loads, in bytes (1 KB = 1000 bytes).
BROTLI_LIMIT = 350_000
GZIP_LIMIT = 400_000
# Files of the build a first visit does not load: the licence notice (a
# link) and the icon only an installed page shows (the manifest's largest),
# which the service worker keeps only once the page asks for them.
NOT_LOADED = {"licences.html", "icons/512.png"}


def size(path):
    return os.path.getsize(path) if os.path.isfile(path) else None


def main(argv):
    site = os.path.abspath(argv[1])
    report = argv[argv.index("--report") + 1] if "--report" in argv else None
    with open(os.path.join(site, "build.json")) as f:
        build = json.load(f)
    listed, later = build["files"], build.get("later", [])
    needed = sorted(set(listed) | {"sw.js", "build.json"})
    if set(later) != NOT_LOADED or set(listed) & NOT_LOADED:
        raise AssertionError("the service worker keeps %s later, not %s: what a first visit "
                             "skips is stale" % (later, sorted(NOT_LOADED)))
    totals = {"raw": 0, "br": 0, "gzip": 0}
    rows = []
    for f in needed:
        path = os.path.join(site, f)
        raw = size(path)
        if raw is None:
            raise AssertionError("the build lists %s, which it lacks" % f)
        # A file without a copy is sent as it is.
        br = size(path + ".br") or raw
        gz = size(path + ".gz") or raw
        rows.append((f, raw, br, gz))
        totals["raw"] += raw
        totals["br"] += br
        totals["gzip"] += gz
    for f, raw, br, gz in rows:
        print("%-32s %9d %9d %9d" % (f, raw, br, gz))
    print("%-32s %9d %9d %9d   (bytes: as built, brotli, gzip)"
          % ("what a first visit loads", totals["raw"], totals["br"], totals["gzip"]))
    if report:
        with open(report, "w") as out:
            json.dump({"files": len(rows), **totals}, out)
    over = []
    if totals["br"] > BROTLI_LIMIT:
        over.append("brotli %d bytes, over the limit of %d" % (totals["br"], BROTLI_LIMIT))
    if totals["gzip"] > GZIP_LIMIT:
        over.append("gzip %d bytes, over the limit of %d" % (totals["gzip"], GZIP_LIMIT))
    if over:
        raise AssertionError("what a first visit loads: " + "; ".join(over))
    print("passed: what a first visit loads is within its limits")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
