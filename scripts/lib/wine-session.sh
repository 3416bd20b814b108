# shellcheck shell=bash
# A private Wine session: its own 32-bit WINEPREFIX under /tmp and its own
# Xvfb display, with a Wine virtual desktop named "shell" (taskbar and
# notification area) that every `wine prog.exe` of the prefix runs inside.
#
#   source scripts/lib/wine-session.sh
#   wine_session_start 640x480      # exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG
#   wine_run_timeout 30 build/win32/some.exe args...
#   wine_session_stop               # also runs from the EXIT/INT/TERM trap
#
# Environment knobs:
#   WINE_SESSION_USE_DISPLAY=1   use the caller's $DISPLAY instead of a private Xvfb
#   WINE_SESSION_KEEP_PREFIX=1   leave the prefix on disk at stop (its path is printed)
#   WINE_SESSION_QUIET=0         report each step on stderr
#   WINE_SESSION_SCREEN=WxH      size of the private X screen (default: the desktop's)
#
# wine_session_start installs EXIT/INT/TERM/HUP traps that stop the session;
# a caller with its own cleanup defines wine_session_cleanup_hook, which runs
# first (while the session still exists).
#
# Safe to source from scripts that run with set -euo pipefail.
#
# Only what this library started is ended: the Xvfb by its recorded pid and the
# prefix's processes by `wineserver -k` with that prefix set.

WINE_SESSION_PREFIX=""
WINE_SESSION_DISPLAY=""
WINE_SESSION_XVFB_PID=""
WINE_SESSION_SIZE=""
WINE_SESSION_LOG=""
WINE_SESSION_XWINDOW=""
WINE_SESSION_PIDS=()

_wine_session_say() {
    [ "${WINE_SESSION_QUIET:-1}" = 0 ] && echo "wine-session: $*" >&2
    return 0
}

_wine_session_fail() {
    echo "wine-session: $*" >&2
    if [ -n "$WINE_SESSION_LOG" ] && [ -s "$WINE_SESSION_LOG" ]; then
        tail -n 20 "$WINE_SESSION_LOG" >&2
    fi
    return 1
}

