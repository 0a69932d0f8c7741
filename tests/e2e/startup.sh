#!/usr/bin/env bash
# Starts the viewer, finds its window maximised over the screen, and ends the
# program with Esc in the pattern box. Started in a Wayland session without
# XWayland, it says in one line that it needs an X server, and fails.
source "$(dirname "$0")/lib.sh"

status=0
said=$(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 "$viewer" 2>&1) || status=$?
[[ $status == 1 ]] || fail "without an X server the viewer ended with status $status"
[[ $said == *"needs an X server"* && $(wc -l <<<"$said") == 1 ]] || fail "without an X server it said: $said"

start_viewer "$work"
screen=$(screen_size)
size_is "$window" "$screen" || fail "window $(size_of "$window") does not cover the screen $screen"

# The pattern box has the focus at start; Esc there ends the program.
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
