# shellcheck shell=bash
# Helpers shared by the end-to-end tests, sourced by each of them with the
# viewer binary as first argument and the build folder as second. They drive
# the real program on the X server in $DISPLAY with xdotool, as a user would,
# and read back what it shows.
# Each test gets a temporary folder $work, removed at the end with the viewer.
set -euo pipefail

viewer=$1
work=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to ten seconds for a command to succeed, asking again every tenth
# of a second.
wait_for() {
    local deadline=$((SECONDS + 10))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The viewer's own home, configuration, data, cache and runtime folders in
# $work, so that nothing of the user's running it is read or changed. The
# trash lies in $work/data.
mkdir "$work/home" "$work/config" "$work/data" "$work/cache"
mkdir -m 700 "$work/runtime"
own_folders() {
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" "$@"
}

# Starts the viewer in a folder (its current folder, which it lists), or the
# command with its arguments given after the folder, and sets $window to its
# main window, which comes up titled "ORBEL Picture Viewer".
start_viewer() {
    local folder=$1
    shift
    (($#)) || set -- "$viewer"
    (cd "$folder" && own_folders exec "$@") &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" \
        --name '^ORBEL Picture Viewer$' | head -n 1) ||
        fail "no window titled 'ORBEL Picture Viewer'"
    wait_for maximised "$window" || fail "the window is not maximised: $(state_of "$window")"
    xdotool windowactivate --sync "$window"
}

# Settings view: sets the interval box to a number of seconds.
set_interval() {
    click_twips "$window" 5900 3270
    xdotool key End BackSpace BackSpace
    xdotool type "$1"
}

# Settings view: picks the grid of four tiles, launches the show of the
# pictures of write_pictures, and waits until one tick has filled the grid,
# a.bmp to d.bmp, each picture in the middle of its quarter of the screen.
launch_four_tiles() {
    click_twips "$window" 5140 4080
    click_twips "$window" 4800 4900
    expect_title "$window" "[4] d.bmp"
    local t x y names=(a b c d)
    for t in 0 1 2 3; do
        read -r x y < <(quarter_middle $t)
        expect_pixel "$x" "$y" "${colour[${names[t]}]}" "${names[t]}.bmp in tile $t"
    done
}

# The middle of quarter t of the screen (0 top left, 1 top right, 2 and 3
# below them) in pixels, x and y: the middle of tile t of a maximised grid of four.
quarter_middle() {
    local screen
    screen=$(screen_size)
    echo $(((2 * ($1 % 2) + 1) * ${screen%x*} / 4)) $(((2 * ($1 / 2) + 1) * ${screen#*x} / 4))
}

process_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits for the viewer to end and fails unless its exit status is 0.
expect_exit() {
    wait_for process_ended || fail "the viewer still runs"
    local status=0
    wait "$pid" || status=$?
    pid=
    ((status == 0)) || fail "the viewer exited with status $status"
}

title_of() { xdotool getwindowname "$1"; }
title_is() { [[ $(title_of "$1") == "$2" ]]; }

# Waits until a window bears a title, or fails naming the title it bears.
expect_title() {
    wait_for title_is "$1" "$2" || fail "title '$(title_of "$1")', expected '$2'"
}

state_of() { xprop -id "$1" _NET_WM_STATE; }

maximised() {
    local state
    state=$(state_of "$1")
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

not_maximised() { ! maximised "$1"; }

# The viewer's top-level windows the window manager shows, in decimal, less
# those given.
viewer_windows() {
    local id known
    for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
        # A window may go away between the two questions.
        [[ $(xprop -id "$id" _NET_WM_PID 2>/dev/null) == *" = $pid" ]] || continue
        for known in "$@"; do
            ((id == known)) && continue 2
        done
        echo $((id))
    done
}

# Sets $new_window to a window of the viewer other than those given, if any.
has_new_window() {
    new_window=$(viewer_windows "$@" | head -n 1)
    [[ -n $new_window ]]
}

expect_new_window() { wait_for has_new_window "$@" || fail "no new window of the viewer appeared"; }

no_window_but() { [[ -z $(viewer_windows "$@") ]]; }

active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# Waits until a window is the active one, which takes the keys.
expect_active() { wait_for active_is "$1" || fail "window '$(title_of "$1")' is not the active one"; }

# Waits until the viewer shows no window but its main window, which is the
# active one again.
expect_main_window_alone() {
    wait_for no_window_but "$window" || fail "$1"
    expect_active "$window"
}

# Width x height of a window in pixels.
size_of() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ { print $2 }'; }

size_is() { [[ $(size_of "$1") == "$2" ]]; }

# x,y of a window's top left corner on the screen, in pixels.
place_of() { xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'; }
place_is() { [[ $(place_of "$1") == "$2" ]]; }

screen_size() { xdpyinfo | awk '/dimensions:/ { print $2 }'; }

# Sets screen (WIDTHxHEIGHT) and mid_x, mid_y: the screen's middle pixel.
measure_screen() {
    screen=$(screen_size)
    mid_x=$((${screen%x*} / 2)) mid_y=$((${screen#*x} / 2))
}

# The colour of the screen's pixel at x y, or of a window's own pixel given
# the window as third argument, as #RRGGBB.
pixel_at() { import -window "${3:-root}" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
pixel_is() { [[ $(pixel_at "$1" "$2") == "$3" ]]; }

# Waits until the screen's pixel at x y has a colour (#RRGGBB), or fails.
expect_pixel() {
    wait_for pixel_is "$1" "$2" "$3" || fail "pixel $1,$2 is $(pixel_at "$1" "$2"), expected $3: $4"
}

# Whether a rectangle of the screen (x y width height, in pixels) shows
# anything but the main window's background grey.
marked() {
    local other
    other=$(import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- | grep -v '^#' |
        grep -vc '#C0C0C0') || true
    ((other > 0))
}

# Clicks into a window at a place given in twips (15 twips a logical pixel at
# 96 DPI, each logical pixel QT_SCALE_FACTOR device pixels wide) from its client
# area's top left corner; the button defaults to the left one.
click_twips() {
    local id=$1 x=$2 y=$3 button=${4:-1} scale=${QT_SCALE_FACTOR:-1}
    xdotool mousemove --sync --window "$id" $((x * scale / 15)) $((y * scale / 15)) click "$button"
}

# Prints a number as little-endian bytes: le <bytes> <value>.
le() {
    local count=$1 value=$2 bytes='' i
    for ((i = 0; i < count; i++)); do
        bytes+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255)))
    done
    printf %b "$bytes"
}

# Writes the headers of a BMP whose palette and pixel rows follow:
# bmp_header <width> <height> <bits per pixel> <palette entries>. Rows run
# bottom up, each padded to a multiple of 4 bytes.
bmp_header() {
    local width=$1 height=$2 bits=$3 colours=$4
    local row_bytes=$(((width * bits + 31) / 32 * 4)) offset=$((54 + 4 * colours))
    printf 'BM'
    le 4 $((offset + row_bytes * height)) # file size
    le 4 0                                # reserved
    le 4 "$offset"                        # offset of the pixels
    le 4 40                               # info header size
    le 4 "$width"
    le 4 "$height"
    le 2 1 # planes
    le 2 "$bits"
    le 4 0 # no compression
    le 4 $((row_bytes * height))
    le 4 2835 # 72 DPI in pixels per metre, both ways
    le 4 2835
    le 4 "$colours" # colours used
    le 4 0          # important colours
}

# Writes a 24-bit BMP of one colour: write_bmp <file> <width> <height> <#RRGGBB>.
# Pixels are blue-green-red.
write_bmp() {
    local file=$1 width=$2 height=$3 colour=$4
    local row='' x y
    for ((x = 0; x < width; x++)); do
        row+="\\x${colour:5:2}\\x${colour:3:2}\\x${colour:1:2}"
    done
    for ((x = width * 3; x % 4; x++)); do
        row+='\x00'
    done
    {
        bmp_header "$width" "$height" 24 0
        for ((y = 0; y < height; y++)); do
            printf %b "$row"
        done
    } >"$file"
}

# Five pictures, a.bmp to e.bmp in $work/pictures, 41 x 30 pixels each, in
# colours of their own, which colour[name] holds.
declare -A colour=([a]='#C80000' [b]='#00A000' [c]='#0000DC' [d]='#DCC800' [e]='#00C8C8')
write_pictures() {
    mkdir "$work/pictures"
    local name
    for name in "${!colour[@]}"; do
        write_bmp "$work/pictures/$name.bmp" 41 30 "${colour[$name]}"
    done
}
