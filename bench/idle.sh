#!/usr/bin/env bash
# What OMXPanel costs while it idles, beside a minimal Qt tray application (bench/idle/): wake-ups
# (context switches a second, all threads), CPU time, resident memory and the time from start to
# the icon in the tray. Each program runs alone under a temporary HOME, on Xvfb with an XEmbed
# tray when xvfb and trayer are installed, else offscreen (no icon there). OMXPanel starts the
# development engine itself, without the demo.
#
#   bench/idle.sh [--build DIR] [--seconds N] [--starts N] [--rounds N]
# OMXPanel runs with --hidden, as a tray application idles. The start to icon time is the median
# of --starts starts of each program; the idle figures the median of --rounds rounds.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
seconds=30
# The idle period starts after the start's own one-shot work (the icon check at 0.6 s, the
# file-manager restart offer at 4 s) and ends before the starting-service state's end at 45 s.
settle=10
starts=5
rounds=3
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --starts) starts=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "usage: bench/idle.sh [--build DIR] [--seconds N] [--starts N] [--rounds N]" >&2
            exit 2 ;;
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

# Voluntary context switches (wake-ups: the thread slept and something woke it), involuntary
# ones (preemptions, which follow the machine's load more than the program), CPU nanoseconds of
# every thread; resident and anonymous resident KiB.
sample() {
    local pid=$1 woken=0 preempted=0 cpu=0 task key value
    for task in /proc/"$pid"/task/*; do
        while read -r key value; do
            case "$key" in
                voluntary_ctxt_switches:) woken=$((woken + value)) ;;
                nonvoluntary_ctxt_switches:) preempted=$((preempted + value)) ;;
            esac
        done <"$task/status" 2>/dev/null || true
        read -r value _ <"$task/schedstat" 2>/dev/null && cpu=$((cpu + value))
    done
    echo "$woken $preempted $cpu $(awk '/^VmRSS:/ {rss = $2} /^RssAnon:/ {anon = $2} END {print rss, anon}' \
        /proc/"$pid"/status)"
}

# One line a thread: "tid name wake-ups cpu-ns" (its voluntary context switches and its run
# time so far).
threads() {
    local pid=$1 task name switches key value cpu
    for task in /proc/"$pid"/task/*; do
        name=$(tr ' ' '_' <"$task/comm" 2>/dev/null) || continue
        switches=0
        while read -r key value; do
            case "$key" in
                voluntary_ctxt_switches:) switches=$((switches + value)) ;;
            esac
        done <"$task/status" 2>/dev/null || true
        cpu=0
        read -r cpu _ <"$task/schedstat" 2>/dev/null || true
        echo "${task##*/} $name $switches $cpu"
    done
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

