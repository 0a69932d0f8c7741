#!/usr/bin/env bash
# A grid of four tiles: a left click on a tile opens the zoom window over the
# whole screen with that tile's picture in its middle, Esc closes it; Enter
# opens it with the picture loaded last, keypad + enlarges it, a right-button
# drag moves it, a left click closes it; the preview takes the keys again.
source "$(dirname "$0")/lib.sh"

write_pictures
start_viewer "$work/pictures"
measure_screen
# A long interval: the time control brings no picture while the test runs.
set_interval 60
launch_four_tiles
# The middle of the screen is the corner of four cells, where no picture lies.
expect_pixel $mid_x $mid_y '#C0C0C0' "the preview's background"

# Waits for the zoom window over the screen, showing a picture in its middle.
expect_zoom() {
    expect_new_window "$window"
    zoom=$new_window
    expect_active "$zoom"
    wait_for size_is "$zoom" "$screen" || fail "zoom window $(size_of "$zoom"), expected $screen"
    expect_pixel $mid_x $mid_y "${colour[$1]}" "$1.bmp in the zoom window"
}

read -r x y < <(quarter_middle 0)
xdotool mousemove "$x" "$y" click 1
expect_zoom a
xdotool key Escape
expect_main_window_alone "Esc left the zoom window open"

xdotool key Return
expect_zoom d
# Keypad + enlarges by a tenth about the middle: 41 pixels wide, the picture
# reaches 26 pixels right of the middle after three steps. A drag with the
# right button moves it.
expect_pixel $((mid_x + 26)) $mid_y '#808080' "the zoom window's background"
xdotool key KP_Add KP_Add KP_Add
expect_pixel $((mid_x + 26)) $mid_y "${colour[d]}" "d.bmp enlarged"
xdotool mousemove $mid_x $mid_y mousedown 3 mousemove $((mid_x + 50)) $((mid_y + 50)) \
    mousemove $((mid_x + 100)) $((mid_y + 100)) mouseup 3
expect_pixel $((mid_x + 100)) $((mid_y + 100)) "${colour[d]}" "d.bmp dragged"
expect_pixel $mid_x $mid_y '#808080' "the zoom window's background"
xdotool mousemove $mid_x $mid_y click 1
expect_main_window_alone "a left click left the zoom window open"

# Back in the preview, Esc leads to the settings view and a second one ends
# the program.
xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
