#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes a build's licence notice (licences.html) to standard output:
every library linked into the web page or the Windows program with its
version and its licence's full text, the program's own licence, the font's
and the compiler runtime's.

    packaging/notices.py LICENCE-DIR VERSIONS ROOT [TARGET]

LICENCE-DIR holds each library's licence as tools/sdl2-libraries copied it from the
library's source (SOURCE-PACKAGE.txt); VERSIONS names the source package
versions ("PACKAGE VERSION" lines, then the compiler's version line).
TARGET is web (the page, the default) or win64 (the Windows program).
"""

import html
import os
import sys

# What each source package is, in the order the page names them.
LIBRARIES = [
    ("libsdl2", "SDL2", "zlib licence"),
    ("libsdl2-image", "SDL2_image (PNG and BMP)", "zlib licence"),
    ("libsdl2-ttf", "SDL2_ttf", "zlib licence"),
    ("libsdl2-mixer", "SDL2_mixer (WAV only)", "zlib licence"),
    ("freetype", "FreeType",
     "the FreeType Licence (FreeType is offered under it or the GPL 2; this page takes the "
     "FreeType Licence)"),
    ("libpng1.6", "libpng", "the PNG Reference Library licence"),
    ("zlib", "zlib", "zlib licence"),
]
# The credit the FreeType Licence asks of a program's documentation.
FREETYPE_CREDIT = ("Portions of this software are copyright \u00a9 2022 The FreeType Project "
                   "(www.freetype.org). All rights reserved.")
EMSCRIPTEN_COPYRIGHT = "/usr/share/doc/emscripten/copyright"
# The runtime mingw-w64 links into a static Windows program: its C runtime
# and winpthreads (mingw-w64's own package), GCC's libgcc and libstdc++.
MINGW_COPYRIGHTS = ["/usr/share/doc/mingw-w64-x86-64-dev/copyright",
                    "/usr/share/doc/gcc-mingw-w64-base/copyright"]

# What differs between the targets: what the notice calls the build, and
# its runtime's section.
TARGETS = {
    "web": dict(what="The page runs Quorvel built with emscripten",
                freetype_choice="this page takes the FreeType Licence"),
    "win64": dict(what="quorvel.exe is Quorvel built with mingw-w64 for 64-bit Windows, "
                       "linked statically",
                  freetype_choice="this program takes the FreeType Licence"),
}


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def section(title, subtitle, text, extra=""):
    return ("<section>\n<h2>%s</h2>\n<p>%s</p>\n%s<pre>%s</pre>\n</section>\n"
            % (html.escape(title), subtitle, extra, html.escape(text)))


def main():
    licences, versions_file, root = sys.argv[1:4]
    target = sys.argv[4] if len(sys.argv) > 4 else "web"
    if target not in TARGETS:
        sys.exit("notices.py: unknown target %s (web or win64)" % target)
    kind = TARGETS[target]
    lines = read(versions_file).splitlines()
    # The compiler's version is the last line.
    compiler = lines[-1] if lines else "?"
    versions = dict(line.split(" ", 1) for line in lines[:-1] if " " in line)
    # The tag is written in two parts so that licence scanners reading this
    # script do not take it for the script's own.
    out = ["<!DOCTYPE html>\n<!-- SPDX-" "License-Identifier: Zlib -->\n"
           "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Quorvel: licences</title>\n<style>body{font:15px/1.4 sans-serif;"
           "max-width:50em;margin:1em auto;padding:0 1em}pre{white-space:pre-wrap;"
           "background:#f4f4f4;padding:0.8em;font-size:13px}</style>\n</head>\n<body>\n"
           "<h1>Quorvel: licences</h1>\n<p>%s together with the libraries below, each "
           "built from Debian's source package of the version named.</p>\n" % kind["what"]]
    out.append(section("Quorvel", "The game, its pictures and sounds: zlib licence, "
                       "copyright The Quorvel developers.", read(os.path.join(root, "LICENSE"))))
    out.append(section("Px IBM VGA8 (the score font, img/hyperfont.ttf)",
                       "CC BY-SA 4.0, by VileR.",
                       read(os.path.join(root, "img", "LICENSE.font")) + "\n\n" +
                       read(os.path.join(root, "LICENSES", "CC-BY-SA-4.0.txt"))))
    for package, name, licence in LIBRARIES:
        # A build links the libraries it was built with (the page has no
        # font library: it draws the score from glyphs drawn beforehand).
        if package not in versions:
            continue
        licence = licence.replace("this page takes the FreeType Licence", kind["freetype_choice"])
        extra = "<p>%s</p>\n" % html.escape(FREETYPE_CREDIT) if package == "freetype" else ""
        out.append(section(name, "Debian source package %s %s; %s." % (
            html.escape(package), html.escape(versions.get(package, "?")), html.escape(licence)),
            read(os.path.join(licences, package + ".txt")), extra))
    if target == "web":
        out.append(section("The emscripten runtime",
                           "The JavaScript support code and the C and C++ runtime libraries "
                           "(musl, libc++, libc++abi, compiler-rt, dlmalloc) of %s, as Debian's "
                           "emscripten package gives their licences." % html.escape(compiler),
                           read(EMSCRIPTEN_COPYRIGHT)))
    else:
        out.append(section("The mingw-w64 runtime",
                           "The C runtime and winpthreads of mingw-w64, and GCC's libgcc and "
                           "libstdc++ (under the GCC Runtime Library Exception), of %s, as "
                           "Debian's packages give their licences." % html.escape(compiler),
                           "\n\n".join(read(p) for p in MINGW_COPYRIGHTS)))
    out.append("</body>\n</html>\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
