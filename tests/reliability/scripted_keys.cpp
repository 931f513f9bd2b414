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
// it is stuck, and the process ends with status 99.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "doubles.h"

namespace {

struct Step {
    std::vector<SDLKey> held;
    long polls;
};

SDLKey keyNamed(const std::string& name)
{
    static const std::pair<const char*, SDLKey> names[] = {
        {"up", SDLK_UP},         {"down", SDLK_DOWN},   {"return", SDLK_RETURN},
        {"lctrl", SDLK_LCTRL},   {"tab", SDLK_TAB},     {"escape", SDLK_ESCAPE},
        {"lalt", SDLK_LALT},     {"space", SDLK_SPACE},
    };
    for (const auto& [n, k] : names)
        if (name == n)
            return k;
    std::fprintf(stderr, "scripted keys: unknown key '%s'\n", name.c_str());
    std::exit(98);
}

std::vector<Step> parse(const char* text)
{
    std::vector<Step> steps;
    std::stringstream all(text ? text : "");
    std::string token;
    while (std::getline(all, token, ',')) {
        if (token.empty())
            continue;
        Step step{{}, 1};
        auto star = token.find('*');
        if (star != std::string::npos) {
            step.polls = std::atol(token.c_str() + star + 1);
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

struct Script;
Script& instance();

struct Script {
    Script()
    {
        steps = parse(std::getenv("QUORVEL_KEYS"));
        fake::onKeyRead = [] { instance().next(); };
    }

    void next()
    {
        fake::press({});
        while (index < steps.size() && used >= steps[index].polls) {
            ++index;
            used = 0;
        }
        if (index < steps.size()) {
            for (SDLKey k : steps[index].held)
                fake::keys[k] = 1;
            ++used;
            return;
        }
        if (++idle > 100000) {
            std::fflush(stdout);
            _exit(99);
        }
    }

    std::vector<Step> steps;
    size_t index = 0;
    long used = 0;
    long idle = 0;
};

Script& instance()
{
    static Script script;
    return script;
}

// Installed before main runs.
const bool installed = (instance(), true);

} // namespace
