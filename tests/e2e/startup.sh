#!/usr/bin/env bash
# Starts the viewer, finds its window maximised over the screen, and ends the
# program with Esc in the pattern box.
source "$(dirname "$0")/lib.sh"

start_viewer "$work"
screen=$(screen_size)
size_is "$window" "$screen" || fail "window $(size_of "$window") does not cover the screen $screen"

# The pattern box has the focus at start; Esc there ends the program.
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
