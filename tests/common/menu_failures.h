// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The one table of how the menu fails: for each of the menu's own files, the
// line the menu prints after "Showing menu now" when that file does not
// load. The menu then returns 1, and the program shuts the media down
// ("SDL, SDL_mixer, and TTF have been shut down.") and ends with status 1,
// without its exit line.
//
// The menu's tests and the program's read it here; the scripts
// (tests/e2e/e2e_test.py, tests/reliability/damaged_assets.py) read its rows
// through menu_failures.py, one row a line as written below.
#pragma once

struct MenuFailure {
    const char* what; // which of the menu's files, in a case's name
    const char* file; // the file, from the program's folder
    const char* line; // what the menu prints when it does not load
};

inline constexpr MenuFailure kMenuFailures[] = {
    {"background", "img/menu.png", "Unable to load a necessary PNG file."},
    {"highlights", "img/menu-opts.png", "Unable to load a necessary PNG file."},
    {"sound", "snd/menu-opt.wav", "Unable to load a necessary sound file."},
};
