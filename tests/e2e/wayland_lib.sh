# Shared by the Wayland tests, sourced after lib.sh: a headless Weston of the
# test's own, and the program started on it. A test without the compositor
# or Qt's Wayland plugin is skipped, not failed.
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts
STATUS_COLOUR='rgb(208,240,0)'  # the lit dots of the keyboard mode's status line

for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (package weston)"; exit $SKIP; }
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || /usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland platform plugin is not installed (package qt6-wayland)"; exit $SKIP; }

# The compositor is ended whatever happens.
WESTON_PID=""
end_weston() {
  [ -n "$WESTON_PID" ] && kill -KILL "$WESTON_PID" 2>/dev/null || true
  e2e_cleanup
}
trap end_weston EXIT

runtime="$WORKDIR/runtime"
mkdir -m 700 "$runtime"

# Its socket in the private runtime folder; the CPU renderer, since the
# headless backend draws nothing without one. Screenshots are allowed by its
# debug interface.
start_weston() {
  rm -f "$runtime"/wayland-velanti*
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket=wayland-velanti --idle-time=0 --no-config --debug >"$WORKDIR/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 100); do [ -S "$runtime/wayland-velanti" ] && break; sleep 0.05; done
  [ -S "$runtime/wayland-velanti" ] || fail "weston did not start: $(cat "$WORKDIR/weston.log")"
}

# The whole output, from the compositor; saved as $1.
wayland_screenshot() {
  local shots
  shots=$(mktemp -d "$WORKDIR/shot.XXXXXX") || return 1
  (cd "$shots" && XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti weston-screenshooter >/dev/null 2>&1 &&
    mv wayland-screenshot-*.png "$1")
  local code=$?
  rm -rf "$shots"
  return $code
}

# The top left corner of the status line's lit dots in screenshot $1, as
# "x y", or nothing when there are none. Pixels left transparent are no dots.
status_corner() {
  convert "$1" -alpha off -fill black +opaque "$STATUS_COLOUR" -fill white -opaque "$STATUS_COLOUR" -trim \
    -format '%w %X %Y' info: 2>/dev/null | awk '$1 > 1 {print $2 + 0, $3 + 0}'
}

# The program on the compositor, in the folder $1 (its vk.ini there); its
# pid in APP_PID, its output in $WORKDIR/wayland.out and .err.
start_on_wayland() {
  (cd "$1" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti \
    QT_QPA_PLATFORM=wayland "$VELANTI" >"$WORKDIR/wayland.out" 2>"$WORKDIR/wayland.err") &
  APP_PID=$!
}

# Waits until the status line is painted, wherever the compositor placed the
# window; its corner in CORNER. Fails if the program ends or 10 s pass.
wait_for_status_line() {
  CORNER=""
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended under Wayland: $(cat "$WORKDIR/wayland.err")"
    wayland_screenshot "$WORKDIR/wayland.png" && CORNER=$(status_corner "$WORKDIR/wayland.png")
    [ -n "$CORNER" ] && return 0
    sleep 0.1
  done
  return 1
}
