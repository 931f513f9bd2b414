#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""tools/web --out on a page already built: nothing is built again (the
link's output is as it was), and the folder written has every file of the
page, a gzip copy beside each one that compresses, and the note on serving
it.

    out_test.py SITE
"""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "tools", "web")
DEADLINE_S = 300
# What the note must tell a host.
NOTE_SAYS = ["application/wasm", "text/javascript", ".gz", "Content-Encoding: gzip", "max-age=31536000",
             "no-cache", "any path"]


def files(folder):
    return sorted(os.path.relpath(os.path.join(d, n), folder)
                  for d, _, names in os.walk(folder) for n in names)


def main(argv):
    site = os.path.abspath(argv[1])
    link = os.path.join(os.path.dirname(site), "link")
    linked = {n: os.stat(os.path.join(link, n)).st_mtime_ns for n in os.listdir(link)}
    out = tempfile.mkdtemp(prefix="quorvel-out-")
    try:
        r = subprocess.run([WEB, "--out", out], text=True, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=DEADLINE_S)
        if r.returncode != 0:
            raise AssertionError("tools/web --out: status %d: %s" % (r.returncode, r.stdout[-3000:]))
        again = {n: os.stat(os.path.join(link, n)).st_mtime_ns for n in os.listdir(link)}
        if again != linked or "Linking" in r.stdout:
            raise AssertionError("tools/web --out built the program again: %s" % r.stdout[-3000:])
        missing = [f for f in files(site) if not os.path.isfile(os.path.join(out, f))]
        if missing:
            raise AssertionError("%s lacks %s" % (out, missing))
        for f in files(out):
            if f.endswith((".gz", ".png")) or f == "SERVING.txt":
                continue
            with open(os.path.join(out, f), "rb") as plain:
                data = plain.read()
            packed = os.path.join(out, f + ".gz")
            if len(data) > 1000:
                if not os.path.isfile(packed):
                    raise AssertionError("%s has no gzip copy" % f)
                with open(packed, "rb") as p:
                    if gzip.decompress(p.read()) != data:
                        raise AssertionError("%s.gz is not %s" % (f, f))
        with open(os.path.join(out, "SERVING.txt")) as note:
            text = note.read()
        lacking = [s for s in NOTE_SAYS if s not in text]
        if lacking:
            raise AssertionError("SERVING.txt says nothing of %s:\n%s" % (lacking, text))
    finally:
        shutil.rmtree(out, ignore_errors=True)
    print("passed: tools/web --out")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
