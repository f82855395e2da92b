#!/usr/bin/env bash
# A sound server started after the program: the program, silent until then,
# plays into it within a few seconds, and a key is heard at its pitch.
# Run as: bash sound_server_late_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"

# A new output is tried every second; a few more for a loaded machine.
CONNECT_SECONDS=6

prepare_pulse
start_x
start_app
# The outputs are tried on the sound thread, after the window has painted.
for _ in $(seq 100); do grep -q "running without sound" "$WORKDIR/app.err" && break; sleep 0.1; done
grep -q "running without sound" "$WORKDIR/app.err" ||
  fail "the program did not say it runs without sound: $(cat "$WORKDIR/app.err")"
run_pulse
expect_program_connected "$CONNECT_SECONDS"
grep -q "audio output has opened" "$WORKDIR/app.err" ||
  fail "the program did not say that its output opened: $(cat "$WORKDIR/app.err")"
record_key 19 "$WORKDIR/a4.wav"
check_key_recording "$WORKDIR/a4.wav" "A4 on the late server" 440
exit_through_toolbar
stop_pulse
echo "PASS: a late sound server"
