#!/usr/bin/env bash
# The Wayland compositor going away under the running program, as the X
# server's loss does under X11: the settings are in vk.ini, and the program
# ends on its own with a status that says it failed (not a signal's). Five
# times, since Qt's plugin may notice the loss on either of its threads.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"
ROUNDS=5

mkdir "$WORKDIR/wayland"
for round in $(seq "$ROUNDS"); do
  start_weston
  # A line the program does not know stops the reading; the save writes the
  # two values read and nothing else.
  printf 'VOLUME=65\r\nHISCORE=1230\r\nUNKNOWN=1\r\n' >"$WORKDIR/wayland/vk.ini"
  start_on_wayland "$WORKDIR/wayland"
  wait_for_status_line ||
    fail "round $round: the window was not shown under Wayland within 10 s"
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