# idle NAME PROGRAM [ARGUMENTS...]: prints "NAME wake-ups/s preemptions/s cpu-ms/min rss-KiB
# anon-KiB" and writes each thread's wake-ups a second and CPU ms a minute to
# $work/NAME.threads. Memory is read once settled: an idle program's file pages may be
# reclaimed later when the machine is busy.
idle() {
    local name=$1
    launch "$@"
    sleep "$settle"
    local w0 p0 c0 w1 p1 c1 rss anon
    threads "$pid" >"$work/threads.before"
    read -r w0 p0 c0 rss anon < <(sample "$pid")
    sleep "$seconds"
    read -r w1 p1 c1 _ < <(sample "$pid")
    threads "$pid" >"$work/threads.after"
    stop
    awk -v t="$seconds" 'NR == FNR { before[$1] = $3; cpu[$1] = $4; next }
        { printf "    %-16s %6.2f %9.3f\n", $2, ($3 - before[$1]) / t, ($4 - cpu[$1]) / 1e6 / t * 60 }' \
        "$work/threads.before" "$work/threads.after" >"$work/$name.threads"
    awk -v n="$name" -v w=$((w1 - w0)) -v p=$((p1 - p0)) -v c=$((c1 - c0)) -v t="$seconds" \
        -v r="$rss" -v a="$anon" \
        'BEGIN { printf "%s %.2f %.2f %.2f %d %d\n", n, w / t, p / t, c / 1e6 / t * 60, r, a }'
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
        launch OMXPanel "$panel" --hidden
        echo "$icon" >>"$work/icons.panel"
        stop
    done
    icons_minimal=$(median <"$work/icons.minimal")
    icons_panel=$(median <"$work/icons.panel")
fi

# Other work on the machine moves every figure: its load is printed before and after.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Rounds in turns too; each figure is the median of the rounds.
results=$work/results
for round in $(seq "$rounds"); do
    idle minimal "$minimal" >>"$results"
    idle OMXPanel "$panel" --hidden >>"$results"
    echo "OMXPanel --hidden, round $round, by thread: wake-ups a second, CPU ms a minute"
    cat "$work/OMXPanel.threads"
done

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "idle for ${seconds}s after ${settle}s of settling, each program alone, median of $rounds rounds:"
awk -v minimalIcon="$icons_minimal" -v panelIcon="$icons_panel" -v starts="$starts" '
    function med(list, count,    i, j, t) {
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
        return list[int((count + 1) / 2)]
    }
    {
        k = ($1 == "minimal") ? "m" : "p"
        i = ++n[k]
        sw[k, i] = $2; pre[k, i] = $3; cpu[k, i] = $4; rss[k, i] = $5; anon[k, i] = $6
    }
    function pick(table, k,    i, list) {
        for (i = 1; i <= n[k]; i++) list[i] = table[k, i] + 0
        return med(list, n[k])
    }
    END {
        for (k in n) {
            SW[k] = pick(sw, k); PRE[k] = pick(pre, k); CPU[k] = pick(cpu, k)
            RSS[k] = pick(rss, k); ANON[k] = pick(anon, k)
        }
        printf "%-18s %11s %13s %14s %8s %12s\n", "", "wake-ups/s", "preempted/s", "CPU ms/minute",
            "RSS MiB", "RssAnon MiB"
        split("m p", keys, " ")
        label["m"] = "minimal"; label["p"] = "OMXPanel --hidden"
        for (j = 1; j <= 2; j++) {
            k = keys[j]
            printf "%-18s %11.2f %13.2f %14.2f %8.1f %12.1f\n", label[k], SW[k], PRE[k], CPU[k],
                RSS[k] / 1024, ANON[k] / 1024
        }
        p_sw = SW["p"]; p_cpu = CPU["p"]; p_rss = RSS["p"]; m_rss = RSS["m"]
        p_anon = ANON["p"]; m_anon = ANON["m"]
        printf "start to icon, median of %d starts: minimal %s ms, OMXPanel %s ms\n", starts,
            minimalIcon, panelIcon
        ratio = "n/a"
        if (minimalIcon ~ /^[0-9]+$/ && panelIcon ~ /^[0-9]+$/ && minimalIcon > 0)
            ratio = sprintf("%.2f", panelIcon / minimalIcon)
        printf "goals for OMXPanel --hidden:\n"
        printf "  idle wake-ups (all threads)     %6.2f a second    goal at most 1.0  %s\n", p_sw, p_sw <= 1.0 ? "met" : "NOT met"
        printf "  idle CPU (all threads)          %6.2f ms a minute goal at most 2    %s\n", p_cpu, p_cpu <= 2 ? "met" : "NOT met"
        printf "  resident memory / minimal       %6.2f (RssAnon %.2f) goal at most 1.2 %s\n", p_rss / m_rss, p_anon / m_anon, p_rss / m_rss <= 1.2 ? "met" : "NOT met"
        printf "  start to icon / minimal         %6s              goal at most 1.2  %s\n", ratio, (ratio != "n/a" && ratio + 0 <= 1.2) ? "met" : "NOT met"
    }' "$results"
