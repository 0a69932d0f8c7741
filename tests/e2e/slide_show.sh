#!/usr/bin/env bash
# A slide show of five pictures, one at a time: Launch from the keyboard, the
# page keys, the stop and start keys, Space to normal size, a drag of the
# normal window and Space back, Esc to the settings view and a second Esc to
# end the program.
source "$(dirname "$0")/lib.sh"

write_pictures
start_viewer "$work/pictures"
measure_screen

# A long interval: the time control brings no picture while the keys are tested.
set_interval 60
# From the pattern box, Tab reaches Launch.
click_twips "$window" 1500 4050
xdotool key Tab space
expect_title "$window" "[1] a.bmp"
maximised "$window" || fail "the preview is not maximised: $(state_of "$window")"
# A picture smaller than the window is shown in its middle.
expect_pixel $mid_x $mid_y "${colour[a]}" "a.bmp in the middle of the screen"

xdotool key Next
expect_title "$window" "[2] b.bmp"
expect_pixel $mid_x $mid_y "${colour[b]}" "b.bmp after Page Down"
xdotool key Prior
expect_title "$window" "[1] a.bmp"
expect_pixel $mid_x $mid_y "${colour[a]}" "a.bmp after Page Up"

# Stopped, the show stays on its picture and the "Stop" label shows in the
# top left corner, inside the window's frame line; "q" starts it again.
stop_label() { marked 2 2 24 15; }
no_stop_label() { ! stop_label; }
no_stop_label || fail "a Stop label before the show was stopped"
xdotool key s
wait_for stop_label || fail "no Stop label after 's'"
title_is "$window" "[1] a.bmp" || fail "'s' moved the show on to '$(title_of "$window")'"
xdotool key q
wait_for no_stop_label || fail "the Stop label stays after 'q'"

# Space takes the window to its normal geometry, 529 x 446 pixels at 140,51,
# and back; each switch fills the grid anew with the next picture, in the
# middle of the window.
xdotool key space
wait_for not_maximised "$window" || fail "Space left the window maximised"
expect_title "$window" "[2] b.bmp"
wait_for size_is "$window" 529x446 || fail "normal size $(size_of "$window"), expected 529x446"
place_is "$window" 140,51 || fail "normal window at $(place_of "$window"), expected 140,51"
expect_pixel $((140 + 529 / 2)) $((51 + 446 / 2)) "${colour[b]}" "b.bmp in the normal window"
# A drag with the left button on the background moves the normal window.
xdotool mousemove 160 451 mousedown 1 mousemove 210 476 mousemove 260 501 mouseup 1
wait_for place_is "$window" 240,101 ||
    fail "dragged by 100,50 the window is at $(place_of "$window"), expected 240,101"
xdotool key space
wait_for maximised "$window" || fail "Space did not maximise the window: $(state_of "$window")"
expect_title "$window" "[3] c.bmp"
expect_pixel $mid_x $mid_y "${colour[c]}" "c.bmp in the maximised window"

# Esc returns to the settings view, whose pattern box has the focus and ends
# the program on a second Esc.
xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
