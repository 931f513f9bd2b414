#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""Writes a build's licence notice (licences.html) to standard output:
every library linked into the web page or the Windows program with its
version and its licence's full text, the program's own licence, the font's
and the compiler runtime's.

    packaging/notices.py LICENCE-DIR VERSIONS ROOT [TARGET [LINK-MAP]]

LICENCE-DIR holds each library's licence as tools/sdl2-libraries copied it from the
library's source (SOURCE-PACKAGE.txt); VERSIONS names the source package
versions ("PACKAGE VERSION" lines, then the compiler's version line).
TARGET is web (the page, the default) or win64 (the Windows program).

Code inside SDL2 that is not SDL's own carries notices of its own
(SDL2_PARTS): each is given where the build links it. LINK-MAP, the
linker's map of the program (GNU ld's -Map), says which of SDL2's objects
and which libraries it links; without one, every object in SDL2's library
(LICENCE-DIR/../lib/libSDL2.a) and every library counts as linked.
"""

import fnmatch
import html
import os
import re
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
# Code inside SDL2 under notices of its own: the objects of SDL2's library
# that hold it (by source file name, patterns), what it is, and where its
# notice's text is: a file of LICENCE-DIR, or a licence paragraph of
# Debian's copyright file of SDL2 (libsdl2-copyright.txt).
SDL2_PARTS = [
    (["yuv_rgb.c"], "yuv2rgb (inside SDL2)",
     "SDL2's conversions between YUV and RGB pictures: BSD-3-Clause, copyright 2016 "
     "Adrien Descamps.", ("file", "libsdl2-yuv2rgb.txt")),
    (["SDL_yuv_sw.c"], "SDL_yuv_sw.c (inside SDL2)",
     "SDL2's software YUV textures, derived from code of The Regents of the University of "
     "California, Erik Corry and Brown University, under their notices.",
     ("debian", "BrownUn_UnCalifornia_ErikCorry")),
    (["e_*.c", "k_*.c", "s_*.c"], "SDL2's maths library (inside SDL2)",
     "SDL2's own maths functions, from Sun Microsystems' fdlibm, under its notice.",
     ("debian", "SunPro")),
    (["SDL_qsort.c"], "SDL_qsort.c (inside SDL2)",
     "SDL2's sort, by Gareth McCaughan, under his notice.", ("debian", "Gareth_McCaughan")),
    (["SDL_hidapi.c"], "HIDAPI (inside SDL2)",
     "SDL2's access to game controllers as HID devices, copyright Alan Ott, Signal 11 "
     "Software: offered under BSD-3-Clause, the GPL 3 or its original licence; this build "
     "takes BSD-3-Clause.", ("file", "libsdl2-hidapi.txt")),
    (["controller_type.c"], "controller_type.c (inside SDL2)",
     "SDL2's list of game controllers, copyright Valve Corporation, under its notice.",
     ("file", "libsdl2-controller-type.txt")),
]
# The static library each source package gives (what a link map names).
ARCHIVES = {"libsdl2": "libSDL2.a", "libsdl2-image": "libSDL2_image.a",
            "libsdl2-ttf": "libSDL2_ttf.a", "libsdl2-mixer": "libSDL2_mixer.a",
            "freetype": "libfreetype.a", "libpng1.6": "libpng16.a", "zlib": "libz.a"}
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


def archive_members(path):
    """The names of the objects in the static library (ar archive) `path`."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"!<arch>\n"):
        sys.exit("notices.py: %s is no static library" % path)
    names, long_names, at = [], b"", 8
    while at + 60 <= len(data):
        name = data[at:at + 16].decode("latin-1").strip()
        size = int(data[at + 48:at + 58].decode("latin-1").strip())
        body = data[at + 60:at + 60 + size]
        if name == "//":
            long_names = body
        elif name.startswith("/") and name[1:].isdigit():
            end = long_names.index(b"\n", int(name[1:]))
            names.append(long_names[int(name[1:]):end].decode("latin-1").rstrip("/"))
        elif name not in ("/", "/SYM64/", "__.SYMDEF", "__.SYMDEF SORTED"):
            names.append(name.rstrip("/"))
        at += 60 + size + (size & 1)
    return names


def linked_objects(link_map):
    """From a GNU ld map: {archive file name: [object names it links]}."""
    out = {}
    for archive, member in re.findall(r"([^\s/()]+\.a)\(([^)\s]+)\)", read(link_map)):
        out.setdefault(archive, set()).add(member)
    return {k: sorted(v) for k, v in out.items()}


def source_name(member):
    """An object's source file name: yuv_rgb.c.obj or yuv_rgb.c.o is yuv_rgb.c."""
    return re.sub(r"\.(obj|o)$", "", member)


def debian_licence(copyright_text, name):
    """The text of the licence paragraph `name` of a Debian copyright file
    (machine-readable format): its continuation lines, "." a blank line."""
    lines = copyright_text.splitlines()
    for i, line in enumerate(lines):
        if line.strip() != "License: " + name:
            continue
        body = []
        for more in lines[i + 1:]:
            if not more.startswith((" ", "\t")):
                break
            body.append("" if more.strip() == "." else more[1:])
        if body:
            return "\n".join(body)
    sys.exit("notices.py: Debian's copyright file of SDL2 has no licence %s" % name)


def sdl2_parts(licences, members):
    """The SDL2_PARTS that the objects `members` hold, each as (title,
    subtitle, text)."""
    sources = [source_name(m) for m in members]
    out = []
    for patterns, title, subtitle, (kind, where) in SDL2_PARTS:
        if not any(fnmatch.fnmatchcase(src, p) for src in sources for p in patterns):
            continue
        if kind == "file":
            text = read(os.path.join(licences, where))
        else:
            text = debian_licence(read(os.path.join(licences, "libsdl2-copyright.txt")), where)
        out.append((title, subtitle, text))
    return out


def section(title, subtitle, text, extra=""):
    return ("<section>\n<h2>%s</h2>\n<p>%s</p>\n%s<pre>%s</pre>\n</section>\n"
            % (html.escape(title), subtitle, extra, html.escape(text)))


def main():
    licences, versions_file, root = sys.argv[1:4]
    target = sys.argv[4] if len(sys.argv) > 4 else "web"
    link_map = sys.argv[5] if len(sys.argv) > 5 else None
    if link_map:
        linked = linked_objects(link_map)
    else:
        sdl2 = os.path.join(os.path.dirname(os.path.abspath(licences)), "lib", "libSDL2.a")
        linked = {archive: [] for archive in ARCHIVES.values()}
        linked["libSDL2.a"] = archive_members(sdl2)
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
        if package not in versions or ARCHIVES[package] not in linked:
            continue
        licence = licence.replace("this page takes the FreeType Licence", kind["freetype_choice"])
        extra = "<p>%s</p>\n" % html.escape(FREETYPE_CREDIT) if package == "freetype" else ""
        out.append(section(name, "Debian source package %s %s; %s." % (
            html.escape(package), html.escape(versions.get(package, "?")), html.escape(licence)),
            read(os.path.join(licences, package + ".txt")), extra))
        if package == "libsdl2":
            for title, subtitle, text in sdl2_parts(licences, linked[ARCHIVES[package]]):
                out.append(section(title, html.escape(subtitle), text))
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
