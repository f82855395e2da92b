#!/usr/bin/env bash
# The X server going away under the running program (a session's display
# killed, a remote connection dropped): the volume set in that run is in
# vk.ini, and the program ends on its own, without crashing.
# Run as: bash display_lost_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

start_x
start_app
drag_knob 50 65

kill -KILL "$XVFB_PID"
XVFB_PID=""
code=$(wait_app)
echo "display lost: exit status $code; stderr: $(tr '\n' ' ' <"$WORKDIR/app.err")"
[ "$code" -lt 128 ] || fail "the program was ended by signal $((code - 128)) when the display went away"
[ "$code" != 0 ] || fail "the program reported success although its display was lost"
printf 'VOLUME=65\r\nHISCORE=\r\n' | cmp -s - "$WORKDIR/vk.ini" ||
  fail "vk.ini after the display was lost: $(od -c "$WORKDIR/vk.ini" 2>&1 | head -2)"
echo "PASS: display lost"