# Picks the first display from :90 up that has neither a socket nor a lock
# file, starts Xvfb there and waits until it answers. A lost race with another
# Xvfb just moves on to the next number.
_wine_session_start_xvfb() {
    local w=$1 h=$2 n pid tries
    # The X screen has the desktop's size: Wine moves the cursor only while
    # the X pointer is over its desktop, and on a larger screen a warp can
    # leave it outside for good. Wine offers ChangeDisplaySettings modes up
    # to the X screen's size, so a larger WINE_SESSION_SCREEN allows larger
    # modes at that risk. The desktop window sits at X (0, 0).
    local xsize=${WINE_SESSION_SCREEN:-${w}x${h}}
    for n in $(seq 90 189); do
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "${xsize}x24" -nolisten tcp -noreset \
            >>"$WINE_SESSION_LOG" 2>&1 </dev/null &
        pid=$!
        for tries in $(seq 1 100); do
            if ! kill -0 "$pid" 2>/dev/null; then
                pid=""
                break
            fi
            if [ -e "/tmp/.X11-unix/X$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
                WINE_SESSION_XVFB_PID=$pid
                WINE_SESSION_DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        # Started but never answered: end it and try the next number.
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    _wine_session_fail "no free X display found in :90-:189"
}

# wine_session_start [WxH] — default 640x480.
wine_session_start() {
    local size=${1:-640x480}
    if ! [[ $size =~ ^([0-9]+)x([0-9]+)$ ]]; then
        echo "wine-session: bad size '$size' (want WxH)" >&2
        return 2
    fi
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
    if [ -n "$WINE_SESSION_PREFIX" ]; then
        echo "wine-session: a session is already running ($WINE_SESSION_PREFIX)" >&2
        return 1
    fi
    WINE_SESSION_SIZE=$size
    # Put back at stop, so a caller can start another session afresh.
    _WINE_SESSION_SAVED_ENV=$(declare -p DISPLAY WINEPREFIX WINEARCH WINEDEBUG 2>/dev/null || true)
    WINE_SESSION_PREFIX=$(mktemp -d /tmp/ovwine.XXXXXX) || return 1
    WINE_SESSION_LOG="$WINE_SESSION_PREFIX.log"
    : >"$WINE_SESSION_LOG"
    trap '_wine_session_on_exit' EXIT
    trap '_wine_session_on_signal 130' INT
    trap '_wine_session_on_signal 143' TERM
    trap '_wine_session_on_signal 129' HUP

    if [ "${WINE_SESSION_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
        WINE_SESSION_DISPLAY=$DISPLAY
    else
        _wine_session_start_xvfb "$w" "$h" || { wine_session_stop; return 1; }
    fi
    _wine_session_say "display $WINE_SESSION_DISPLAY, prefix $WINE_SESSION_PREFIX"

    export DISPLAY=$WINE_SESSION_DISPLAY
    export WINEPREFIX=$WINE_SESSION_PREFIX
    export WINEARCH=win32
    export WINEDEBUG=-all
    # No Mono or Gecko download prompts during the first boot.
    if ! WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot -i >>"$WINE_SESSION_LOG" 2>&1; then
        _wine_session_fail "wineboot failed in $WINEPREFIX"
        wine_session_stop
        return 1
    fi
    # wineboot returns while its setup still runs; let the prefix settle so
    # the first program does not race it.
    wineserver -w >>"$WINE_SESSION_LOG" 2>&1
    # Marlett (fonts-wine) draws the caption buttons and the menu marks. This
    # Wine looks for its own fonts beside its data under a path it cannot
    # resolve, so the prefix gets a copy where it does look. Only Marlett:
    # the other fonts of fonts-wine would change the text metrics that the
    # layer matches.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>>"$WINE_SESSION_LOG" || true
    fi
    if ! wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f \
            >>"$WINE_SESSION_LOG" 2>&1 ||
       ! wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f \
            >>"$WINE_SESSION_LOG" 2>&1; then
        _wine_session_fail "could not set the virtual desktop in $WINEPREFIX"
        wine_session_stop
        return 1
    fi
    # Bring the desktop up now, so the first program does not pay for it.
    wine explorer "/desktop=shell,$size" >>"$WINE_SESSION_LOG" 2>&1 </dev/null &
    WINE_SESSION_PIDS+=($!)
    local tries
    for tries in $(seq 1 150); do
        WINE_SESSION_XWINDOW=$(xdotool search --name '^shell - Wine desktop$' 2>/dev/null | head -n 1 || true)
        [ -n "$WINE_SESSION_XWINDOW" ] && break
        sleep 0.1
    done
    if [ "$tries" = 150 ]; then
        _wine_session_fail "the Wine desktop did not appear on $DISPLAY"
        wine_session_stop
        return 1
    fi
    # Wine moves the cursor only while the X pointer is over its desktop.
    if [ "${WINE_SESSION_USE_DISPLAY:-0}" != 1 ]; then
        xdotool mousemove $(( w / 2 )) $(( h / 2 )) >/dev/null 2>&1 || true
    fi
    _wine_session_say "desktop shell $size ready"
    return 0
}

# wine_run_timeout SECONDS prog.exe args... — runs a program of the session
# inside the desktop; its stdout passes through. Returns the program's exit
# code, or 124 when it had to be ended after SECONDS. Processes the program
# started live on until the session stops and keep its stdout open: capture
# the output into a file rather than with $(...).
wine_run_timeout() {
    local secs=$1
    shift
    if [ -z "$WINE_SESSION_PREFIX" ]; then
        echo "wine-session: wine_run_timeout without a session" >&2
        return 1
    fi
    # The `wine` loader becomes the program's process, so timeout's signal
    # ends the program itself; the desktop and the wineserver stay.
    local rc=0
    timeout --kill-after=5 "$secs" wine "$@" || rc=$?
    if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
        echo "wine-session: '$*' did not end within ${secs}s" >&2
        return 124
    fi
    return "$rc"
}

# wine_start_bg prog.exe args... — starts a program of the session in the
# background; its pid (of the `wine` loader) lands in WINE_BG_PID.
wine_start_bg() {
    wine "$@" &
    WINE_BG_PID=$!
    WINE_SESSION_PIDS+=("$WINE_BG_PID")
}

# wine_session_processes [TEXT] — the unix pids of the session's running
# processes (zombies left out), only those whose command line contains TEXT
# when it is given.
wine_session_processes() {
    local dir line state args envs
    [ -n "$WINE_SESSION_PREFIX" ] || return 0
    # Shell builtins only: this runs after every program.
    for dir in /proc/[0-9]*; do
        read -r line 2>/dev/null <"$dir/stat" || continue
        line=${line##*) }
        state=${line%% *}
        [ "$state" = Z ] && continue
        if [ $# -gt 0 ]; then
            mapfile -d '' args 2>/dev/null <"$dir/cmdline" || continue
            [[ "${args[*]}" == *"$1"* ]] || continue
        fi
        mapfile -d '' envs 2>/dev/null <"$dir/environ" || continue
        [[ " ${envs[*]} " == *" WINEPREFIX=$WINE_SESSION_PREFIX "* ]] || continue
        echo "${dir#/proc/}"
    done
}

# wine_session_screenshot FILE [WxH+X+Y] — the desktop (or the given part of
# the X screen) as a picture.
wine_session_screenshot() {
    local file=$1 geometry=${2:-$WINE_SESSION_SIZE+0+0} window=root
    # On a shared display the desktop is one window among others.
    [ "${WINE_SESSION_USE_DISPLAY:-0}" = 1 ] && [ -n "$WINE_SESSION_XWINDOW" ] && window=$WINE_SESSION_XWINDOW
    import -display "$WINE_SESSION_DISPLAY" -window "$window" -crop "$geometry" +repage "$file" \
        >>"$WINE_SESSION_LOG" 2>&1
}

# wine_session_flush — waits until the wineserver has written the registry
# files (user.reg is written lazily) and every program of the prefix ended.
wine_session_flush() {
    [ -z "$WINE_SESSION_PREFIX" ] || WINEPREFIX=$WINE_SESSION_PREFIX wineserver -w
}

wine_session_stop() {
    local p
    if [ -n "$WINE_SESSION_PREFIX" ] && [ -d "$WINE_SESSION_PREFIX" ]; then
        WINEPREFIX=$WINE_SESSION_PREFIX wineserver -k >/dev/null 2>&1 || true
        # wineserver -k returns before the processes are gone; wait for them.
        WINEPREFIX=$WINE_SESSION_PREFIX timeout 10 wineserver -w >/dev/null 2>&1 || true
    fi
    for p in "${WINE_SESSION_PIDS[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    WINE_SESSION_PIDS=()
    if [ -n "$WINE_SESSION_XVFB_PID" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        WINE_SESSION_XVFB_PID=""
    fi
    if [ -n "$WINE_SESSION_PREFIX" ]; then
        if [ "${WINE_SESSION_KEEP_PREFIX:-0}" = 1 ]; then
            echo "wine-session: prefix kept at $WINE_SESSION_PREFIX" >&2
        else
            rm -rf "$WINE_SESSION_PREFIX" "$WINE_SESSION_LOG"
        fi
    fi
    WINE_SESSION_PREFIX=""
    WINE_SESSION_DISPLAY=""
    WINE_SESSION_LOG=""
    WINE_SESSION_XWINDOW=""
    if [ -n "${_WINE_SESSION_SAVED_ENV+set}" ]; then
        unset DISPLAY WINEPREFIX WINEARCH WINEDEBUG
        local saved=${_WINE_SESSION_SAVED_ENV//declare -x /export }
        eval "${saved//declare -- /}"
        unset _WINE_SESSION_SAVED_ENV
    fi
    return 0
}

_wine_session_on_exit() {
    local rc=$?
    declare -F wine_session_cleanup_hook >/dev/null && wine_session_cleanup_hook
    wine_session_stop
    exit "$rc"
}

_wine_session_on_signal() {
    trap - INT TERM HUP
    declare -F wine_session_cleanup_hook >/dev/null && wine_session_cleanup_hook
    trap - EXIT
    wine_session_stop
    exit "$1"
}
