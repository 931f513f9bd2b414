#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Starts Quorvel from its data folder: the game reads img/ and snd/ relative
# to its working directory. Every path follows from where this script lies,
# <prefix>/games/quorvel, so the one script serves any prefix and any staging
# folder, and a link to it works from anywhere. How the program is started
# (the window's scale, the run without sound, the dialog of a failed start
# from the desktop) is lib/games/quorvel/start's, which tools/play uses too.
set -e
self=$(readlink -f -- "$0")
prefix=$(dirname -- "$(dirname -- "$self")")
exec "$prefix/lib/games/quorvel/start" "$prefix/share/games/quorvel" \
    "$prefix/lib/games/quorvel/quorvel" "$@"
