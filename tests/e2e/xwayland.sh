#!/usr/bin/env bash
# Starts the viewer on the XWayland server of a headless Wayland compositor
# started fresh for it, as at a user's first start of it there, and finds its
# frame line along every edge of its maximised window: the compositor's window
# manager keeps a frame window of its own around the frameless main window,
# and resizes it only after the window.
source "$(dirname "$0")/lib.sh"

compositor=
trap '[[ -n $compositor ]] && kill "$compositor" 2>/dev/null; cleanup' EXIT
XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --xwayland \
    --width=1920 --height=1080 --socket=viewer-test --idle-time=0 \
    --log="$work/weston.log" >/dev/null 2>&1 &
compositor=$!

x_display() { grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" 2>/dev/null | grep -o ':[0-9]*$'; }
wait_for x_display >/dev/null || fail "the compositor offers no X server: $(cat "$work/weston.log")"
export DISPLAY WAYLAND_DISPLAY=viewer-test QT_QPA_PLATFORM=xcb
DISPLAY=$(x_display)

start_viewer "$work"

# Whether the frame line runs along the last column and row of the window as
# it is now, with the background grey inside it.
outline_fits() {
    local size width height
    size=$(size_of "$window")
    width=${size%x*} height=${size#*x}
    outline="window $size: right edge $(pixel_at $((width - 1)) $((height / 2)) "$window"),"
    outline+=" bottom edge $(pixel_at $((width / 2)) $((height - 1)) "$window"),"
    outline+=" inside $(pixel_at $((width - 2)) $((height - 2)) "$window")"
    [[ $outline == *"right edge #000000, bottom edge #000000, inside #C0C0C0" ]]
}
outline=
wait_for outline_fits || fail "the frame line is not along the window's edges: $outline"

xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
