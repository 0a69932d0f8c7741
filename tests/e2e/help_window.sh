#!/usr/bin/env bash
# Enter presses the focused button; the help window opens beside the settings
# controls of the maximised main window, not over them.
source "$(dirname "$0")/lib.sh"

start_viewer "$work"
# One Tab from the pattern box reaches Launch; in a folder without pictures
# it answers with a message box, which Enter closes again.
xdotool key Tab Return
expect_new_window "$window"
xdotool key Return
expect_main_window_alone "Enter on Launch opened no message box that Enter closes"

click_twips "$window" 6337 5647 # Help
expect_new_window "$window"
help=$new_window
expect_title "$help" "ORBEL Picture Viewer Help"
# The settings controls end at the right edge of the tile-count frame,
# 4320 + 2535 twips from the window's left edge, the screen's left edge here.
place=$(place_of "$help")
((${place%,*} > 6855 / 15)) || fail "the help window at $place covers the settings controls"

click_twips "$help" 7687 367 # OK
expect_main_window_alone "the help window did not close"
click_twips "$window" 4837 5647 # Exit
expect_exit
echo "1 passed, 0 failed"
