// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's own lines that the tests wait for and compare, each named
// once: the C++ tests include them, and the black-box scripts
// (program_lines.py) and the browser tests (tests/web/browser_test.mjs) read
// them here, one definition a line as written below; a line of another form
// is an error to them.
#pragma once

inline constexpr char kMixerLinePrefix[] = "Compiled with SDL_mixer version: ";
inline constexpr char kShowingMenu[] = "Showing menu now";
inline constexpr char kExitingMenu[] = "Exiting menu.";
inline constexpr char kShutDown[] = "SDL, SDL_mixer, and TTF have been shut down.";
inline constexpr char kExiting[] = "Quorvel is exiting normally.";
inline constexpr char kStartFailed[] = "Some errors occurred during initialization.";
inline constexpr char kNoPng[] = "Unable to load a necessary PNG file.";
inline constexpr char kNoSoundDevice[] = "No sound device: playing without sound.";
