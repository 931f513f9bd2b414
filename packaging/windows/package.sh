#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Packs the Windows program for players: the zip's folder (the program
# stripped, its data, the players' README and the licences), the zip, and
# the installer (packaging/windows/quorvel.nsi, Debian's makensis).
#
#   package.sh EXE MAP ICON LICENCES VERSIONS OUT
#
# EXE the linked quorvel.exe, MAP the linker's map of it, ICON its
# quorvel.ico, LICENCES and VERSIONS the library chain's
# (tools/sdl2-libraries); writes OUT/quorvel-VERSION-win64/,
# OUT/quorvel-VERSION-win64.zip and OUT/quorvel-VERSION-win64-setup.exe. The
# same tree and program give the same bytes: no build time in the program
# file or the installer, the zip's entries dated by the last commit.
set -eu
[ $# -eq 6 ] || { sed -n '8p' "$0" | sed 's/^# *//' >&2; exit 2; }
exe=$1 map=$2 icon=$3 licences=$4 versions=$5 out=$6
root=$(cd "$(dirname "$0")/../.." && pwd)

version=$(sed -n 's/^project(quorvel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=quorvel-$version-win64
stage=$out/$name
rm -rf "$stage"
mkdir -p "$stage"
# strip writes the time into the program file unless told a time: none.
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$stage/quorvel.exe" "$exe"
cp -r "$root/img" "$root/snd" "$stage/"
# Notepad and every other Windows reader want CRLF line ends.
sed 's/$/\r/' "$root/packaging/windows/README.txt" >"$stage/README.txt"
/usr/bin/python3 "$root/packaging/notices.py" "$licences" "$versions" "$root" win64 "$map" \
    >"$stage/licences.html"
/usr/bin/python3 "$root/packaging/windows/zip.py" "$stage" "$out/$name.zip"

# The installer's list of files, in name order: each installed, then each
# removed again and its folders after it.
files=$out/$name-files.nsh
(
    cd "$stage"
    echo "!macro InstallFiles"
    find . -type d | LC_ALL=C sort | sed 's|^\./\{0,1\}||' | while read -r dir; do
        # shellcheck disable=SC1003 # tr reads the two backslashes as one
        win=$(printf '%s' "$dir" | tr / '\\')
        echo "    SetOutPath \"\$INSTDIR${win:+\\$win}\""
        find "./$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r f; do
            echo "    File \"$stage/${f#./}\""
        done
    done
    echo "!macroend"
    echo "!macro RemoveFiles"
    # shellcheck disable=SC1003,SC2016 # $INSTDIR is the installer's, \\ sed's backslash
    find . -type f | LC_ALL=C sort | sed 's|^\./||' | tr / '\\' | sed 's/.*/    Delete "$INSTDIR\\&"/'
    # shellcheck disable=SC1003,SC2016 # the same
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||' | tr / '\\' | sed 's/.*/    RMDir "$INSTDIR\\&"/'
    echo "    SetOutPath \"\$TEMP\""
    echo "!macroend"
) >"$files"
size_kb=$(find "$stage" -type f -printf "%s\n" | awk "{ n += \$1 } END { print int((n + 1023) / 1024) }")
makensis -V2 -NOCD -DVERSION="$version" -DFILES="$files" -DICON="$icon" -DSIZE_KB="$size_kb" \
    -DOUT="$out/$name-setup.exe" "$root/packaging/windows/quorvel.nsi"
