#!/usr/bin/env bash
# What OMXPanel costs while it idles, beside a minimal Qt tray application (bench/idle/): wake-ups
# (context switches a second, all threads), CPU time, resident memory and the time from start to
# the icon in the tray. Each program runs alone under a temporary HOME, on Xvfb with an XEmbed
# tray when xvfb and trayer are installed, else offscreen (no icon there). OMXPanel starts the
# development engine itself, without the demo.
#
#   bench/idle.sh [--build DIR] [--seconds N] [--starts N]
# The start to icon time is the median of --starts starts of each program.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
seconds=30
settle=3
starts=5
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --starts) starts=$2; shift 2 ;;
        *) echo "usage: bench/idle.sh [--build DIR] [--seconds N] [--starts N]" >&2; exit 2 ;;
    esac
done
app_dir=$build/Ombrix
panel=$app_dir/OMXPanel
minimal=$build/bench/omx_idle_tray
for program in "$panel" "$minimal"; do
    [ -x "$program" ] || { echo "idle.sh: $program is not built (make build)" >&2; exit 2; }
done
app_dir=$(cd "$app_dir" && pwd)

work=$(mktemp -d /tmp/omx-idle.XXXXXX)
servers=()  # Xvfb and trayer
pid=
running=0
cleanup() {
    [ "$running" = 1 ] && stop
    for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT TERM

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Windows embedded in the tray's panel; it holds one window of its own.
tray_children() {
    local tree
    tree=$(DISPLAY=$display xwininfo -name panel -children 2>/dev/null) || true
    local count
    count=$(sed -nE 's/^ +([0-9]+) child(ren)?:.*/\1/p' <<<"$tree")
    echo "${count:-0}"
}

display=
if command -v Xvfb >/dev/null && command -v trayer >/dev/null && command -v xwininfo >/dev/null; then
    for number in $(seq 140 180); do
        [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do
            [ -S "/tmp/.X11-unix/X$number" ] && break
            sleep 0.05
        done
        # Ours only when the lock names our server: another run may have taken the number.
        if [ "$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null)" = "$xvfb" ]; then
            servers+=("$xvfb")
            display=:$number
            break
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
fi
if [ -n "$display" ]; then
    DISPLAY=$display trayer --edge top --align right --widthtype request --height 24 \
        >"$work/trayer.log" 2>&1 &
    servers+=($!)
    for _ in $(seq 200); do
        [ "$(tray_children)" -ge 1 ] && break
        sleep 0.05
    done
    if [ "$(tray_children)" -lt 1 ]; then
        echo "idle.sh: trayer did not start" >&2
        exit 1
    fi
    platform=(QT_QPA_PLATFORM=xcb "DISPLAY=$display")
    echo "idle.sh: Xvfb $display with trayer"
else
    platform=(QT_QPA_PLATFORM=offscreen)
    echo "idle.sh: offscreen, no tray (install xvfb, trayer and x11-utils for the icon times)"
fi

# Context switches of every thread, CPU nanoseconds of every thread, resident KiB.
sample() {
    local pid=$1 switches=0 cpu=0 task value
    for task in /proc/"$pid"/task/*; do
        while read -r key value; do
            case "$key" in
                voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:)
                    switches=$((switches + value)) ;;
            esac
        done <"$task/status" 2>/dev/null || true
        read -r value _ <"$task/schedstat" 2>/dev/null && cpu=$((cpu + value))
    done
    echo "$switches $cpu $(awk '/^VmRSS:/ {print $2}' /proc/"$pid"/status)"
}

# The development engine that OMXPanel started under this HOME.
engine_of() {
    local home=$1 proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$app_dir/Resources/omx" ] || continue
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "HOME=$home" && echo "${proc#/proc/}"
    done
}

# launch NAME PROGRAM [ARGUMENTS...]: starts it under a new HOME; sets pid, home and icon (the
# milliseconds to the icon, n/a without a tray).
launch() {
    local name=$1
    shift
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -m 700 "$home/run"
    local before=0
    [ -n "$display" ] && before=$(tray_children)
    local start
    start=$(now_ms)
    env -i PATH="$PATH" LC_ALL=C.UTF-8 HOME="$home" XDG_RUNTIME_DIR="$home/run" \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/share" "${platform[@]}" \
        WAYLAND_DISPLAY= QT_QPA_PLATFORMTHEME= DBUS_SESSION_BUS_ADDRESS= \
        "$@" >>"$work/$name.out" 2>&1 &
    pid=$!
    running=1
    icon=n/a
    [ -n "$display" ] || return 0
    while [ $(($(now_ms) - start)) -lt 20000 ]; do
        if [ "$(tray_children)" -gt "$before" ]; then
            icon=$(($(now_ms) - start))
            return 0
        fi
        sleep 0.01
    done
    icon=none
}

# Ends the program and the engine it started; waits until its icon has left the tray.
stop() {
    local engine
    engine=$(engine_of "$home")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    running=0
    for e in $engine; do kill -TERM "$e" 2>/dev/null || true; done
    [ -n "$display" ] || return 0
    for _ in $(seq 100); do
        [ "$(tray_children)" -le 1 ] && break
        sleep 0.02
    done
}

# idle NAME PROGRAM [ARGUMENTS...]: prints "NAME switches/s cpu-ms/min rss-KiB".
idle() {
    local name=$1
    launch "$@"
    sleep "$settle"
    local s0 c0 s1 c1 rss
    read -r s0 c0 _ < <(sample "$pid")
    sleep "$seconds"
    read -r s1 c1 rss < <(sample "$pid")
    stop
    awk -v n="$name" -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v t="$seconds" -v r="$rss" \
        'BEGIN { printf "%s %.2f %.2f %d\n", n, s / t, c / 1e6 / t * 60, r }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "n/a" }'; }

icons_minimal=n/a
icons_panel=n/a
if [ -n "$display" ]; then
    # Taken in turns, so that a busy moment of the machine falls on both.
    : >"$work/icons.minimal"
    : >"$work/icons.panel"
    for _ in $(seq "$starts"); do
        launch minimal "$minimal"
        echo "$icon" >>"$work/icons.minimal"
        stop
        launch OMXPanel "$panel"
        echo "$icon" >>"$work/icons.panel"
        stop
    done
    icons_minimal=$(median <"$work/icons.minimal")
    icons_panel=$(median <"$work/icons.panel")
fi

results=$work/results
idle minimal "$minimal" >>"$results"
idle OMXPanel "$panel" >>"$results"
idle OMXPanel--hidden "$panel" --hidden >>"$results"

echo "idle for ${seconds}s after ${settle}s of settling, each program alone:"
awk -v minimalIcon="$icons_minimal" -v panelIcon="$icons_panel" -v starts="$starts" '
    { name[NR] = $1; sw[NR] = $2; cpu[NR] = $3; rss[NR] = $4 }
    END {
        printf "%-18s %12s %14s %10s\n", "", "wake-ups/s", "CPU ms/minute", "RSS MiB"
        for (i = 1; i <= NR; i++) {
            label = name[i]; sub(/--/, " --", label)
            printf "%-18s %12.2f %14.2f %10.1f\n", label, sw[i], cpu[i], rss[i] / 1024
        }
        printf "start to icon, median of %d starts: minimal %s ms, OMXPanel %s ms\n", starts,
            minimalIcon, panelIcon
        ratio = "n/a"
        if (minimalIcon ~ /^[0-9]+$/ && panelIcon ~ /^[0-9]+$/ && minimalIcon > 0)
            ratio = sprintf("%.2f", panelIcon / minimalIcon)
        printf "OMXPanel / minimal: start to icon %s (goal at most 1.3), RSS %.2f, RSS with --hidden %.2f (goal at most 1.2)\n",
            ratio, rss[2] / rss[1], rss[3] / rss[1]
        printf "goals for OMXPanel: at most 1.5 wake-ups/s (now %.2f), at most 5 ms CPU a minute (now %.2f)\n",
            sw[2], cpu[2]
    }' "$results"
