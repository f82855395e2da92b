#!/usr/bin/env bash
# The Wayland compositor going away under the running program, as the X
# server's loss does under X11: the settings are in vk.ini, and the program
# ends on its own with a status that says it failed (not a signal's). Five
# times, since Qt's plugin may notice the loss on either of its threads.
source "$(dirname "$0")/lib.sh" "$1"
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts
STATUS_COLOUR='rgb(208,240,0)'  # the lit dots of the keyboard mode's status line
ROUNDS=5

for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (package weston)"; exit $SKIP; }
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || /usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland platform plugin is not installed (package qt6-wayland)"; exit $SKIP; }

WESTON_PID=""
end_weston() {
  [ -n "$WESTON_PID" ] && kill -KILL "$WESTON_PID" 2>/dev/null || true
  e2e_cleanup
}
trap end_weston EXIT

runtime="$WORKDIR/runtime"
mkdir -m 700 "$runtime"
start_weston() {
  rm -f "$runtime"/wayland-velanti*
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket=wayland-velanti --idle-time=0 --no-config --debug >"$WORKDIR/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 100); do [ -S "$runtime/wayland-velanti" ] && break; sleep 0.05; done
  [ -S "$runtime/wayland-velanti" ] || fail "weston did not start: $(cat "$WORKDIR/weston.log")"
}

# Whether the compositor shows the status line's lit dots: the window is up.
window_shown() {
  (cd "$WORKDIR" && rm -f wayland-screenshot-*.png &&
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti weston-screenshooter >/dev/null 2>&1) || return 1
  convert "$WORKDIR"/wayland-screenshot-*.png -alpha off -fill black +opaque "$STATUS_COLOUR" \
    -fill white -opaque "$STATUS_COLOUR" -trim -format '%w' info: 2>/dev/null | awk '{exit !($1 > 1)}'
}

mkdir "$WORKDIR/wayland"
for round in $(seq "$ROUNDS"); do
  start_weston
  # A line the program does not know stops the reading; the save writes the
  # two values read and nothing else.
  printf 'VOLUME=65\r\nHISCORE=1230\r\nUNKNOWN=1\r\n' >"$WORKDIR/wayland/vk.ini"
  (cd "$WORKDIR/wayland" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-velanti \
    QT_QPA_PLATFORM=wayland "$VELANTI" >"$WORKDIR/wayland.out" 2>"$WORKDIR/wayland.err") &
  APP_PID=$!
  shown=""
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended under Wayland: $(cat "$WORKDIR/wayland.err")"
    window_shown && shown=1 && break
    sleep 0.1
  done
  [ -n "$shown" ] || fail "round $round: the window was not shown under Wayland within 10 s"
  kill -KILL "$WESTON_PID"
  WESTON_PID=""
  code=0
  wait "$APP_PID" || code=$?
  APP_PID=""
  echo "round $round: compositor killed, exit status $code; stderr: $(tr '\n' ' ' <"$WORKDIR/wayland.err")"
  [ "$code" -ge 1 ] && [ "$code" -lt 128 ] ||
    fail "round $round: the program ended with $code when its compositor went away"
  printf 'VOLUME=65\r\nHISCORE=1230\r\n' | cmp -s - "$WORKDIR/wayland/vk.ini" ||
    fail "round $round: vk.ini after the compositor was lost: $(od -c "$WORKDIR/wayland/vk.ini" 2>&1 | head -2)"
done
echo "PASS: the Wayland compositor lost $ROUNDS times, vk.ini saved each time"
