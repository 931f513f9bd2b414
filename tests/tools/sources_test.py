#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""tools/sources against a mirror of its own: a folder holding a small
source package in two versions, one a suite of this release and the other
its -updates suite, named by an apt configuration of its own
(QUORVEL_APT_ETC) with deb entries only, as on a machine with no deb-src
configured.

    sources_test.py CASE       runs one case (CTest runs each as a test of its own)
    sources_test.py --list     names every case
"""

import hashlib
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
TOOL = os.path.join(HERE, "..", "..", "tools", "sources")
PROBE = "quorvel-probe"
OLDER, NEWER = "1.0", "1.1"
LEFTOVER = "# Written by Quorvel's tools/web: the source packages of this machine's own\n"


def codename():
    with open("/etc/os-release") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    raise AssertionError("/etc/os-release names no VERSION_CODENAME")


RELEASE = codename()


def run(cmd, **kw):
    r = subprocess.run(cmd, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise AssertionError("%s failed (%d): %s%s" % (cmd, r.returncode, r.stdout, r.stderr))
    return r


def source_package(pool, version):
    """Builds PROBE at `version` (a native source package) into `pool`."""
    tree = tempfile.mkdtemp(prefix="probe-", dir=pool)
    os.makedirs(os.path.join(tree, "debian", "source"))
    files = {
        "debian/source/format": "3.0 (native)\n",
        "debian/control": "Source: %s\nMaintainer: The Quorvel developers <nobody@example.invalid>\n"
                          "\nPackage: %s\nArchitecture: all\nDescription: a probe\n a probe\n"
                          % (PROBE, PROBE),
        "debian/changelog": "%s (%s) unstable; urgency=medium\n\n  * A probe.\n\n"
                            " -- The Quorvel developers <nobody@example.invalid>  "
                            "Thu, 24 Dec 2026 00:00:00 +0000\n" % (PROBE, version),
    }
    for name, text in files.items():
        with open(os.path.join(tree, name), "w") as f:
            f.write(text)
    run(["dpkg-source", "-b", os.path.basename(tree)], cwd=pool)
    shutil.rmtree(tree)


def suite(mirror, name, versions):
    """dists/NAME: a source index of PROBE at `versions`, and its Release."""
    pool = os.path.join(mirror, "pool", name)
    os.makedirs(pool)
    for v in versions:
        source_package(pool, v)
    index = run(["dpkg-scansources", "pool/" + name], cwd=mirror).stdout
    dists = os.path.join(mirror, "dists", name)
    os.makedirs(os.path.join(dists, "main", "source"))
    with open(os.path.join(dists, "main", "source", "Sources"), "w") as f:
        f.write(index)
    data = index.encode()
    with open(os.path.join(dists, "Release"), "w") as f:
        f.write("Suite: %s\nCodename: %s\nComponents: main\nDate: %s\nSHA256:\n %s %d main/source/Sources\n"
                % (name, name, time.strftime("%a, %d %b %Y %H:%M:%S UTC", time.gmtime()),
                   hashlib.sha256(data).hexdigest(), len(data)))


class Setup:
    """A mirror, an apt configuration naming it, a state and a destination
    folder, all in one temporary folder."""

    def __init__(self, style):
        self.top = tempfile.mkdtemp(prefix="quorvel-sources-")
        self.mirror = os.path.join(self.top, "mirror")
        suite(self.mirror, RELEASE, [OLDER])
        suite(self.mirror, RELEASE + "-updates", [NEWER])
        self.etc = os.path.join(self.top, "etc")
        os.makedirs(os.path.join(self.etc, "sources.list.d"))
        uri = "file:" + self.mirror
        # Entries that must not be read: another distribution's suite and a
        # disabled one, both on a mirror that is not there.
        if style == "deb822":
            self.write("sources.list.d/machine.sources",
                       "Types: deb\n# a comment\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n"
                       "Trusted: yes\n\nTypes: deb\nURIs: file:/nonexistent\nSuites: nodistro\n"
                       "Components: main\n\nEnabled: no\nTypes: deb\nURIs: file:/nonexistent\n"
                       "Suites: %s\nComponents: main\n" % (uri, RELEASE, RELEASE, RELEASE))
        elif style == "one-line":
            self.write("sources.list",
                       "# the machine's mirror\ndeb [trusted=yes arch=amd64] %s %s main\n"
                       "deb [ trusted=yes ] %s %s-updates main # and its updates\n"
                       "deb file:/nonexistent nodistro main\n" % (uri, RELEASE, uri, RELEASE))
        elif style == "foreign":
            self.write("sources.list", "deb file:/nonexistent nodistro main\n")
        self.state = os.path.join(self.top, "state")
        self.dest = os.path.join(self.top, "dest")

    def write(self, name, text):
        with open(os.path.join(self.etc, name), "w") as f:
            f.write(text)

    def sources(self, *args):
        return subprocess.run([TOOL, "--state", self.state, self.dest] + list(args), text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=dict(os.environ, QUORVEL_APT_ETC=self.etc))

    def fetched(self):
        with open(os.path.join(self.dest, PROBE, "version")) as f:
            return f.read().strip()

    def etc_files(self):
        out = {}
        for folder, _, files in os.walk(self.etc):
            for name in files:
                with open(os.path.join(folder, name), "rb") as f:
                    out[os.path.relpath(os.path.join(folder, name), self.etc)] = f.read()
        return out

    def close(self):
        shutil.rmtree(self.top, ignore_errors=True)


def expect(r, status, setup, what):
    if r.returncode != status:
        raise AssertionError("%s: status %d (want %d); stdout %r; stderr %r"
                             % (what, r.returncode, status, r.stdout, r.stderr))


def machine_lists():
    """The machine's own apt index files that name the test's mirror."""
    return [f for f in os.listdir("/var/lib/apt/lists") if "quorvel-sources-" in f]


def case_fetches(style):
    """The newest version, from the mirror the configuration names, with the
    configuration as it was and no index in the machine's own lists."""
    s = Setup(style)
    try:
        before = s.etc_files()
        r = s.sources(PROBE)
        expect(r, 0, s, "fetching " + PROBE)
        got = s.fetched()
        dsc = os.path.join(s.dest, PROBE, "%s_%s.dsc" % (PROBE, NEWER))
        if got != NEWER or not os.path.isfile(dsc):
            raise AssertionError("%s: fetched %s (want %s); folder holds %s; stdout %r"
                                 % (style, got, NEWER, os.listdir(os.path.join(s.dest, PROBE)),
                                    r.stdout))
        if s.etc_files() != before:
            raise AssertionError("%s: the apt configuration changed" % style)
        if machine_lists():
            raise AssertionError("the machine's /var/lib/apt/lists has %s" % machine_lists())
    finally:
        s.close()


