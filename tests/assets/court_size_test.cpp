// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The screen's size is src/court.h's, and every other reader of it holds
// the same: the page (which scales the picture and sizes its canvas), the
// launcher (which picks the window's scale) and the court's pictures, which
// are drawn whole at the top left corner.
#include "court.h"
#include "picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const std::string& rel)
{
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where one reader writes one of the screen's sizes: its one line (or tag)
// starts with anchor, and the number follows key on it.
struct Written {
    const char* file;
    const char* anchor;
    const char* key;
    int want;
};

// The number after key on the one line or tag of text that starts with
// anchor; what went wrong instead, in why.
int writtenNumber(const std::string& text, const Written& w, std::string& why)
{
    size_t at = text.find(w.anchor);
    if (at == std::string::npos) {
        why = "has no \"" + std::string(w.anchor) + "\"";
        return -1;
    }
    if (text.find(w.anchor, at + 1) != std::string::npos) {
        why = "has \"" + std::string(w.anchor) + "\" more than once";
        return -1;
    }
    const std::string line = text.substr(at, text.find_first_of(">\n", at + 1) - at);
    size_t key = line.find(w.key);
    if (key == std::string::npos) {
        why = "has no \"" + std::string(w.key) + "\" in \"" + line + "\"";
        return -1;
    }
    size_t digits = key + std::string(w.key).size();
    size_t stop = line.find_first_not_of("0123456789", digits);
    if (stop == digits) {
        why = "has no number after \"" + std::string(w.key) + "\" in \"" + line + "\"";
        return -1;
    }
    return std::stoi(line.substr(digits, stop - digits));
}

// The screen's size outside src/, as the design gives it: 320 x 240.
TEST(CourtSize, IsTheDesignsScreen)
{
    EXPECT_EQ(screenWidth, 320);
    EXPECT_EQ(screenHeight, 240);
}

TEST(CourtSize, PageAndLauncherWriteTheHeadersSize)
{
    const std::vector<Written> table = {
        {"web/scale.js", "const PICTURE_W", "= ", screenWidth},
        {"web/scale.js", "const PICTURE_H", "= ", screenHeight},
        {"web/index.html", "<canvas id=\"canvas\"", "width=\"", screenWidth},
        {"web/index.html", "<canvas id=\"canvas\"", "height=\"", screenHeight},
        {"packaging/start.sh", "GAME_WIDTH=", "=", screenWidth},
        {"packaging/start.sh", "GAME_HEIGHT=", "=", screenHeight},
    };
    for (const Written& w : table) {
        const std::string text = readSource(w.file);
        ASSERT_FALSE(text.empty()) << w.file << " did not read";
        std::string why;
        int found = writtenNumber(text, w, why);
        EXPECT_EQ(found, w.want) << w.file << " " << (why.empty() ? "writes " : why)
                                 << (why.empty() ? std::to_string(found) : "") << " (after \""
                                 << w.key << "\" on the line of \"" << w.anchor
                                 << "\"); src/court.h has " << w.want;
    }
}

TEST(CourtSize, BackgroundsAreTheScreensSize)
{
    for (const char* rel : {"img/game.png", "img/menu.png"}) {
        const Picture p = loadPicture(std::string(QUORVEL_SOURCE_DIR) + "/" + rel);
        EXPECT_EQ(p.w, screenWidth) << rel << " is " << p.w << " x " << p.h;
        EXPECT_EQ(p.h, screenHeight) << rel << " is " << p.w << " x " << p.h;
    }
}

} // namespace
