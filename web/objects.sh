# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Sourced by web/build.sh and web/trace.sh: builds the objects of a folder
# from the Makefile recipe read on standard input. A new recipe (other
# flags, another folder) replaces the old one, and so rebuilds every object.
#
#   make_objects FOLDER JOBS <<MAKE ... MAKE
make_objects() {
    cat >"$1/Makefile.new"
    cmp -s "$1/Makefile.new" "$1/Makefile" 2>/dev/null || mv "$1/Makefile.new" "$1/Makefile"
    rm -f "$1/Makefile.new"
    make -s -C "$1" -j"$2"
}

# What the layer's JavaScript (web/bridge2.cpp) needs at the link: its wait
# for the browser's next frame is one where the program sleeps, and it
# resumes the program with the runtime's own helpers.
layer_imports="-sASYNCIFY_IMPORTS=['webNextFrame']"
layer_funcs="'\$callUserCallback','\$runtimeKeepalivePush','\$runtimeKeepalivePop'"
