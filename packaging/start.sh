#!/bin/sh
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Starts the program the way a player wants it, for both the installed
# launcher (<prefix>/games/quorvel, which runs this as
# <prefix>/lib/games/quorvel/start) and tools/play:
#
#   start DATA PROGRAM [--from-desktop] [ARGUMENT...]
#
# - from DATA, the folder holding img/ and snd/, which the program reads
#   relative to its working directory;
# - in a window scaled by the largest whole number that fits the work area
#   of the monitor it opens on (or that monitor, or the screen), with sharp
#   pixels, wherever the SDL 1.2 in use can
#   scale (sdl12-compat; on Debian 12 the one in its own folder, chosen
#   here when the program would load classic SDL 1.2.15);
# - drawn by SDL's software renderer, which in a window of this size costs
#   less than Mesa's software OpenGL on a machine without a GPU;
# - without sound when no sound device opens: the start-up that fails only
#   at the sound device is run again with SDL's dummy audio driver, and says
#   so in one line on standard error;
# - started from the desktop (--from-desktop, the desktop entry's mark, which
#   the program does not get), a run that fails shows the program's lines in
#   a dialog.
#
# What a player has set wins: QUORVEL_SCALE=N (1 is the 320x240 window),
# SDL12COMPAT_WINDOW_SCALING, SDL12COMPAT_SCALE_METHOD, SDL_RENDER_DRIVER,
# SDL_FRAMEBUFFER_ACCELERATION, SDL_AUDIODRIVER and LD_LIBRARY_PATH.
set -u

# The game's picture, and the room left on the screen for a title bar, a
# panel and the window's frame.
GAME_WIDTH=320
GAME_HEIGHT=240
SCREEN_MARGIN=64
# The program's lines this script reads or says, as src/lines.h names them
# (kNoSoundDevice, kSoundInitFailed, kStartFailed; tests/package/launch_test.py
# holds these to it): the line when no sound device opens, and the last two
# lines of a start-up that failed at the sound device (and only there); the
# mixer's own line before them differs between libraries.
NO_SOUND_LINE="No sound device: playing without sound."
SOUND_FAILED="Error during sound init."
INIT_FAILED="Some errors occurred during initialization."
# How often the first run's output is looked at while it is held back, in
# seconds.
POLL_S=0.05

[ $# -ge 2 ] || { echo "usage: start DATA PROGRAM [--from-desktop] [ARGUMENT...]" >&2; exit 2; }
data=$1
program=$2
shift 2
cd -- "$data" || exit 1

from_desktop=no
if [ "${1:-}" = --from-desktop ]; then
    from_desktop=yes
    shift
fi

# --- The window's scale ----------------------------------------------------

# The monitors, "X Y W H" a line: the heads Xinerama reports (on a desktop
# with several monitors the X server's RandR gives them so too), else the
# whole screen; nothing without an X display.
monitors() {
    heads=$(xdpyinfo -ext XINERAMA 2>/dev/null | sed -n \
        's/^ *head #[0-9]*: *\([0-9][0-9]*\)x\([0-9][0-9]*\) @ \(-\{0,1\}[0-9][0-9]*\),\(-\{0,1\}[0-9][0-9]*\).*/\3 \4 \1 \2/p')
    if [ -n "$heads" ]; then
        echo "$heads"
        return 0
    fi
    xdpyinfo 2>/dev/null |
        sed -n 's/^ *dimensions: *\([0-9][0-9]*\)x\([0-9][0-9]*\) pixels.*/0 0 \1 \2/p' | head -n 1
}

# The pointer, "X Y", where xdotool is installed to tell: window managers
# open a new window on the monitor that holds it.
pointer() {
    command -v xdotool >/dev/null 2>&1 || return 0
    xdotool getmouselocation 2>/dev/null |
        sed -n 's/^x:\(-\{0,1\}[0-9][0-9]*\) y:\(-\{0,1\}[0-9][0-9]*\) .*/\1 \2/p'
}

# The room the window may take, "W H": the work area of the monitor the
# window will open on, that is the part of the current desktop's work area
# (as the window manager gives it) on that monitor, or the whole monitor
# without one. The monitor is the one that holds the pointer; where that
# cannot be told (no xdotool, or several monitors hold it), the smallest of
# those that may hold the window, so that it fits whichever it opens on.
room() {
    [ -n "${DISPLAY:-}" ] || return 0
    desk=$(xprop -root -notype _NET_CURRENT_DESKTOP 2>/dev/null |
        sed -n 's/^_NET_CURRENT_DESKTOP = \([0-9][0-9]*\)$/\1/p')
    area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null |
        sed -n 's/^_NET_WORKAREA = //p' | tr -d ' ' | tr ',' ' ')
    # Four numbers (x, y, width, height) for each desktop: the current one's.
    area=$(echo "$area" | awk -v d="${desk:-0}" 'NF >= 4 {
        i = 4 * d + 1; if (i + 3 > NF) i = 1
        print $i, $(i + 1), $(i + 2), $(i + 3) }')
    monitors | awk -v area="$area" -v pointer="$(pointer)" \
        -v gw=$GAME_WIDTH -v gh=$GAME_HEIGHT -v m=$SCREEN_MARGIN '
        $3 > 0 && $4 > 0 { n++; x[n] = $1; y[n] = $2; w[n] = $3; h[n] = $4 }
        END {
            split(area, a, " "); split(pointer, p, " ")
            held = 0
            for (i = 1; i <= n; i++) {
                # The monitor within the work area, where the two meet.
                if (a[3] > 0 && a[4] > 0) {
                    l = x[i] > a[1] ? x[i] : a[1]; t = y[i] > a[2] ? y[i] : a[2]
                    r = x[i] + w[i] < a[1] + a[3] ? x[i] + w[i] : a[1] + a[3]
                    b = y[i] + h[i] < a[2] + a[4] ? y[i] + h[i] : a[2] + a[4]
                    if (r > l && b > t) { rw[i] = r - l; rh[i] = b - t }
                    else { rw[i] = w[i]; rh[i] = h[i] }
                } else { rw[i] = w[i]; rh[i] = h[i] }
                holds[i] = p[1] != "" && p[1] >= x[i] && p[1] < x[i] + w[i] &&
                    p[2] >= y[i] && p[2] < y[i] + h[i]
                if (holds[i]) held++
            }
            best = 0
            for (i = 1; i <= n; i++) {
                if (held > 0 && !holds[i]) continue
                k = int(rw[i] / gw); j = int((rh[i] - m) / gh); if (j < k) k = j
                if (best == 0 || k < bestk || (k == bestk && rw[i] * rh[i] < bw * bh)) {
                    best = i; bestk = k; bw = rw[i]; bh = rh[i]
                }
            }
            if (best > 0) print bw, bh
        }'
}

