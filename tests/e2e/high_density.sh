#!/usr/bin/env bash
# On a screen of device pixel ratio 2 (2048 x 1536 pixels with Qt's scale
# factor 2, so 1024 x 768 logical pixels): a picture of vertical stripes two
# pixels wide, 4096 x 2048, fitted into one tile at exactly half its size in
# device pixels (1024 x 512 logical), reads back from the screen as single
# device-pixel columns, black and white in turn. Drawn at logical resolution
# and doubled, neighbouring device columns would come in equal pairs or grey.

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

# Columns x % 4 of 0 and 1 black, 2 and 3 white: one bit a pixel, palette
# entry 0 black and 1 white, so each byte of a row is 00110011, the character 3.
mkdir "$work/pictures"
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
expect_title "$window" "[1] stripes.bmp"

# The picture lies at 0,128 logical, 1024 x 512: device rows 256 to 1279.
columns() { import -window root -crop 16x1+1000+768 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr '\n' ' '; }
alternating='#000000 #FFFFFF #000000 #FFFFFF #000000 #FFFFFF #000000 #FFFFFF '
alternating+=$alternating
columns_alternate() { [[ $(columns) == "$alternating" ]]; }
wait_for columns_alternate || fail "device columns 1000 to 1015 read $(columns)"

xdotool key Escape
xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
