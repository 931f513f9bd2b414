#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""A build's licences.html holds a notice exactly for what the build links,
as the linker's map tells it: each library's, the runtime's, and each
notice of code inside SDL2 whose object is linked. The Windows program
(GNU ld's -Map) and the page (wasm-ld's map) are held to it alike.

    notices_check.py LICENCES-HTML LINK-MAP
"""

import html
import re
import sys

# Every notice a licences.html may hold: the section's title, the library
# (static archive, a pattern) and, for code inside one, the source file
# (a pattern) whose object's linking asks for it, and a line of the
# notice's own text.
NOTICES = [
    ("SDL2", r"libSDL2\.a", None, "Sam Lantinga"),
    ("yuv2rgb (inside SDL2)", r"libSDL2\.a", r"yuv_rgb\.c", "Copyright (c) 2016, Adrien Descamps"),
    ("SDL_yuv_sw.c (inside SDL2)", r"libSDL2\.a", r"SDL_yuv_sw\.c",
     "Copyright (c) 1995 Erik Corry"),
    ("SDL2's maths library (inside SDL2)", r"libSDL2\.a", r"[eks]_\w+\.c", "Developed at SunPro"),
    ("SDL_qsort.c (inside SDL2)", r"libSDL2\.a", r"SDL_qsort\.c", "Gareth McCaughan"),
    ("HIDAPI (inside SDL2)", r"libSDL2\.a", r"SDL_hidapi\.c",
     "Copyright (c) 2010, Alan Ott, Signal 11 Software"),
    ("controller_type.c (inside SDL2)", r"libSDL2\.a", r"controller_type\.c",
     "Copyright (C) Valve Corporation"),
    ("SDL2_image (PNG and BMP)", r"libSDL2_image\.a", None, "Sam Lantinga"),
    ("SDL2_ttf", r"libSDL2_ttf\.a", None, "Sam Lantinga"),
    ("SDL2_mixer (WAV only)", r"libSDL2_mixer\.a", None, "Sam Lantinga"),
    ("FreeType", r"libfreetype\.a", None, "The FreeType Project LICENSE"),
    ("libpng", r"libpng16\.a", None, "PNG Reference Library License"),
    ("zlib", r"libz\.a", None, "Jean-loup Gailly"),
    ("The mingw-w64 runtime", r"libmingw32\.a", None, "mingw-w64"),
    # emscripten's C library, by the name of its build (libc-optz.a at -Oz).
    ("The emscripten runtime", r"libc(-[\w-]+)?\.a", None, "The Emscripten Authors"),
]
# The sections every build's notice holds, whatever it links.
OWN = {"Quorvel", "Px IBM VGA8 (the score font, img/hyperfont.ttf)"}


def linked_objects(map_text):
    """{archive file name: {source file names of the objects it links}}
    from either linker's map: both name a linked object ARCHIVE(OBJECT)."""
    out = {}
    for archive, member in re.findall(r"([^\s/()]+\.a)\(([^)\s]+)\)", map_text):
        out.setdefault(archive, set()).add(re.sub(r"\.(obj|o)$", "", member))
    return out


def disagreements(page, map_text):
    """What is wrong with the notice page `page` (its HTML) for the link
    whose map is `map_text`: one line each, none when they agree. Prints
    what each notice's code is, linked or not."""
    linked = linked_objects(map_text)
    page = html.unescape(page)
    sections = dict(re.findall(r"<section>\n<h2>(.*?)</h2>\n(.*?)</section>", page, re.S))
    wrong = []
    for title, archive, source, text in NOTICES:
        members = [m for a, ms in linked.items() if re.fullmatch(archive, a) for m in ms]
        wanted = bool(members) and (
            source is None or any(re.fullmatch(source, m) for m in members))
        has_text = text in sections.get(title, "")
        if wanted != (title in sections) or wanted != has_text:
            wrong.append("%s: linked %s, its section %s, its text %s"
                         % (title, wanted, title in sections, has_text))
        print("%s: linked %s" % (title, wanted))
    for title in OWN - set(sections):
        wrong.append("no section %s" % title)
    known = OWN | {n[0] for n in NOTICES}
    for title in sections:
        if title not in known:
            wrong.append("a section the test does not know: %s" % title)
    return wrong


def check(page_path, map_path):
    """Raises AssertionError naming every disagreement."""
    with open(map_path, encoding="utf-8", errors="replace") as f:
        map_text = f.read()
    if not linked_objects(map_text):
        raise AssertionError("%s names no object of a library: no linker's map" % map_path)
    with open(page_path, encoding="utf-8") as f:
        wrong = disagreements(f.read(), map_text)
    if wrong:
        raise AssertionError("%s and the link disagree: %s" % (page_path, "; ".join(wrong)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        check(sys.argv[1], sys.argv[2])
    except (AssertionError, OSError) as e:
        sys.exit("FAIL: %s" % e)
    print("licences.html holds every notice its link asks for, and no other")
