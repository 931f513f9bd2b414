#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The web page's server (tools/serve.py) on a small folder of the test's own,
as packaging/web/site.py lays a page out, and tools/web's options.

    serve_test.py CASE       runs one case (CTest runs each as a test of its own)
    serve_test.py --list     names every case
"""

import brotli
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import case_script  # noqa: E402
ROOT = os.path.join(HERE, "..", "..")
SERVE = os.path.join(ROOT, "tools", "serve.py")
WEB = os.path.join(ROOT, "tools", "web")
DEADLINE_S = 20
HASHED = "index.0123456789ab.wasm"
PAGE = b"<!DOCTYPE html><title>Quorvel</title>" + b"<p>a page</p>" * 200
WASM = b"\0asm\1\0\0\0" + bytes(range(256)) * 40


SCRIPT = b"const quorvel = 1;\n" * 100


def site():
    """A page and a program file with a hash in its name, each with its
    brotli and gzip copies, a script with a gzip copy alone, and a picture
    without one."""
    d = tempfile.mkdtemp(prefix="quorvel-serve-")
    for name, data, copies in (("index.html", PAGE, ("br", "gz")), (HASHED, WASM, ("br", "gz")),
                               ("keys.js", SCRIPT, ("gz",))):
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
        if "gz" in copies:
            with open(os.path.join(d, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data, mtime=0))
        if "br" in copies:
            with open(os.path.join(d, name + ".br"), "wb") as f:
                f.write(brotli.compress(data))
    with open(os.path.join(d, "icon.png"), "wb") as f:
        f.write(b"\x89PNG not really")
    return d


class Server:
    def __init__(self, folder, port=0):
        self.proc = subprocess.Popen(["/usr/bin/python3", SERVE, "--port", str(port), folder],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if "http://127.0.0.1:" not in line:
            raise AssertionError("serve.py printed %r, stderr %r" % (line, self.proc.stderr.read()))
        self.port = int(line.split("http://127.0.0.1:")[1].split("/")[0])

    def get(self, path, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=DEADLINE_S)
        c.request("GET", path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, body

    def stop(self):
        self.proc.terminate()
        self.proc.wait(DEADLINE_S)


def expect(ok, what):
    if not ok:
        raise AssertionError(what)


def case_encoding():
    """The brotli copy to a client that accepts brotli, else the gzip copy
    to one that accepts gzip, else the file itself; the types; a missing
    file and a copy asked for by name are 404."""
    decode = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda b: b}
    # What a client accepts, and what it gets of a file with both copies
    # and of one with a gzip copy alone.
    rows = [
        ("br, gzip;q=0.8", "br", "gzip"),
        ("gzip, deflate, br, zstd", "br", "gzip"),
        ("gzip", "gzip", "gzip"),
        ("gzip, br;q=0", "gzip", "gzip"),
        ("br", "br", None),
        ("identity", None, None),
        (None, None, None),
    ]
    files = [("/", PAGE, "text/html", 1), ("/" + HASHED, WASM, "application/wasm", 1),
             ("/keys.js", SCRIPT, "text/javascript", 2)]
    d = site()
    s = Server(d)
    try:
        for accepts, *wants in rows:
            for path, data, kind, column in files:
                want = wants[column - 1]
                status, h, body = s.get(path, {"Accept-Encoding": accepts} if accepts else {})
                got = h.get("content-encoding")
                expect(status == 200 and got == want and decode.get(got, decode[None])(body) == data
                       and h.get("content-type", "").startswith(kind),
                       "%s, accepting %r: %d %r, %d bytes; want the encoding %r" % (
                           path, accepts, status, h, len(body), want))
                expect("accept-encoding" in h.get("vary", "").lower(),
                       "%s: no Vary: %r" % (path, h))
        status, h, body = s.get("/icon.png", {"Accept-Encoding": "br, gzip"})
        expect(status == 200 and "content-encoding" not in h, "icon.png: %d %r" % (status, h))
        for path in ("/nothing.js", "/index.html.gz", "/index.html.br", "/../serve.py"):
            status, _, _ = s.get(path)
            expect(status == 404, "%s answered %d, not 404" % (path, status))
    finally:
        s.stop()
        shutil.rmtree(d)


def case_caching():
    """A name with a hash is kept for a year; every other is revalidated,
    with an ETag that a repeat request gets a 304 for, and a new content
    a new tag."""
    d = site()
    s = Server(d)
    try:
        _, h, _ = s.get("/" + HASHED)
        expect("immutable" in h.get("cache-control", "") and
               "max-age=31536000" in h.get("cache-control", ""), "%s: %r" % (HASHED, h))
        _, h, _ = s.get("/")
        tag = h.get("etag")
        expect(h.get("cache-control") == "no-cache" and tag, "index.html: %r" % h)
        status, h2, body = s.get("/", {"If-None-Match": tag})
        expect(status == 304 and not body and h2.get("etag") == tag,
               "index.html again with its tag: %d %r %r" % (status, h2, body))
        with open(os.path.join(d, "index.html"), "wb") as f:
            f.write(PAGE + b"<p>new</p>")
        status, h3, body = s.get("/", {"If-None-Match": tag})
        expect(status == 200 and h3.get("etag") != tag and body.endswith(b"<p>new</p>"),
               "a new index.html with the old tag: %d %r" % (status, h3))
    finally:
        s.stop()
        shutil.rmtree(d)


def case_failures():
    """A busy port and a bad option: one plain line, a non-zero status; the
    same from tools/web's options, before it does anything."""
    d = site()
    busy = socket.socket()
    busy.bind(("127.0.0.1", 0))
    busy.listen(1)
    port = busy.getsockname()[1]
    try:
        rows = [
            (["/usr/bin/python3", SERVE, "--port", str(port), d], 1, "port %d" % port),
            (["/usr/bin/python3", SERVE, "--port", "x", d], 2, "--port"),
            (["/usr/bin/python3", SERVE, "--port"], 2, "--port"),
            (["/usr/bin/python3", SERVE, "/nonexistent"], 2, "/nonexistent"),
            ([WEB, "--port"], 2, "--port needs a port number"),
            ([WEB, "--port", "eighty"], 2, "eighty"),
            ([WEB, "--port", "70000"], 2, "70000"),
            ([WEB, "--out"], 2, "--out needs a folder"),
            ([WEB, "--bogus"], 2, "--bogus"),
        ]
        for cmd, status, says in rows:
            start = time.time()
            r = subprocess.run(cmd, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=DEADLINE_S)
            lines = r.stderr.strip().splitlines()
            expect(r.returncode == status and len(lines) == 1 and says in lines[0] and
                   "Traceback" not in r.stderr,
                   "%s: status %d (want %d), stderr %r (want one line with %r), after %.1f s"
                   % (cmd[1:], r.returncode, status, r.stderr, says, time.time() - start))
    finally:
        busy.close()
        shutil.rmtree(d)


CASES = {"encoding": case_encoding, "caching": case_caching, "failures": case_failures}


def main(argv):
    return case_script.main(argv, __doc__, CASES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
