#!/usr/bin/env bash
# A grid of four tiles: a right click on a tile opens the action window; its
# Delete moves the picture file to the trash, its Clipboard puts the picture on
# the clipboard, where another program reads it as PNG, its Copy copies the
# file to a path typed into the save dialog, and its Minimize minimises the
# main window.
source "$(dirname "$0")/lib.sh"

write_pictures
start_viewer "$work/pictures"
# A long interval: the time control brings no picture while the test runs.
set_interval 60
launch_four_tiles

# Right-clicks the middle of a tile and sets $actions to the action window,
# 5445 x 3810 twips.
open_actions() {
    local x y
    read -r x y < <(quarter_middle "$1")
    xdotool mousemove "$x" "$y" click 3
    expect_new_window "$window"
    actions=$new_window
    wait_for size_is "$actions" 363x254 ||
        fail "action window $(size_of "$actions"), expected 363x254"
}

# Clicks a button of the action window at its place (twips) and waits for the
# dialog it opens, the active window; sets $dialog to it.
act() {
    click_twips "$actions" "$1" "$2"
    expect_new_window "$window" "$actions"
    dialog=$new_window
    expect_active "$dialog"
}

# Answers the question of a button with Yes, from the keyboard; the action
# window closes.
act_and_confirm() {
    act "$@"
    title_is "$dialog" "ORBEL Picture Viewer" || fail "question titled '$(title_of "$dialog")'"
    xdotool key y
    expect_main_window_alone "the action window stays open after Yes"
}

open_actions 0
act_and_confirm 1567 1147 # Delete
[[ ! -e $work/pictures/a.bmp ]] || fail "a.bmp is still in the picture folder"
[[ -f $work/data/Trash/files/a.bmp ]] || fail "a.bmp is not in the trash"
[[ -f $work/data/Trash/info/a.bmp.trashinfo ]] ||
    fail "the trash does not know where a.bmp came from"

open_actions 1
act_and_confirm 3847 1147 # Clipboard
# The viewer owns the clipboard, so it is read while the viewer runs.
targets=$(xclip -selection clipboard -t TARGETS -o) || fail "nothing on the clipboard"
grep -qx image/png <<<"$targets" || fail "no image/png on the clipboard: $targets"
signature=$(xclip -selection clipboard -t image/png -o | head -c 8 | od -An -tx1 | tr -d ' \n')
[[ $signature == 89504e470d0a1a0a ]] || fail "the clipboard's image/png is no PNG: $signature"
picture=$(xclip -selection clipboard -t image/png -o |
    identify -format '%wx%h #%[hex:p{0,0}]' png:-)
[[ $picture == "41x30 ${colour[b]}" ]] || fail "the clipboard holds $picture, not b.bmp"

# The save dialog offers the picture's name; a whole path typed over it takes
# the copy there. The action window stays open until Esc.
mkdir "$work/copies"
open_actions 2
# A click on the main window, disabled meanwhile, must not bury the action
# window under it.
read -r x y < <(screen_size | tr x ' ')
xdotool mousemove $((x / 8)) $((y / 8)) click 1
act 1567 2047 # Copy
xdotool key ctrl+a
xdotool type "$work/copies/copy.bmp"
xdotool key Return
wait_for no_window_but "$window" "$actions" || fail "the save dialog stays open"
wait_for cmp -s "$work/pictures/c.bmp" "$work/copies/copy.bmp" || fail "c.bmp was not copied"
expect_active "$actions"
xdotool key Escape
expect_main_window_alone "Esc left the action window open"

# Minimize takes the main window down; restored by the window manager, as
# from a task bar, it comes back maximised, as it was.
minimised() { [[ $(state_of "$1") == *_NET_WM_STATE_HIDDEN* ]]; }
open_actions 3
click_twips "$actions" 3847 2047 # Minimize
wait_for minimised "$window" || fail "Minimize left the main window $(state_of "$window")"
xdotool windowactivate --sync "$window"
wait_for maximised "$window" || fail "the main window came back $(state_of "$window")"

xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
