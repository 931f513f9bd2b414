// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// assetgen OUTDIR: writes every picture and sound of Quorvel below OUTDIR
// (img/, snd/, icons/), copies the score font from Debian's fonts-pc and
// writes its licence beside it, and draws the font's glyphs at the score's
// size for the page. The same source always gives the same bytes.
#include "art.h"
#include "glyphs.h"
#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The application icon's sizes, each drawn rather than scaled: Windows'
// (16, 24, 32, 48, 64, 128 and 256, packaging/windows), the Linux install's
// (48, 128) and the web page's installable ones (192, 512,
// web/manifest.webmanifest).
const int iconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// Where the icon of one size goes, below the output folder.
fs::path iconPath(int size)
{
    std::string side = std::to_string(size);
    return fs::path("icons/hicolor") / (side + "x" + side) / "apps/quorvel.png";
}

const char* const fontSource = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
// The size the game draws the score at (src/init.cpp).
constexpr int scorePoints = 15;
const char* const fontCopyright = "/usr/share/doc/fonts-pc/copyright";

bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s (is fonts-pc installed?)\n", path.c_str());
        return false;
    }
    // Takes the file in one go, byte for byte. An empty file gives an empty string and still
    // counts as read.
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    // Closing flushes the buffer, so the test has to follow it. Stream errors stick, so this one
    // check also covers a failed open or write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The licence text of the fonts from the package's copyright file: the
// "License:" paragraph of its "Files: *" stanza, unindented.
bool fontLicenceText(std::string& text)
{
    std::string all;
    if (!readFile(fontCopyright, all))
        return false;
    std::istringstream in(all);
    std::string line;
    bool inStanza = false, inLicence = false;
    while (std::getline(in, line)) {
        if (line.rfind("Files:", 0) == 0) {
            inStanza = line == "Files: *";
            inLicence = false;
            continue;
        }
        if (!inStanza)
            continue;
        // The field's own line carries only the licence's short name and is skipped; the text is
        // in the indented lines after it.
        if (line.rfind("License:", 0) == 0) {
            inLicence = true;
            continue;
        }
        if (inLicence) {
            // Continuation lines start with a space, so an empty line or a new field ends the
            // paragraph, and nothing after it is needed.
            if (line.empty() || line[0] != ' ')
                break;
            // A lone dot stands for a blank line in this format. Other lines lose just one space,
            // so deeper indentation inside the licence survives.
            text += line == " ." ? std::string() : line.substr(1);
            text += '\n';
        }
    }
    if (text.empty()) {
        std::fprintf(stderr, "assetgen: no licence text found in %s\n", fontCopyright);
        return false;
    }
    return true;
}

bool writeFont(const fs::path& out)
{
    std::string font, licence;
    // Both sources are read before anything is written, so if the licence text cannot be found,
    // the font is not installed without it.
    if (!readFile(fontSource, font) || !fontLicenceText(licence))
        return false;
    const std::string header =
        "img/hyperfont.ttf is Px_IBM_VGA8.ttf, unchanged, from \"The Ultimate Oldschool PC\n"
        "Font Pack\" by VileR, as packaged by Debian in fonts-pc 1.0.\n"
        "\n"
        "  Font:      Px IBM VGA8 (PxPlus IBM VGA8), version 1.0-2015-11\n"
        "  Author:    VileR, https://int10h.org/oldschool-pc-fonts/\n"
        "  Copyright: 2015-2016 VileR\n"
        "  Licence:   Creative Commons Attribution-ShareAlike 4.0 International\n"
        "             (CC BY-SA 4.0), https://creativecommons.org/licenses/by-sa/4.0/\n"
        "\n"
        "Quorvel uses the font as it is, to draw the score digits; it has not been\n"
        "modified. The full licence text follows, as Debian ships it in\n"
        "/usr/share/doc/fonts-pc/copyright.\n"
        "\n"
        "-----------------------------------------------------------------------\n"
        "\n";
    return writeFile((out / "img/hyperfont.ttf").string(), font) &&
           writeFile((out / "img/LICENSE.font").string(), header + licence);
}

bool png(const Canvas& c, const fs::path& path, bool alpha)
{
    std::printf("assetgen: %s (%dx%d)\n", path.string().c_str(), c.w, c.h);
    return writePng(c, path.string(), alpha);
}

// The court is blitted whole in every frame: as an 8-bit paletted picture
// SDL copies it to any screen through a 256-entry table, several times
// faster than converting 24-bit pixels.
bool palettedPng(const Canvas& c, const fs::path& path)
{
    std::printf("assetgen: %s (%dx%d, paletted)\n", path.string().c_str(), c.w, c.h);
    return writePalettedPng(c, path.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    std::vector<std::string> dirs = {"img", "snd"};
    for (int size : iconSizes)
        dirs.push_back(iconPath(size).parent_path().string());
    for (const std::string& dir : dirs) {
        fs::create_directories(out / dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", (out / dir).string().c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    const Canvas menu = drawMenu();
    bool ok = palettedPng(drawCourt(), out / "img/game.png") &&
              png(drawSprites(), out / "img/game-sprites.png", true) &&
              png(menu, out / "img/menu.png", false) &&
              png(drawMenuOpts(menu), out / "img/menu-opts.png", true) &&
              writeWav(makeBounce(), (out / "snd/bounce.wav").string()) &&
              writeWav(makeMenuMove(), (out / "snd/menu-opt.wav").string()) && writeFont(out) &&
              // The score font drawn beforehand, for the page's layer.
              writeGlyphs(fontSource, scorePoints, (out / "img/hyperfont-15.glyphs").string());
    for (int size : iconSizes)
        ok = ok && png(drawIcon(size), out / iconPath(size), true);
    return ok ? 0 : 1;
}
