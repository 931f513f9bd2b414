#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2027 The Quorvel developers
"""tools/sdl2-cache for the web target in a tree of its own, with stand-ins
for what it runs: tools/sources (a version file a package), the recipe
tools/sdl2-libraries (a prefix, once the test lets it finish) and the
compiler (emcc, on PATH, for its --version). Each stand-in notes its call.

    sdl2_cache_test.py CASE       runs one case (CTest runs each as a test of its own)
    sdl2_cache_test.py --list     names every case
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import case_script  # noqa: E402
TOOL = os.path.join(HERE, "..", "..", "tools", "sdl2-cache")

DEADLINE_S = 60  # a run of the tool with its stand-ins ends within this
POLL_S = 0.05

SOURCES = """#!/bin/sh
# tools/sources DEST PACKAGE...: a version for each package.
echo "sources $$" >>"$CALLS"
dest=$1; shift
for pkg in "$@"; do mkdir -p "$dest/$pkg" && echo 1.0 >"$dest/$pkg/version"; done
"""
LIBRARIES = """#!/bin/sh
# tools/sdl2-libraries SOURCES WORK PREFIX JOBS TARGET: a prefix, once the
# test has made the file $GO.
echo "build $$" >>"$CALLS"
n=0
while [ ! -e "$GO" ]; do
    n=$((n + 1)); [ $n -lt 1200 ] || exit 1
    sleep 0.05
done
mkdir -p "$3" && touch "$3/built"
echo "built $$" >>"$CALLS"
"""
EMCC = """#!/bin/sh
echo "emcc (a stand-in) 1.0"
"""


class Tree:
    """A copy of tools/sdl2-cache beside the stand-ins, and its cache."""

    def __init__(self):
        self.top = tempfile.mkdtemp(prefix="quorvel-sdl2-cache-")
        tools = os.path.join(self.top, "tools")
        bin_dir = os.path.join(self.top, "bin")
        os.makedirs(tools)
        os.makedirs(bin_dir)
        shutil.copy(TOOL, os.path.join(tools, "sdl2-cache"))
        for path, text in ((os.path.join(tools, "sources"), SOURCES),
                           (os.path.join(tools, "sdl2-libraries"), LIBRARIES),
                           (os.path.join(bin_dir, "emcc"), EMCC)):
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.tool = os.path.join(tools, "sdl2-cache")
        self.cache = os.path.join(self.top, "cache")
        self.calls = os.path.join(self.top, "calls")
        self.go = os.path.join(self.top, "go")
        self.env = dict(os.environ, QUORVEL_WEB_CACHE=self.cache, CALLS=self.calls, GO=self.go,
                        PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        self.runs = []

    def start(self):
        proc = subprocess.Popen([self.tool, "web"], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        self.runs.append(proc)
        return proc

    def finish(self, proc):
        """The folder a run printed; it must end with status 0."""
        try:
            out, err = proc.communicate(timeout=DEADLINE_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            raise AssertionError("tools/sdl2-cache still running after %d s: %s%s; calls %r"
                                 % (DEADLINE_S, out, err, self.called()))
        if proc.returncode != 0 or len(out.splitlines()) != 1:
            raise AssertionError("tools/sdl2-cache: status %d, output %r, errors %r; calls %r"
                                 % (proc.returncode, out, err, self.called()))
        return out.strip()

    def called(self):
        """What the stand-ins were called for, in order: "sources", "build",
        "built"."""
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            return [line.split()[0] for line in f]

    def let_go(self):
        open(self.go, "w").close()

    def close(self):
        self.let_go()
        for proc in self.runs:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()
        shutil.rmtree(self.top, ignore_errors=True)


def wait_for(what, test, tree):
    end = time.monotonic() + DEADLINE_S
    while True:
        got = test()
        if got:
            return got
        if time.monotonic() > end:
            raise AssertionError("no %s within %d s; calls %r" % (what, DEADLINE_S, tree.called()))
        time.sleep(POLL_S)


def waiters_on(path):
    """How many processes the kernel has waiting for a lock on `path`
    (/proc/locks: a waiter's line has "->" after its number); none while
    there is no such file."""
    if not os.path.exists(path):
        return 0
    inode = os.stat(path).st_ino
    with open("/proc/locks") as f:
        lines = f.read().splitlines()
    return sum(1 for line in lines
               if "->" in line.split()[:2] and line.split()[-3].rsplit(":", 1)[-1] == str(inode))


def expect_equal(got, want, what):
    if got != want:
        raise AssertionError("%s:\n  got  %r\n  want %r" % (what, got, want))


def builds_once(tree):
    """The first run builds the libraries and prints their folder, with the
    versions beside the prefix; a second run prints the same folder and
    builds nothing."""
    tree.let_go()
    first = tree.finish(tree.start())
    expect_equal(tree.called(), ["sources", "build", "built"], "the first run's calls")
    for name in ("done", "versions", os.path.join("prefix", "built")):
        if not os.path.exists(os.path.join(first, name)):
            raise AssertionError("the libraries' folder %s lacks %s: it holds %r"
                                 % (first, name, os.listdir(first)))
    expect_equal(tree.finish(tree.start()), first, "the second run's folder")
    expect_equal(tree.called(), ["sources", "build", "built", "sources"], "both runs' calls")


def one_at_a_time(tree):
    """A run started while another builds waits for it on the cache's lock,
    fetching nothing meanwhile; once the first has built, the second prints
    the same folder without building again."""
    first = tree.start()
    wait_for("build of the first run", lambda: "build" in tree.called(), tree)
    second = tree.start()
    lock = os.path.join(tree.cache, "lock")

    def waiting():
        if tree.called().count("sources") > 1:
            raise AssertionError("the second run fetched while the first built: calls %r"
                                 % tree.called())
        if second.poll() is not None:
            raise AssertionError("the second run ended (status %d) while the first built: %r"
                                 % (second.returncode, second.communicate()))
        return waiters_on(lock) > 0
    wait_for("wait of the second run on %s" % lock, waiting, tree)
    tree.let_go()
    folder = tree.finish(first)
    expect_equal(tree.finish(second), folder, "the second run's folder")
    expect_equal(tree.called(), ["sources", "build", "built", "sources"], "both runs' calls")


CASES = {
    "builds-once": builds_once,
    "one-at-a-time": one_at_a_time,
}


def run_one(name):
    case_script.run(Tree(), CASES[name])


if __name__ == "__main__":
    sys.exit(case_script.main(sys.argv, __doc__, CASES, run_one))
