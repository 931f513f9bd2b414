#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes a built page (SITE, packaging/web/site.py) into the folder a web
server serves (OUT), new or already serving an earlier build, so that a
player loading the page meanwhile never gets two builds mixed:

- each file is written whole under a temporary name beside its place
  (.NAME.part), then renamed into place;
- the files that name the others come last: every other file first (the
  program's files carry their content's hash in their names, so an earlier
  build's stay as they were), then the manifest, the service worker and
  index.html, and the service worker's list of the build (build.json) at
  the very end;
- OUT keeps a record of the builds written into it, newest last
  (.quorvel-builds.json); with --prune the files of the builds older than
  the last two go (a page that started on the build before the newest can
  still fetch its files), and nothing that no build wrote is touched;
- SERVING.txt, the note on serving the folder, beside them.

    packaging/web/deploy.py SITE OUT [--prune]
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NOTE = os.path.join(HERE, "SERVING.txt")
RECORD = ".quorvel-builds.json"
# The builds whose files --prune keeps.
KEPT_BUILDS = 2
# Written after every other file, in this order: the files that name others.
LAST = ["manifest.webmanifest", "sw.js", "index.html", "build.json"]
COPIES = ("", ".gz", ".br")


def files_of(site):
    return sorted(os.path.relpath(os.path.join(d, n), site)
                  for d, _, names in os.walk(site) for n in names)


def order(files):
    """FILES in the order they are written: all but the last ones, then the
    last ones, each with its compressed copies before it."""
    def rank(f):
        for i, name in enumerate(LAST):
            for j, ext in enumerate(reversed(COPIES)):
                if f == name + ext:
                    return (1 + i, j, f)
        return (0, 0, f)
    return sorted(files, key=rank)


def put(source, out, rel):
    """SOURCE written whole at OUT/REL: a temporary name, then a rename."""
    target = os.path.join(out, rel)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    part = os.path.join(os.path.dirname(target), "." + os.path.basename(target) + ".part")
    with open(source, "rb") as src, open(part, "wb") as dst:
        shutil.copyfileobj(src, dst)
        dst.flush()
        os.fsync(dst.fileno())
    shutil.copymode(source, part)
    os.replace(part, target)


def read_record(out):
    try:
        with open(os.path.join(out, RECORD)) as f:
            builds = json.load(f)["builds"]
    except FileNotFoundError:
        return []
    if not isinstance(builds, list):
        raise ValueError("%s: no list of builds" % RECORD)
    return builds


def write_record(out, builds):
    part = os.path.join(out, "." + RECORD + ".part")
    with open(part, "w") as f:
        json.dump({"builds": builds}, f, indent=1)
        f.write("\n")
    os.replace(part, os.path.join(out, RECORD))


def build_name(site):
    with open(os.path.join(site, "build.json")) as f:
        return json.load(f)["build"]


def deploy(site, out, prune=False):
    """Writes SITE into OUT; returns the files removed by --prune."""
    os.makedirs(out, exist_ok=True)
    files = files_of(site)
    for rel in order(files):
        put(os.path.join(site, rel), out, rel)
    put(NOTE, out, "SERVING.txt")
    name = build_name(site)
    builds = [b for b in read_record(out) if b.get("build") != name]
    builds.append({"build": name, "files": files})
    removed = []
    if prune and len(builds) > KEPT_BUILDS:
        kept = set(f for b in builds[-KEPT_BUILDS:] for f in b["files"])
        for b in builds[:-KEPT_BUILDS]:
            for rel in b["files"]:
                path = os.path.join(out, rel)
                if rel not in kept and os.path.isfile(path):
                    os.remove(path)
                    removed.append(rel)
        builds = builds[-KEPT_BUILDS:]
        # Folders the removed files leave empty (icons/ of an old layout).
        folders = set()
        for r in removed:
            d = os.path.dirname(r)
            while d:
                folders.add(d)
                d = os.path.dirname(d)
        for rel in sorted(folders, key=len, reverse=True):
            try:
                os.rmdir(os.path.join(out, rel))
            except OSError:
                pass  # not empty
    write_record(out, builds)
    return sorted(set(removed))


def main(argv):
    args = argv[1:]
    prune = "--prune" in args
    args = [a for a in args if a != "--prune"]
    if len(args) != 2 or any(a.startswith("-") for a in args):
        print("usage: packaging/web/deploy.py SITE OUT [--prune]", file=sys.stderr)
        return 2
    site, out = args
    try:
        removed = deploy(site, out, prune)
    except (OSError, ValueError, KeyError) as e:
        print("packaging/web/deploy.py: %s" % e, file=sys.stderr)
        return 1
    if prune:
        print("removed %d files of older builds" % len(removed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
