// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The whole program with a scripted keyboard and a clock of its own, for
// running it unattended: the damaged-asset table and the leak check.
//
// QUORVEL_KEYS holds the script, one step per comma: keys joined by '+', and
// '*N' to hold them for N polls of the keyboard (menu passes or game frames),
// e.g. "return,none*40,escape,none*5,down,none,down,none,return". The names
// are none, up, down, return, lctrl, tab, escape, lalt and space. After the
// script nothing is held; if the program is still polling 100000 polls later
// it is stuck, and the key script's guard (doubles.h) ends the process with
// status 99, saying so on standard error.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "doubles.h"

namespace {

SDLKey keyNamed(const std::string& name)
{
    static const std::pair<const char*, SDLKey> names[] = {
        {"up", SDLK_UP},   {"down", SDLK_DOWN},     {"return", SDLK_RETURN}, {"lctrl", SDLK_LCTRL},
        {"tab", SDLK_TAB}, {"escape", SDLK_ESCAPE}, {"lalt", SDLK_LALT},     {"space", SDLK_SPACE},
    };
    for (const auto& [n, k] : names)
        if (name == n)
            return k;
    std::fprintf(stderr, "scripted keys: unknown key '%s'\n", name.c_str());
    std::exit(98);
}

std::vector<fake::Step> parse(const char* text)
{
    std::vector<fake::Step> steps;
    std::stringstream all(text ? text : "");
    std::string token;
    while (std::getline(all, token, ',')) {
        if (token.empty())
            continue;
        fake::Step step{{}, 1};
        auto star = token.find('*');
        if (star != std::string::npos) {
            step.reads = std::atol(token.c_str() + star + 1);
            token.resize(star);
        }
        std::stringstream keys(token);
        std::string name;
        while (std::getline(keys, name, '+'))
            if (name != "none")
                step.held.push_back(keyNamed(name));
        steps.push_back(step);
    }
    return steps;
}

// Installed before main runs; the script must live as long as the program.
const bool installed = [] {
    static fake::Script script("QUORVEL_KEYS", parse(std::getenv("QUORVEL_KEYS")), 100000);
    script.start();
    return true;
}();

} // namespace
