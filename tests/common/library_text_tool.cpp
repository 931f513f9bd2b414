// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The command line of library_text.h, for the scripts' tests:
//   library_text font PATH   the error text of opening the font PATH
//   library_text audio       the error text of opening the audio device
// Prints the text and a newline (an empty line when it opened); status 2 on
// a wrong command line.
#include <cstdio>
#include <string>

#include "library_text.h"

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "font" && argc == 3) {
        std::printf("%s\n", fontOpenError(argv[2]).c_str());
        return 0;
    }
    if (what == "audio" && argc == 2) {
        std::printf("%s\n", audioOpenError().c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: library_text font PATH | library_text audio\n");
    return 2;
}
