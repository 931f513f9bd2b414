#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Serves the web page's folder on 127.0.0.1 and prints its address.

    tools/serve.py [--port N] FOLDER     (port 0: one the system picks)

A file with a brotli or gzip copy beside it (NAME.br, NAME.gz,
packaging/web/site.py) is sent as that copy to a browser that accepts it,
brotli first. Names that carry a hash of their
content (index.HASH.wasm) may be kept by the browser for a year; every
other file is revalidated on each load (no-cache, with an ETag), so that a
new page is seen at once. A busy port or a bad option is one plain line on
standard error and status 1 or 2.
"""

import email.utils
import hashlib
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".json": "application/json", ".webmanifest": "application/manifest+json"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
LONG_CACHE = "public, max-age=31536000, immutable"
# The copies beside a file, by the encoding they are in, the better first.
COPIES = [("br", ".br"), ("gzip", ".gz")]
REVALIDATE = "no-cache"


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        file = os.path.realpath(os.path.join(self.folder, path.lstrip("/")))
        if not file.startswith(self.folder + os.sep) or not os.path.isfile(file) \
                or file.endswith(tuple(ext for _, ext in COPIES)):
            return self.plain(404, "Not found: %s\n" % path, body)
        headers = {"Content-Type": TYPES.get(os.path.splitext(file)[1], "application/octet-stream"),
                   "Vary": "Accept-Encoding",
                   "Cache-Control": LONG_CACHE if HASHED.search(file) else REVALIDATE}
        sent = file
        for encoding, ext in COPIES:
            if self.accepts(encoding) and os.path.isfile(file + ext):
                sent = file + ext
                headers["Content-Encoding"] = encoding
                break
        with open(sent, "rb") as f:
            data = f.read()
        stat = os.stat(sent)
        tag = '"%s"' % hashlib.sha256(data).hexdigest()[:20]
        headers["ETag"] = tag
        headers["Last-Modified"] = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k, v in headers.items():
                if k != "Content-Type":
                    self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def accepts(self, encoding):
        """Whether the request's Accept-Encoding takes ENCODING (not at q=0)."""
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = item.partition(";")
            if name.strip().lower() != encoding:
                continue
            weight = params.replace(" ", "")
            if not weight.startswith("q="):
                return True
            try:
                return float(weight[2:]) > 0
            except ValueError:
                return False
        return False

    def plain(self, status, text, body):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", REVALIDATE)
        self.end_headers()
        if body:
            self.wfile.write(data)


def usage(text):
    print("tools/serve.py: %s (usage: tools/serve.py [--port N] FOLDER)" % text, file=sys.stderr)
    return 2


def main(argv):
    port, folder = 8000, None
    args = argv[1:]
    while args:
        a = args.pop(0)
        if a == "--port":
            if not args or not args[0].isdigit() or int(args[0]) > 65535:
                return usage("--port needs a number from 0 to 65535")
            port = int(args.pop(0))
        elif a.startswith("-") or folder is not None:
            return usage("unknown argument " + a)
        else:
            folder = a
    if folder is None or not os.path.isdir(folder):
        return usage("no folder to serve" if folder is None else "no folder " + folder)
    Handler.folder = os.path.realpath(folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    except OSError as e:
        print("tools/serve.py: cannot serve on 127.0.0.1 port %d: %s" % (port, e.strerror),
              file=sys.stderr)
        return 1
    with server:
        print("Quorvel is at http://127.0.0.1:%d/ (Ctrl-C stops)" % server.server_address[1],
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
