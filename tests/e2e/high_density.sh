#!/usr/bin/env bash
# On a screen of device pixel ratio 2 (2048 x 1536 pixels with Qt's scale
# factor 2, so 1024 x 768 logical pixels), pictures read back from the screen
# at device resolution:
# - a checkerboard of single pixels, 64 x 64, taken into the zoom window at
#   its own size, shows each pixel as a block of 2 x 2 device pixels, black
#   and white; smoothed on the way it would read as greys;
# - a picture of vertical stripes two pixels wide, 4096 x 2048, fitted into
#   one tile at exactly half its size in device pixels (1024 x 512 logical),
#   reads as single device-pixel columns, black and white in turn. Drawn at
#   logical resolution and doubled, neighbouring device columns would come in
#   equal pairs or grey.

# Runs on an X server of its own, of that size, with a window manager.
if [[ -z ${HIGH_DENSITY_SERVER-} ]]; then
    HIGH_DENSITY_SERVER=1 exec xvfb-run --auto-servernum \
        --server-args="-screen 0 2048x1536x24" bash "$0" "$@"
fi
openbox >/dev/null 2>&1 &
window_manager=$!
source "$(dirname "$0")/lib.sh"
trap 'cleanup; kill $window_manager' EXIT
export QT_SCALE_FACTOR=2

# One bit a pixel, palette entry 0 black and 1 white. The checkerboard's rows
# are the bytes 01010101 and 10101010 in turn; each byte of a row of stripes
# is 00110011, the character 3.
mkdir "$work/pictures"
{
    bmp_header 64 64 1 2
    printf '\0\0\0\0\377\377\377\0'
    for ((y = 0; y < 32; y++)); do
        printf 'UUUUUUUU\252\252\252\252\252\252\252\252'
    done
} >"$work/pictures/checkerboard.bmp"
row=$(printf '3%.0s' $(seq 512))
{
    bmp_header 4096 2048 1 2
    printf '\0\0\0\0\377\377\377\0'
    for ((y = 0; y < 2048; y++)); do
        printf %s "$row"
    done
} >"$work/pictures/stripes.bmp"

start_viewer "$work/pictures"
size_is "$window" 2048x1536 || fail "window $(size_of "$window"), expected the whole screen"
click_twips "$window" 4760 2047 # frames off
click_twips "$window" 4760 2947 # no time control: the picture stays
click_twips "$window" 4800 4900 # Launch
expect_title "$window" "[1] checkerboard.bmp"

# 16 device pixels of the screen from x y, a row (16x1) or a column (1x16).
pixels() { import -window root -crop "$1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr '\n' ' '; }
# Black and white in turn, in runs as long as the first argument, starting
# with either.
in_runs() {
    local run=$1 x black='' white=''
    for ((x = 0; x < 16; x++)); do
        if ((x / run % 2)); then
            black+='#FFFFFF ' white+='#000000 '
        else
            black+='#000000 ' white+='#FFFFFF '
        fi
    done
    [[ $2 == "$black" || $2 == "$white" ]]
}

# The checkerboard in the middle of the screen, at its own size in the zoom
# window: device pixels 960 to 1087 across, 704 to 831 down.
click_twips "$window" 7680 5760
expect_new_window "$window"
# Rows and columns from even device pixels: the blocks' first.
blocks() { in_runs 2 "$(pixels 16x1 1008 768)" && in_runs 2 "$(pixels 1x16 1000 752)"; }
wait_for blocks ||
    fail "zoom window: row $(pixels 16x1 1008 768), column $(pixels 1x16 1000 752)"
xdotool key Escape
expect_main_window_alone "the zoom window is still open"

# Page Down: the stripes, at half their device pixels, at 0,128 logical,
# 1024 x 512: device rows 256 to 1279.
xdotool key Next
expect_title "$window" "[2] stripes.bmp"
columns_alternate() { in_runs 1 "$(pixels 16x1 1000 768)"; }
wait_for columns_alternate || fail "device columns 1000 to 1015 read $(pixels 16x1 1000 768)"

xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
