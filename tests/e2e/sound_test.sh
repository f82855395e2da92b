# A key held with the real mouse in the real window is heard at its pitch:
# the program plays into a null sink of a PulseAudio server of this test's
# own, whose monitor is recorded while A4 and then A3 are held. The sound is
# there while a key is held, its fundamental is that of the key (A3 an
# octave below A4), and it dies away within about a second of the release.
# Run as: bash sound_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"


start_pulse
start_x
start_app
expect_program_connected

record_key 19 "$WORKDIR/a4.wav"
record_key 12 "$WORKDIR/a3.wav"
check_key_recording "$WORKDIR/a4.wav" A4 440
a4=$FUNDAMENTAL
check_key_recording "$WORKDIR/a3.wav" A3 220
a3=$FUNDAMENTAL
# The pitch follows the key: an octave lower, half the frequency.
within_semitone "$(calc "$a4 / $a3")" 2 || fail "A4 at $a4 Hz is not an octave above A3 at $a3 Hz"

exit_through_toolbar
stop_pulse

echo "PASS: sound"
