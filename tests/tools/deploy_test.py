#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writing a built page into the folder a server serves
(packaging/web/deploy.py, what tools/web --out runs), on small builds of
the test's own laid out as packaging/web/site.py lays a page out.

    deploy_test.py CASE       runs one case (CTest runs each as a test of its own)
    deploy_test.py --list     names every case
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import case_script  # noqa: E402
ROOT = os.path.join(HERE, "..", "..")
DEPLOY = os.path.join(ROOT, "packaging", "web", "deploy.py")
DEADLINE_S = 60
# The files that name the others, in the order they must come last.
LAST = ["manifest.webmanifest", "sw.js", "index.html", "build.json"]


def load_deploy():
    """packaging/web/deploy.py as a module, for its functions."""
    sys.path.insert(0, os.path.dirname(DEPLOY))
    import deploy  # noqa: E402
    return deploy


def build(name, tag=None):
    """A build called NAME: the page's files (their content naming the
    build), a program file whose name carries the build's hash, with its
    compressed copies, and an icon below icons/."""
    tag = tag or name
    d = tempfile.mkdtemp(prefix="quorvel-build-")
    hashed = "index.%012x.wasm" % (abs(hash(tag)) % (1 << 48))
    files = {
        "index.html": "<!DOCTYPE html><p>%s uses %s" % (tag, hashed),
        "index.html.gz": "gz " + tag, "index.html.br": "br " + tag,
        "sw.js": "// worker of " + tag, "sw.js.gz": "gz worker " + tag,
        "manifest.webmanifest": '{"name": "%s"}' % tag,
        hashed: "wasm of " + tag, hashed + ".gz": "gz wasm " + tag, hashed + ".br": "br wasm " + tag,
        "keys.js": "// keys of " + tag,
        "icons/48.png": "png of " + tag,
    }
    listed = sorted(f for f in files if not f.endswith((".gz", ".br")) and f != "sw.js")
    files["build.json"] = json.dumps({"build": name, "files": listed})
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(d, rel)), exist_ok=True)
        with open(os.path.join(d, rel), "w") as f:
            f.write(text)
    return d, hashed, sorted(files)


def listing(folder):
    return sorted(os.path.relpath(os.path.join(d, n), folder)
                  for d, _, names in os.walk(folder) for n in names)


def read(path):
    with open(path) as f:
        return f.read()


def expect(ok, what):
    if not ok:
        raise AssertionError(what)


def run(*args):
    return subprocess.run(["/usr/bin/python3", DEPLOY] + list(args), text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DEADLINE_S)


def case_order():
    """Each file arrives whole, by a rename from a temporary name beside it;
    the manifest, the worker, index.html and build.json come after every
    other file of the build, each after its compressed copies, build.json
    at the very end of the build's files."""
    deploy = load_deploy()
    site, _, files = build("a")
    out = tempfile.mkdtemp(prefix="quorvel-out-")
    renames = []
    real_replace = os.replace

    def replace(src, dst):
        # What is renamed into place is already whole: the site's file.
        rel = os.path.relpath(dst, out)
        if rel in files:
            expect(read(src) == read(os.path.join(site, rel)),
                   "%s, renamed into place, is not yet the site's file" % rel)
        renames.append((os.path.relpath(src, out), rel))
        real_replace(src, dst)

    deploy.os.replace = replace
    try:
        deploy.deploy(site, out)
    finally:
        deploy.os.replace = real_replace
    try:
        for src, dst in renames:
            expect(os.path.dirname(src) == os.path.dirname(dst) and
                   os.path.basename(src) == "." + os.path.basename(dst) + ".part",
                   "%s came from %s, not from .NAME.part beside it" % (dst, src))
        order = [dst for _, dst in renames if dst in files]
        expect(sorted(order) == files, "the build's files renamed into place: %s" % order)
        tail = [f for f in order if f.split(".gz")[0].split(".br")[0] in LAST]
        expect(order[-len(tail):] == tail and [f for f in tail if f in LAST] == LAST,
               "the files that name others are not last, in the order %s: %s" % (LAST, order))
        for name in LAST:
            for ext in (".gz", ".br"):
                if name + ext in order:
                    expect(order.index(name + ext) < order.index(name),
                           "%s came after %s: %s" % (name + ext, name, order))
        for f in files:
            expect(read(os.path.join(out, f)) == read(os.path.join(site, f)), f + " differs")
        left = [f for f in listing(out) if f.endswith(".part")]
        expect(not left, "temporary files left: %s" % left)
    finally:
        shutil.rmtree(site)
        shutil.rmtree(out)