# The largest whole N with 320N <= W and 240N <= H - 64, at least 1.
fitting_scale() {
    # shellcheck disable=SC2046 # room prints the width and the height, two words
    set -- $(room)
    [ $# -eq 2 ] || { echo 1; return; }
    awk -v w="$1" -v h="$2" -v gw=$GAME_WIDTH -v gh=$GAME_HEIGHT -v m=$SCREEN_MARGIN 'BEGIN {
        n = int(w / gw); k = int((h - m) / gh); if (k < n) n = k; if (n < 1) n = 1; print n }'
}

scale=
case "${QUORVEL_SCALE:-}" in
    "") ;;
    *[!0-9]* | 0*)
        echo "QUORVEL_SCALE=$QUORVEL_SCALE is no whole number from 1 up: the window fits the screen instead." >&2 ;;
    *) scale=$QUORVEL_SCALE ;;
esac
[ -n "$scale" ] || scale=$(fitting_scale)

# The SDL 1.2 library the program loads, as the dynamic loader finds it.
sdl_library() {
    ldd "$program" 2>/dev/null |
        sed -n 's/^[[:space:]]*libSDL-1\.2\.so\.0 => \(.*\) (0x[0-9a-f]*)$/\1/p' | head -n 1
}
# Whether a library file is an SDL 1.2 that scales its window (sdl12-compat
# names the setting; classic SDL 1.2.15 has none).
can_scale() {
    [ -n "$1" ] && [ -f "$1" ] && grep -q SDL12COMPAT_WINDOW_SCALING "$1"
}

