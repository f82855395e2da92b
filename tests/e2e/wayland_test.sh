#!/usr/bin/env bash
# Native on Wayland: under a headless Weston, with Qt's Wayland plugin, the
# window's staff, status line and keyboard are painted exactly as under Xvfb,
# not left transparent. The compositor is ended whatever happens.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"
# Below the toolbar, the window shows the program's own raster.
RASTER_AREA=780x407+0+49

start_weston

mkdir "$WORKDIR/wayland"
start_on_wayland "$WORKDIR/wayland"
wait_for_status_line || fail "the status line was not painted under Wayland within 10 s"
sleep 0.5  # the first frames are in; the view is still as it started
wayland_screenshot "$SHOTS/wayland-output.png"
corner=$(status_corner "$SHOTS/wayland-output.png")
[ -n "$corner" ] || fail "the status line under Wayland went blank (see wayland-output.png)"
# It ends on SIGTERM as under X11, through its Exit path.
kill "$APP_PID"
code=0
wait "$APP_PID" || code=$?
APP_PID=""
[ "$code" = 0 ] || fail "under Wayland the program ended with $code on SIGTERM: $(cat "$WORKDIR/wayland.err")"

# The same start under Xvfb, the pointer away from the window.
start_x
xdotool mousemove 1020 760
start_app
screenshot "$SHOTS/x11-window.png"
read -r x11_x x11_y <<<"$(status_corner "$SHOTS/x11-window.png")"
read -r wayland_x wayland_y <<<"$corner"
# Where the window's client area is on the Wayland output.
left=$((wayland_x - x11_x))
top=$((wayland_y - x11_y))
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] || fail "the status line is at ($wayland_x, $wayland_y) under Wayland, left of or above ($x11_x, $x11_y)"
convert "$SHOTS/wayland-output.png" -crop "780x456+$left+$top" +repage "$SHOTS/wayland-window.png"
for shot in x11 wayland; do convert "$SHOTS/$shot-window.png" -crop "$RASTER_AREA" +repage "$WORKDIR/$shot-raster.png"; done
differing=$(compare -metric AE "$WORKDIR/x11-raster.png" "$WORKDIR/wayland-raster.png" "$SHOTS/wayland-difference.png" 2>&1 || true)
[ "$differing" = 0 ] || fail "under Wayland $differing pixels of the staff, status line and keyboard differ from Xvfb (see wayland-difference.png)"
exit_through_toolbar
echo "PASS"
