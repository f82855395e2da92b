#!/usr/bin/env bash
# Where only a JACK server runs (no PulseAudio server), the program plays
# into JACK and is heard: its two output ports are joined to the system's
# playback ports, and a key held with the mouse sounds at its pitch there.
# Run as: bash jack_output_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

# No PulseAudio server is to be found.
export PULSE_SERVER="unix:$WORKDIR/no-pulse-server"
start_jack
start_x
start_app
wait_program_output
left=$(program_output)
right=${left%:left}:right
for pair in "$left system:playback_1" "$right system:playback_2"; do
  set -- $pair
  for _ in $(seq 50); do jack_lsp -c "$1" 2>/dev/null | grep -qx "   $2" && break; sleep 0.1; done
  jack_lsp -c "$1" | grep -qx "   $2" || fail "$1 is not joined to $2: $(jack_lsp -c 2>&1 | tr '\n' ' ')"
done
echo "on JACK: $left and $right joined to the system's playback"

start_jack_recording "$WORKDIR/a4.wav" 3
sleep 0.5
press_at "$(white_key_x 19)" "$KEY_Y"
sleep 1.2
release_at "$(white_key_x 19)" "$KEY_Y"
wait_jack_recording
onset=$(onset_seconds "$WORKDIR/a4.wav")
spectrum=$(spectrum_between "$WORKDIR/a4.wav" "$(calc "$onset + 0.1")" "$(calc "$onset + 1.0")")
heard=$(fundamental <<<"$spectrum")
echo "A4 on JACK: sound from $onset s, fundamental ${heard:-none} Hz"
[ -n "$heard" ] && within_semitone "$heard" 440 || fail "A4 on JACK: the fundamental is ${heard:-none} Hz"

exit_through_toolbar
echo "PASS: JACK output"
