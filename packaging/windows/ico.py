#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes a Windows icon file holding the PNG pictures given, each as it is
(Windows Vista and later read PNG entries), largest last.

    ico.py OUT.ico PICTURE.png...

Standard library only.
"""

import struct
import sys


def size_of(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", png[16:24])


def main(argv):
    if len(argv) < 3:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    pictures = []
    for path in argv[2:]:
        with open(path, "rb") as f:
            png = f.read()
        w, h = size_of(png)
        if w > 256 or h > 256:
            raise ValueError("%s: %dx%d, larger than an icon's 256x256" % (path, w, h))
        pictures.append((w, h, png))
    pictures.sort(key=lambda p: p[0])
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for w, h, png in pictures:
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    for _, _, png in pictures:
        out += png
    with open(argv[1], "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
