# The sound comes back by itself when the sound server is restarted: the
# program plays into a PulseAudio server of the test's own, a key is held
# while the server is stopped and a new one started at the same socket, and
# once the program plays into the new server the held note is not left
# sounding, and a key held a few seconds later is heard at its pitch.
# Run as: bash sound_server_restart_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"

# The program notices the loss within a second and tries a new output every
# second; this is a generous bound for both on a loaded machine.
RECONNECT_SECONDS=15

start_pulse
start_x
start_app
expect_program_connected

record_key 19 "$WORKDIR/before.wav"
check_key_recording "$WORKDIR/before.wav" "A4 before the restart" 440

# C4 pressed and held on through the restart.
press_at "$(white_key_x 14)" "$KEY_Y"
stop_pulse
run_pulse
expect_program_connected "$RECONNECT_SECONDS"
grep -q "audio output is back" "$WORKDIR/app.err" || fail "the program did not say that the output is back: $(cat "$WORKDIR/app.err")"

# The key is still down: nothing may sound in the new server.
start_recording "$WORKDIR/held.wav"
sleep 1
stop_recording
held_rms=$(rms_between "$WORKDIR/held.wav" 0 "$(soxi -D "$WORKDIR/held.wav")")
echo "C4 held through the restart: RMS $held_rms in the new server"
holds "$held_rms < $SILENCE_RMS" || fail "the note held through the restart still sounds (RMS $held_rms)"
release_at "$(white_key_x 14)" "$KEY_Y"

sleep 2
record_key 12 "$WORKDIR/after.wav"
check_key_recording "$WORKDIR/after.wav" "A3 after the restart" 220

exit_through_toolbar
stop_pulse

echo "PASS: sound server restart"
