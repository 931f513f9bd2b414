#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""tools/web --out on a page already built, into a folder that serves an
earlier build: nothing is built again (the link's output is as it was), and
the folder has every file of the page, a brotli and a gzip copy beside each
one that compresses, the earlier build's program files (without --prune;
with it, after two more builds, not), and the note on serving it, which
names no file the folder lacks.

    out_test.py SITE
"""

import brotli
import fnmatch
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "tools", "web")
DEADLINE_S = 300
# What the note must tell a host.
NOTE_SAYS = ["application/wasm", "application/manifest+json", "text/javascript", ".gz", ".br",
             "Content-Encoding: gzip", "Content-Encoding: br", "brotli_static", "max-age=31536000",
             "no-cache", "any path", "trailing slash", "--prune", "fresh folder", "swap"]
# A file name the note may name: NAME.EXT with a dot before one of the
# page's kinds of file (HASH standing for a build's hash).
NAMED = re.compile(r"[A-Za-z0-9_.*-]+\.(?:html|js|json|wasm|data|css|png|webmanifest|txt)\b")
# The program files of two earlier builds, as site.py names them.
OLDER = "index.0123456789ab.wasm"
EARLIER = "index.123456789abc.wasm"


def files(folder):
    return sorted(os.path.relpath(os.path.join(d, n), folder)
                  for d, _, names in os.walk(folder) for n in names)


def main(argv):
    site = os.path.abspath(argv[1])
    link = os.path.join(os.path.dirname(site), "link")
    linked = {n: os.stat(os.path.join(link, n)).st_mtime_ns for n in os.listdir(link)}
    out = tempfile.mkdtemp(prefix="quorvel-out-")
    try:
        # Two earlier builds already served there: their program files, and
        # the record of them.
        for name in (OLDER, EARLIER):
            with open(os.path.join(out, name), "wb") as f:
                f.write(b"\0asm an earlier build")
        with open(os.path.join(out, ".quorvel-builds.json"), "w") as f:
            json.dump({"builds": [{"build": "older", "files": [OLDER]},
                                  {"build": "earlier", "files": [EARLIER]}]}, f)
        r = subprocess.run([WEB, "--out", out], text=True, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=DEADLINE_S)
        if r.returncode != 0:
            raise AssertionError("tools/web --out: status %d: %s" % (r.returncode, r.stdout[-3000:]))
        for name in (OLDER, EARLIER):
            if not os.path.isfile(os.path.join(out, name)):
                raise AssertionError("tools/web --out removed an earlier build's %s" % name)
        again = {n: os.stat(os.path.join(link, n)).st_mtime_ns for n in os.listdir(link)}
        if again != linked or "Linking" in r.stdout:
            raise AssertionError("tools/web --out built the program again: %s" % r.stdout[-3000:])
        missing = [f for f in files(site) if not os.path.isfile(os.path.join(out, f))]
        if missing:
            raise AssertionError("%s lacks %s" % (out, missing))
        for f in files(out):
            if f.endswith((".gz", ".br", ".png")) or f in ("SERVING.txt", OLDER, EARLIER,
                                                            ".quorvel-builds.json"):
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
                try:
                    with open(os.path.join(out, f + ".br"), "rb") as p:
                        unpacked = brotli.decompress(p.read())
                except (OSError, brotli.error) as e:
                    raise AssertionError("%s has no brotli copy: %s" % (f, e))
                if unpacked != data:
                    raise AssertionError("%s.br is not %s" % (f, f))
        with open(os.path.join(out, "SERVING.txt")) as note:
            text = note.read()
        lacking = [s for s in NOTE_SAYS if s not in " ".join(text.split())]
        if lacking:
            raise AssertionError("SERVING.txt says nothing of %s:\n%s" % (lacking, text))
        there = files(out)
        named = sorted(set(NAMED.findall(text)))
        absent = [n for n in named if not fnmatch.filter(there, n.replace("HASH", "*"))
                  and not fnmatch.filter([os.path.basename(t) for t in there],
                                         n.replace("HASH", "*"))]
        if not named or absent:
            raise AssertionError("SERVING.txt names %s, which the folder lacks (it has %s)"
                                 % (absent or "no file", there))
        # With --prune the oldest of the three builds goes; the one before
        # this build stays, and so does this build.
        r = subprocess.run([WEB, "--out", out, "--prune"], text=True, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=DEADLINE_S)
        if r.returncode != 0:
            raise AssertionError("tools/web --out --prune: status %d: %s"
                                 % (r.returncode, r.stdout[-3000:]))
        kept = files(out)
        if OLDER in kept or EARLIER not in kept or not set(files(site)) <= set(kept):
            raise AssertionError("tools/web --out --prune left %s; want %s gone, %s and this "
                                 "build kept" % (kept, OLDER, EARLIER))
    finally:
        shutil.rmtree(out, ignore_errors=True)
    print("passed: tools/web --out")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
