// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Glyph files and the solid layout of text (what: sdl12on2/glyphs.h).
#include "glyphs.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

const Glyph* GlyphFont::find(int code) const
{
    for (const Glyph& g : glyphs)
        if (g.code == code)
            return &g;
    return nullptr;
}

namespace {

// One line's words, split at spaces (no iostreams: the page pays for every
// byte of code).
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        size_t stop = line.find(' ', start);
        if (stop == std::string::npos)
            stop = line.size();
        out.push_back(line.substr(start, stop - start));
        at = stop;
    }
    return out;
}

bool number(const std::string& word, int& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != 0 || v < -100000 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

// WORDS from FIRST on are "NAME value" pairs, the names those of WANT in
// its order.
bool fields(const std::vector<std::string>& w, size_t first,
            std::initializer_list<std::pair<const char*, int*>> want)
{
    if (w.size() != first + 2 * want.size())
        return false;
    size_t i = first;
    for (const auto& [name, value] : want) {
        if (w[i] != name || !number(w[i + 1], *value))
            return false;
        i += 2;
    }
    return true;
}

} // namespace

bool readGlyphs(const std::string& text, GlyphFont& font, std::string& error)
{
    font = GlyphFont{};
    size_t at = 0;
    int lineNumber = 0;
    std::string line;
    auto next = [&]() {
        if (at >= text.size())
            return false;
        size_t stop = text.find('\n', at);
        if (stop == std::string::npos)
            stop = text.size();
        line = text.substr(at, stop - at);
        at = stop + 1;
        ++lineNumber;
        return true;
    };
    auto bad = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    bool versioned = false, sized = false;
    while (next()) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        if (!versioned) {
            if (w.size() != 2 || w[0] != "quorvel-glyphs" || w[1] != "1")
                return bad("not a glyph file of version 1");
            versioned = true;
        } else if (w[0] == "font") {
            if (!fields(w, 1,
                        {{"points", &font.points},
                         {"ascent", &font.ascent},
                         {"descent", &font.descent},
                         {"height", &font.height}}))
                return bad("a font line without points, ascent, descent and height");
            sized = true;
        } else if (w[0] == "glyph" && sized) {
            Glyph g;
            if (w.size() < 2 || !number(w[1], g.code) ||
                !fields(w, 2,
                        {{"minx", &g.minx},
                         {"maxx", &g.maxx},
                         {"miny", &g.miny},
                         {"maxy", &g.maxy},
                         {"advance", &g.advance},
                         {"width", &g.width},
                         {"rows", &g.rows}}) ||
                g.width < 0 || g.rows < 0)
                return bad("a glyph line without its code, box, advance and bitmap size");
            g.ink.reserve(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
            for (int r = 0; r < g.rows; ++r) {
                if (!next() || line.size() != static_cast<size_t>(g.width) ||
                    line.find_first_not_of("#.") != std::string::npos)
                    return bad("glyph " + std::to_string(g.code) + ": row " + std::to_string(r) +
                               " is not " + std::to_string(g.width) + " of '#' and '.'");
                for (char c : line)
                    g.ink.push_back(c == '#' ? 1 : 0);
            }
            font.glyphs.push_back(std::move(g));
        } else {
            return bad("\"" + w[0] + "\" where a " + (sized ? "glyph" : "font") + " line belongs");
        }
    }
    if (!sized)
        return bad("no font line");
    return true;
}

bool layOutSolid(const GlyphFont& font, const char* text, SolidText& out, std::string& error)
{
    // The box of the line, as SDL_ttf sizes it: from the pen's start or the
    // leftmost glyph's left edge, whichever lies further left, to the
    // furthest of each glyph's right edge and its advance; from the
    // ascent down to the lowest glyph, and at least the font's height.
    std::vector<const Glyph*> line;
    int x = 0, minx = 0, maxx = 0, miny = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        const Glyph* g = font.find(*c);
        if (g == nullptr) {
            error = "Couldn't find glyph";
            return false;
        }
        line.push_back(g);
        minx = std::min(minx, x + g->minx);
        maxx = std::max(maxx, x + std::max(g->advance, g->maxx));
        x += g->advance;
        miny = std::min(miny, g->miny);
    }
    out = SolidText{};
    out.w = maxx - minx;
    if (out.w == 0) {
        error = "Text has zero width";
        return false;
    }
    out.h = std::max(font.ascent - miny, font.height);
    out.pitch = (out.w + 3) & ~3;
    out.pixels.assign(static_cast<size_t>(out.pitch) * static_cast<size_t>(out.h), 0);
    // Each glyph drawn from its pen position, its rows from the ascent down
    // by its top; the first glyph moved right by its overhang to the left.
    // As in SDL_ttf, a glyph row is written on from where it starts, through
    // the row's end into the next, but never past the last row.
    const long end = static_cast<long>(out.pixels.size());
    int pen = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = *line[i];
        const int width = std::min(g.width, g.maxx - g.minx);
        if (i == 0 && g.minx < 0)
            pen -= g.minx;
        const int top = font.ascent - g.maxy;
        for (int row = 0; row < g.rows; ++row) {
            const int y = row + top;
            if (y < 0 || y >= out.h)
                continue;
            long at = static_cast<long>(y) * out.pitch + pen + g.minx;
            const uint8_t* ink =
                g.ink.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width);
            for (int col = 0; col < width && at < end; ++col, ++at)
                if (at >= 0)
                    out.pixels[static_cast<size_t>(at)] |= ink[col];
        }
        pen += g.advance;
    }
    return true;
}