def case_not_served():
    """A version the index lists whose tarball is gone gives way to the
    older one, and says so."""
    s = Setup("deb822")
    try:
        os.remove(os.path.join(s.mirror, "pool", RELEASE + "-updates",
                               "%s_%s.tar.xz" % (PROBE, NEWER)))
        r = s.sources(PROBE)
        expect(r, 0, s, "fetching with the newer tarball gone")
        if s.fetched() != OLDER or "not served" not in r.stdout:
            raise AssertionError("fetched %s (want %s); stdout %r"
                                 % (s.fetched(), OLDER, r.stdout))
    finally:
        s.close()


def case_kept():
    """A package fetched before stays while the index lists its version: a
    second run fetches nothing, even with the mirror's files gone; the
    entries changed, the indexes are read again."""
    s = Setup("deb822")
    try:
        expect(s.sources(PROBE), 0, s, "the first fetch")
        stamp = os.stat(os.path.join(s.dest, PROBE, "version")).st_mtime_ns
        shutil.rmtree(os.path.join(s.mirror, "pool"))
        r = s.sources(PROBE)
        expect(r, 0, s, "the second run, with the pool gone")
        if os.stat(os.path.join(s.dest, PROBE, "version")).st_mtime_ns != stamp or r.stdout:
            raise AssertionError("the second run fetched again: %r" % r.stdout)
        # The -updates suite dropped from the entries: 1.1 is no longer
        # listed and 1.0 is not served, so nothing can be had.
        s.write("sources.list.d/machine.sources", "Types: deb\nURIs: file:%s\nSuites: %s\n"
                "Components: main\nTrusted: yes\n" % (s.mirror, RELEASE))
        r = s.sources(PROBE)
        expect(r, 1, s, "with only the suite whose files are gone")
        if "no version of %s could be fetched (%s;" % (PROBE, OLDER) not in r.stderr:
            raise AssertionError("the line: %r" % r.stderr)
    finally:
        s.close()


def case_leftover():
    """The deb-src file of earlier versions of tools/web is removed; nothing
    else of the configuration changes."""
    s = Setup("deb822")
    try:
        s.write("sources.list.d/quorvel-web-src.sources",
                LEFTOVER + "Types: deb-src\nURIs: file:/nonexistent\nSuites: %s\nComponents: main\n"
                % RELEASE)
        before = s.etc_files()
        r = s.sources(PROBE)
        expect(r, 0, s, "fetching with the old deb-src file there")
        after = s.etc_files()
        del before["sources.list.d/quorvel-web-src.sources"]
        if after != before:
            raise AssertionError("the configuration afterwards: %s (want %s)"
                                 % (sorted(after), sorted(before)))
    finally:
        s.close()


def case_failures():
    """Each failure: its status and one plain line naming what failed."""
    rows = [  # style, arguments, status, what the line says
        ("deb822", ["quorvel-nothing"], 1, "the mirror lists no source package quorvel-nothing"),
        ("foreign", [PROBE], 1, "no deb entry of this release (%s)" % RELEASE),
        ("deb822", [], 2, "usage: tools/sources"),
        ("deb822", ["--bad", PROBE], 2, "usage: tools/sources"),
    ]
    for style, args, status, line in rows:
        s = Setup(style)
        try:
            r = s.sources(*args)
            lines = r.stderr.strip().splitlines()
            if r.returncode != status or len(lines) != 1 or line not in lines[0]:
                raise AssertionError("%s %s: status %d (want %d), stderr %r (want one line with %r)"
                                     % (style, args, r.returncode, status, r.stderr, line))
        finally:
            s.close()
    r = subprocess.run([TOOL, "--state"], text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 2 or len(r.stderr.strip().splitlines()) != 1:
        raise AssertionError("--state without a folder: status %d, stderr %r"
                             % (r.returncode, r.stderr))


CASES = {
    "deb822": lambda: case_fetches("deb822"),
    "one-line": lambda: case_fetches("one-line"),
    "not-served": case_not_served,
    "kept": case_kept,
    "leftover": case_leftover,
    "failures": case_failures,
}


def main(argv):
    return case_script.main(argv, __doc__, CASES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
