// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// main: the program entry. It seeds the generator, starts the media, runs the
// menu and a game for as long as the menu asks for one, then shuts down.
// The entry point itself is main(); nothing else here is called from outside.
#pragma once
