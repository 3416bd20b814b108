# shellcheck shell=bash
# Shell side of ovbench.exe, for scripts/bench and scripts/test-measured.
# Needs a session of scripts/lib/wine-session.sh already started.
#
#   measure_setup BUILD_DIR          exports OV_PROGRAM and OV_SIGNAL for ovbench
#   measure_program_pid              unix pid of the running ostrelVOV.exe of
#                                    this prefix (empty when none)
#   measure_pid_of TEXT              the same for the process whose command
#                                    line contains TEXT
#   measure_wineserver_pid           unix pid of this prefix's wineserver
#   measure_cpu_ns PID               CPU time of all of PID's threads so far, ns
#   measure_ovbench OUT SECS args... runs ovbench.exe with its lines in OUT and
#                                    answers its KILL requests; its exit code
#   measure_wait_line OUT LINE SECS  waits until OUT has a line LINE
#   measure_signal NAME              creates the answer file NAME for ovbench

MEASURE_SIGNAL_DIR=""
MEASURE_OVBENCH=""

measure_setup() {
    local build=$1
    MEASURE_OVBENCH=$build/bench/win32/ovbench.exe
    MEASURE_SIGNAL_DIR=$(mktemp -d /tmp/ov-measure-signal.XXXXXX)
    OV_PROGRAM=$(winepath -w "$build/ostrelVOV.exe" 2>/dev/null)
    OV_SIGNAL=$(winepath -w "$MEASURE_SIGNAL_DIR" 2>/dev/null)
    export OV_PROGRAM OV_SIGNAL
}

measure_cleanup() {
    [ -n "$MEASURE_SIGNAL_DIR" ] && rm -rf "$MEASURE_SIGNAL_DIR"
    MEASURE_SIGNAL_DIR=""
}

measure_signal() {
    : >"$MEASURE_SIGNAL_DIR/$1"
}

# The program's own process: the one of this prefix whose command line names
# ostrelVOV.exe. Only processes with our WINEPREFIX are looked at.
measure_program_pid() {
    measure_pid_of ostrelVOV.exe
}

measure_pid_of() {
    local p cmd
    for p in /proc/[0-9]*; do
        cmd=$(tr '\0' ' ' 2>/dev/null <"$p/cmdline") || continue
        case $cmd in
            *"$1"*) ;;
            *) continue ;;
        esac
        tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
        echo "${p#/proc/}"
        return 0
    done
    return 1
}

# The server itself, not a `wineserver -w` or `-k` run meanwhile.
measure_wineserver_pid() {
    local p
    for p in /proc/[0-9]*; do
        case $(cat "$p/comm" 2>/dev/null) in wineserver*) ;; *) continue ;; esac
        tr '\0' ' ' 2>/dev/null <"$p/cmdline" | grep -q -- ' -[wk]' && continue
        tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
        echo "${p#/proc/}"
        return 0
    done
    return 1
}

# Run time of every thread from the scheduler's statistics (nanoseconds; the
# clock ticks of /proc/PID/stat are too coarse for a 20 s phase of ~1 %).
measure_cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'
}

measure_wait_line() {
    local out=$1 line=$2 secs=$3 i
    for i in $(seq 1 $((secs * 10))); do
        grep -qx "$line" "$out" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Runs ovbench in the background (its stderr, and that of the programs it
# starts, into MEASURE_STDERR when set); every "KILL <pid>" line it prints is
# answered with a SIGKILL of the program's process and the file "killed".
measure_ovbench_start() {
    local out=$1
    shift
    : >"$out"
    rm -f "$MEASURE_SIGNAL_DIR"/*
    wine "$MEASURE_OVBENCH" "$@" >"$out" 2>"${MEASURE_STDERR:-/dev/null}" </dev/null &
    MEASURE_OVBENCH_PID=$!
    WINE_SESSION_PIDS+=("$MEASURE_OVBENCH_PID")
}

# Waits for the ovbench started last, answering kill requests; returns its
# exit code, or 124 after SECS.
measure_ovbench_wait() {
    local out=$1 secs=$2 kills=0 n pid rc
    local deadline=$((SECONDS + secs))
    while kill -0 "$MEASURE_OVBENCH_PID" 2>/dev/null; do
        n=$(grep -c '^KILL ' "$out" 2>/dev/null)
        if [ "${n:-0}" -gt "$kills" ]; then
            kills=$n
            pid=$(measure_program_pid)
            if [ -n "$pid" ]; then
                kill -KILL "$pid"
                # Gone for the wineserver too before ovbench looks again.
                while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
            fi
            echo "killed unix pid ${pid:-none}" >>"$out.shell"
            measure_signal killed
        fi
        if [ $SECONDS -ge $deadline ]; then
            kill "$MEASURE_OVBENCH_PID" 2>/dev/null
            wait "$MEASURE_OVBENCH_PID" 2>/dev/null
            return 124
        fi
        sleep 0.1
    done
    rc=0
    wait "$MEASURE_OVBENCH_PID" || rc=$?
    return $rc
}

measure_ovbench() {
    local out=$1 secs=$2
    shift 2
    measure_ovbench_start "$out" "$@"
    measure_ovbench_wait "$out" "$secs"
}
