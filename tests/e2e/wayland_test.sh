#!/usr/bin/env bash
# Native on Wayland: under a headless Weston, with Qt's Wayland plugin, the
# window's staff, status line and keyboard are painted exactly as under Xvfb,
# not left transparent. The compositor is ended whatever happens.
source "$(dirname "$0")/lib.sh" "$1"
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts
STATUS_COLOUR='rgb(208,240,0)'  # the lit dots of the keyboard mode's status line
# Below the toolbar, the window shows the program's own raster.
RASTER_AREA=780x407+0+49

for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (package weston)"; exit $SKIP; }
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || /usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland platform plugin is not installed (package qt6-wayland)"; exit $SKIP; }

WESTON_PID=""
end_weston() {
  [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null || true
  e2e_cleanup
}
trap end_weston EXIT

# A compositor of its own, its socket in a private runtime folder; the CPU
# renderer, since the headless backend draws nothing without one. Screenshots
# are allowed by its debug interface.
runtime="$WORKDIR/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket=wayland-velanti --idle-time=0 --no-config --debug >"$WORKDIR/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do [ -S "$runtime/wayland-velanti" ] && break; sleep 0.05; done
[ -S "$runtime/wayland-velanti" ] || fail "weston did not start: $(cat "$WORKDIR/weston.log")"

# The top left corner of the status line's lit dots in screenshot $1, as
# "x y", or nothing when there are none. Pixels left transparent are no dots.
status_corner() {
  convert "$1" -alpha off -fill black +opaque "$STATUS_COLOUR" -fill white -opaque "$STATUS_COLOUR" -trim \
    -format '%w %X %Y' info: 2>/dev/null | awk '$1 > 1 {print $2 + 0, $3 + 0}'
}

# The whole output, from the compositor; saved as $1.
wayland_screenshot() {
  (cd "$WORKDIR/shots" && rm -f wayland-screenshot-*.png &&
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti weston-screenshooter >/dev/null 2>&1 &&
    mv wayland-screenshot-*.png "$1")
}

mkdir "$WORKDIR/shots" "$WORKDIR/wayland"
(cd "$WORKDIR/wayland" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti \
  QT_QPA_PLATFORM=wayland "$VELANTI" >"$WORKDIR/wayland.out" 2>"$WORKDIR/wayland.err") &
APP_PID=$!
# Painted once the status line shows, wherever the compositor placed the window.
corner=""
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended under Wayland: $(cat "$WORKDIR/wayland.err")"
  wayland_screenshot "$WORKDIR/wayland.png" && corner=$(status_corner "$WORKDIR/wayland.png")
  [ -n "$corner" ] && break
  sleep 0.1
done
[ -n "$corner" ] || fail "the status line was not painted under Wayland within 10 s"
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
