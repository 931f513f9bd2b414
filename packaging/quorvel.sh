#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Starts Quorvel from its data folder: the game reads img/ and snd/ relative
# to its working directory. Every path follows from where this script lies,
# <prefix>/games/quorvel, so the one script serves any prefix and any staging
# folder, and a link to it works from anywhere.
set -e
self=$(readlink -f -- "$0")
prefix=$(dirname -- "$(dirname -- "$self")")
cd -- "$prefix/share/games/quorvel"
exec "$prefix/lib/games/quorvel/quorvel" "$@"
