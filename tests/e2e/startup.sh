#!/usr/bin/env bash
# Starts the viewer on the X server in $DISPLAY, finds its window maximised
# over the screen, and ends the program with Esc in the pattern box.
set -euo pipefail
viewer=$1
folder=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to about ten seconds for a command to succeed.
wait_for() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

maximised() {
    local state
    state=$(xprop -id "$window" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

process_ended() { ! kill -0 "$pid" 2>/dev/null; }

cd "$folder"
"$viewer" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^ORBEL Picture Viewer$' | head -n 1) ||
    fail "no window titled 'ORBEL Picture Viewer'"
wait_for maximised || fail "the window is not maximised: $(xprop -id "$window" _NET_WM_STATE)"

screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
[[ $geometry == "$screen" ]] || fail "window $geometry does not cover the screen $screen"

# The pattern box has the focus at start; Esc there ends the program.
xdotool windowactivate --sync "$window"
xdotool key Escape
wait_for process_ended || fail "the viewer still runs after Esc"
wait "$pid" || fail "the viewer exited with status $?"
pid=
echo "1 passed, 0 failed"
