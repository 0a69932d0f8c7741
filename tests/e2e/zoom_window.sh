#!/usr/bin/env bash
# A grid of four tiles: a left click on a tile opens the zoom window over the
# whole screen, Esc closes it, and the preview takes the keys again.
source "$(dirname "$0")/lib.sh"

mkdir "$work/pictures"
for name in a b c d e; do
    write_bmp "$work/pictures/$name.bmp" 41 30 50 100 200
done
start_viewer "$work/pictures"
# A long interval: the time control brings no picture while the test runs.
set_interval 60
launch_four_tiles
# One tick fills the grid; the title names the picture loaded last.
expect_title "$window" "[4] d.bmp"

# The first tile's picture lies in the middle of the top left quarter.
screen=$(screen_size)
width=${screen%x*} height=${screen#*x}
click_twips "$window" $((width * 15 / 4)) $((height * 15 / 4))
expect_new_window "$window"
zoom=$new_window
wait_for size_is "$zoom" "$screen" || fail "zoom window $(size_of "$zoom"), expected $screen"

xdotool key Escape
wait_for no_window_but "$window" || fail "Esc left the zoom window open"

# Back in the preview, Esc leads to the settings view and a second one ends
# the program.
xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