def case_existing():
    """A build written over an earlier one: every file of the new build as
    it is, the earlier build's own files still there, the record naming
    both, oldest first; the note on serving beside them."""
    a, a_hashed, _ = build("a")
    b, b_hashed, b_files = build("b")
    out = tempfile.mkdtemp(prefix="quorvel-out-")
    try:
        for site in (a, b):
            r = run(site, out)
            expect(r.returncode == 0, "deploy: status %d: %s" % (r.returncode, r.stderr))
        for f in b_files:
            expect(read(os.path.join(out, f)) == read(os.path.join(b, f)), f + " is not b's")
        for f in (a_hashed, a_hashed + ".gz", a_hashed + ".br"):
            expect(os.path.isfile(os.path.join(out, f)), "a's %s went without --prune" % f)
        with open(os.path.join(out, ".quorvel-builds.json")) as f:
            names = [x["build"] for x in json.load(f)["builds"]]
        expect(names == ["a", "b"], "the record names %s" % names)
        expect("Quorvel" in read(os.path.join(out, "SERVING.txt")), "no SERVING.txt")
    finally:
        for d in (a, b, out):
            shutil.rmtree(d)


def case_prune():
    """--prune keeps the files of the last two builds and removes those of
    every older one, and nothing that no build wrote; a build written again
    counts as the newest."""
    sites = {n: build(n) for n in "abcd"}
    out = tempfile.mkdtemp(prefix="quorvel-out-")
    own = ["robots.txt", "games/other.html"]
    for rel in own:
        os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
        with open(os.path.join(out, rel), "w") as f:
            f.write("the host's own")

    def present(name):
        return all(os.path.isfile(os.path.join(out, f))
                   for f in (sites[name][1], sites[name][1] + ".br"))

    # Each build in turn, with --prune: which builds' own files are there
    # after it.
    rows = [("a", "a"), ("b", "ab"), ("c", "bc"), ("a", "ca"), ("d", "ad")]
    try:
        for name, kept in rows:
            r = run(sites[name][0], out, "--prune")
            expect(r.returncode == 0, "deploy %s: status %d: %s" % (name, r.returncode, r.stderr))
            there = "".join(n for n in "abcd" if present(n))
            expect(sorted(there) == sorted(kept),
                   "after %s, the files of builds %r are there, not those of %r"
                   % (name, there, kept))
            for f in sites[name][2]:
                expect(os.path.isfile(os.path.join(out, f)), "after %s, its %s is gone" % (name, f))
        for rel in own:
            expect(read(os.path.join(out, rel)) == "the host's own", rel + " was touched")
        with open(os.path.join(out, ".quorvel-builds.json")) as f:
            names = [x["build"] for x in json.load(f)["builds"]]
        expect(names == ["a", "d"], "the record names %s" % names)
    finally:
        for d, _, _ in sites.values():
            shutil.rmtree(d)
        shutil.rmtree(out)


def case_failures():
    """A folder that cannot be written and a bad option: one plain line
    and a non-zero status."""
    site, _, _ = build("a")
    blocker = tempfile.NamedTemporaryFile(prefix="quorvel-file-")
    try:
        rows = [([site, blocker.name], 1, blocker.name), ([site], 2, "usage"),
                ([site, "/tmp", "--bogus"], 2, "usage")]
        for args, status, says in rows:
            r = run(*args)
            lines = r.stderr.strip().splitlines()
            expect(r.returncode == status and len(lines) == 1 and says in lines[0] and
                   "Traceback" not in r.stderr,
                   "%s: status %d (want %d), stderr %r" % (args, r.returncode, status, r.stderr))
    finally:
        blocker.close()
        shutil.rmtree(site)


CASES = {"order": case_order, "existing": case_existing, "prune": case_prune,
         "failures": case_failures}


def main(argv):
    return case_script.main(argv, __doc__, CASES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
