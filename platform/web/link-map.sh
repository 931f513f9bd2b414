#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Runs the program's link, its standard output (wasm-ld's map, which
# --print-map writes there) into MAP; the link's status is this script's.
#
#   platform/web/link-map.sh MAP LINK-COMMAND...
set -eu
map=$1
shift
exec "$@" >"$map"
