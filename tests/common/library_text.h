// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the libraries themselves say when the program's start-up fails, asked
// of them the way the program asks, so that a test expects the program's own
// words exactly and the libraries' part as the library loaded gives it (SDL2
// 2.32, for one, adds the system's reason to a file it cannot open).
// Each asks in this process: call them in a child (runChild) or through the
// library_text tool, never beside media a test has open.
#pragma once

#include <string>

// The error text of TTF_OpenFont on `path` (relative to the working folder),
// as initGame opens its font; "" when the font opens.
std::string fontOpenError(const std::string& path);

// The error text of Mix_OpenAudio with initGame's settings, on the audio
// driver and device this process's environment names; "" when it opens.
std::string audioOpenError();