library=$(sdl_library)
if ! can_scale "$library" && [ "$scale" -gt 1 ] && [ -n "$library" ]; then
    # Debian 12 keeps libsdl1.2-compat in a folder of its own beside classic
    # SDL 1.2.15.
    beside=$(dirname -- "$library")/sdl12-compat
    if can_scale "$beside/libSDL-1.2.so.0"; then
        LD_LIBRARY_PATH=$beside${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
        export LD_LIBRARY_PATH
        library=$beside/libSDL-1.2.so.0
    fi
fi
if ! can_scale "$library" && [ -n "${QUORVEL_SCALE:-}" ] && [ "$scale" -gt 1 ]; then
    echo "QUORVEL_SCALE=$QUORVEL_SCALE: the SDL 1.2 here cannot scale its window (libsdl1.2-compat can)." >&2
fi
if can_scale "$library"; then
    : "${SDL12COMPAT_WINDOW_SCALING=$scale}"
    : "${SDL12COMPAT_SCALE_METHOD=nearest}"
    : "${SDL_RENDER_DRIVER=software}"
    : "${SDL_FRAMEBUFFER_ACCELERATION=0}"
    export SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD SDL_RENDER_DRIVER \
        SDL_FRAMEBUFFER_ACCELERATION
fi

# --- Running it ------------------------------------------------------------

# Without a fallback to try and no dialog to show, the program simply
# takes the launcher's place.
retry=yes
[ -n "${SDL_AUDIODRIVER+set}" ] && retry=no
if [ $retry = no ] && [ $from_desktop = no ]; then
    exec "$program" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel.XXXXXXXX") || exit 1
pid=
watcher=
cleanup() {
    rm -rf -- "$work"
}
# A signal to the launcher goes on to the program; the launcher then ends
# by the same signal, as the program did.
# shellcheck disable=SC2317 # the traps below run it
forward() {
    [ -n "$pid" ] && kill -s "$1" "$pid" 2>/dev/null
    [ -n "$pid" ] && wait "$pid" 2>/dev/null
    [ -n "$watcher" ] && wait "$watcher" 2>/dev/null
    cleanup
    trap - "$1"
    kill -s "$1" $$
}
for signal in INT TERM HUP QUIT; do
    # shellcheck disable=SC2064
    trap "forward $signal" "$signal"
done

# True while the output of a run so far may still be that of a start-up
# failing at the sound device: the lines printed up to the mixer's opening
# and after its failure. Any other line means the sound device opened.
still_undecided() {
    ! grep -q -v -x -e 'Compiled with SDL_mixer version: .*' -e 'Mix_OpenAudio error: .*' \
        -e 'Error during sound init\.' -e 'Some errors occurred during initialization\.' "$1"
}
# Shows a file's lines as they grow, to the end of the program's run.
follow() {
    tail -n +1 -s "$POLL_S" --pid="$pid" -f "$1"
}

# Runs the program once, with its standard output and error in files of
# $work. With hold=yes its lines are held back while it is not yet known
# whether its start-up fails at the sound device, then shown as they come;
# the lines of a run that fails that way are not shown at all. Sets status.
run() {
    hold=$1
    shift
    rm -f "$work/out" "$work/err" "$work/shown" "$work/ended"
    : >"$work/out"
    : >"$work/err"
    # The program keeps the launcher's standard input (a background command
    # would otherwise get /dev/null).
    "$program" "$@" <&3 3<&- >"$work/out" 2>"$work/err" &
    pid=$!
    (
        # Only one of the two decides: this watcher, when a line shows the
        # sound device opened (or nothing is held back), or the launcher,
        # once the program ended first.
        while [ "$hold" = yes ]; do
            [ -e "$work/ended" ] && exit 0
            still_undecided "$work/out" || break
            sleep "$POLL_S"
        done
        : >"$work/shown"
        follow "$work/err" >&2 &
        follow "$work/out"
        wait
    ) &
    watcher=$!
    status=0
    wait "$pid" || status=$?
    : >"$work/ended"
    wait "$watcher"
    watcher=
    pid=
}

# Whether the last run failed only at the sound device.
sound_failed() {
    [ "$status" -eq 1 ] && [ "$(tail -n 2 "$work/out")" = "$SOUND_FAILED
$INIT_FAILED" ]
}

# The lines of a failed run from the desktop, in a dialog titled Quorvel:
# with the dialog program the desktop has, and none without a display.
dialog() {
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
    text="Quorvel could not start or ended with an error (status $status):

$(cat "$work/out")"
    choices="zenity kdialog xmessage"
    case "${XDG_CURRENT_DESKTOP:-}" in
        *KDE*) choices="kdialog zenity xmessage" ;;
    esac
    for tool in $choices; do
        command -v "$tool" >/dev/null 2>&1 || continue
        case $tool in
            zenity) zenity --error --title=Quorvel --no-markup --text="$text" ;;
            kdialog) kdialog --title Quorvel --error "$text" ;;
            xmessage) xmessage -title Quorvel -center -buttons OK -default OK "$text" ;;
        esac
        return 0
    done
}

exec 3<&0
run "$retry" "$@"
if [ $retry = yes ] && [ ! -e "$work/shown" ]; then
    if sound_failed; then
        echo "$NO_SOUND_LINE" >&2
        SDL_AUDIODRIVER=dummy
        export SDL_AUDIODRIVER
        if [ $from_desktop = no ]; then
            cleanup
            exec "$program" "$@" <&3 3<&-
        fi
        run no "$@"
    else
        # Decided by the launcher: the program ended before a line showed
        # its sound device opened.
        cat "$work/err" >&2
        cat "$work/out"
    fi
fi
# A run that someone ended (SIGINT, SIGTERM, SIGHUP) needs no dialog; a
# crash does.
case $status in
    0 | 130 | 143 | 129) ;;
    *) [ $from_desktop = yes ] && dialog ;;
esac
cleanup
if [ "$status" -gt 128 ]; then
    # Ended by a signal, as the program was.
    trap - INT TERM HUP QUIT
    kill -s "$(kill -l "$status")" $$
fi
exit "$status"
