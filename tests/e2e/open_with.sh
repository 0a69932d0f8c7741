#!/usr/bin/env bash
# "Open with" from a file manager: the installed desktop entry's Exec line,
# its %F given the files as a desktop gives them, starts the viewer in the
# folder of the first file, with that file as the one the show begins with;
# further files are ignored. A file the default pattern does not list makes
# the pattern "*.*"; a folder starts with its first file; a path that is
# neither starts in the pictures folder, as without one.
source "$(dirname "$0")/lib.sh"
build=$2

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
entry=$(echo "$prefix"/share/applications/*.desktop)
key() { sed -n "s/^$1=//p" "$entry"; }
[[ ";$(key MimeType)" == *";image/png;"* ]] || fail "the entry offers itself for no PNG: $(key MimeType)"

write_pictures
# A picture the default pattern does not list; the viewer tells it by its content.
write_bmp "$work/pictures/c.png" 41 30 '#C864C8'
pictures=$work/home/Pictures
mkdir "$pictures"
echo "XDG_PICTURES_DIR=\"\$HOME/Pictures\"" >"$work/config/user-dirs.dirs"

# Runs the entry's Exec line as a desktop does, each file its own argument in
# place of %F, from the home folder, and launches a show of one tile.
open_with() {
    local word command=()
    for word in $(key Exec); do
        if [[ $word == %F ]]; then command+=("$@"); else command+=("$word"); fi
    done
    start_viewer "$work/home" env PATH="$prefix/bin:$PATH" "${command[@]}"
}
launch() { click_twips "$window" 4800 4900; }
cwd_is() {
    [[ $(readlink -f "/proc/$pid/cwd") == "$1" ]] ||
        fail "started in $(readlink -f "/proc/$pid/cwd"), not in $1"
}
# From the preview: back to the settings view, where Esc ends the program.
leave() {
    xdotool key Escape
    xdotool key Escape
    expect_exit
}

# The first of two files, which the default pattern lists.
open_with "$work/pictures/c.bmp" "$work/pictures/e.bmp"
cwd_is "$work/pictures"
launch
expect_title "$window" "[3] c.bmp"
measure_screen
expect_pixel "$mid_x" "$mid_y" "${colour[c]}" "c.bmp in the only tile"
leave

# A PNG, which the default pattern leaves out: every file is listed.
open_with "$work/pictures/c.png"
cwd_is "$work/pictures"
launch
expect_title "$window" "[4] c.png"
leave

# A folder: its first file.
open_with "$work/pictures"
cwd_is "$work/pictures"
launch
expect_title "$window" "[1] a.bmp"
leave

# Neither file nor folder: the pictures folder, as without a path.
open_with "$work/pictures/gone.bmp"
cwd_is "$pictures"
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
