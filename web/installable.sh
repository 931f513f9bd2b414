#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Puts what makes the page playable by touch and gamepad, installable and
# playable offline into a site web/build.sh has put together: the touch
# controls' style sheet and the scripts (web/), the manifest with its icons
# (the generator's, icons/hicolor/), the service worker (web/sw.js), and
# last build.json, the list of the build's files that the worker keeps,
# under a name made of their contents, so a new build is a new name.
#
#   web/installable.sh SITE ROOT
set -eu
site=$1 root=$2
for f in touch.css held.js touch.js gamepad.js fullscreen.js help.js offline.js sw.js \
    manifest.webmanifest; do
    cp "$root/web/$f" "$site/"
done
mkdir -p "$site/icons"
for size in 192 512; do
    cp "$root/icons/hicolor/${size}x$size/apps/quorvel.png" "$site/icons/$size.png"
done
# Every file of the build but the worker and the list; not the compressed
# copies a server may send in their place.
(
    cd "$site"
    files=$(find . -type f ! -name 'build.json*' ! -name sw.js ! -name '*.gz' |
        sed 's|^\./||' | LC_ALL=C sort)
    # shellcheck disable=SC2086
    name=$(sha256sum $files | sha256sum | cut -c1-16)
    printf '{"build": "%s", "files": [' "$name"
    sep=""
    for f in $files; do
        printf '%s"%s"' "$sep" "$f"
        sep=", "
    done
    printf ']}\n'
) >"$site/build.json.part"
mv "$site/build.json.part" "$site/build.json"
