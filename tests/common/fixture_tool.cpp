// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The fixture writers (fixtures.h) for the test scripts:
//
//   fixture_tool png PATH WIDTH HEIGHT   a PNG picture coloured by its
//                                        coordinates, as the court's fixture
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures.h"

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "png") {
        int w = std::atoi(argv[3]);
        int h = std::atoi(argv[4]);
        if (w <= 0 || h <= 0) {
            std::fprintf(stderr, "fixture_tool: bad size %s x %s\n", argv[3], argv[4]);
            return 2;
        }
        std::string failed = writePng(argv[2], w, h, coded(court));
        if (!failed.empty()) {
            std::fprintf(stderr, "fixture_tool: %s\n", failed.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: fixture_tool png PATH WIDTH HEIGHT\n");
    return 2;
}
