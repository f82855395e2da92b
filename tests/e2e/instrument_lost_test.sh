#!/usr/bin/env bash
# The JACK server of the instrument input killed while the instrument holds
# a chord: the program says once that the input was lost and the chord is
# let go, silent within a second (the sound plays on PulseAudio, which stays).
# Run as: bash instrument_lost_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

SEQ_PID=""
lost_cleanup() {
  [ -n "$SEQ_PID" ] && kill "$SEQ_PID" 2>/dev/null || true
  [ -n "$RECORD_PID" ] && kill "$RECORD_PID" 2>/dev/null || true
  [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null || true
  jack_cleanup
}
trap lost_cleanup EXIT

start_jack
start_pulse
start_x
start_app
wait_jack_port Velanti:midi_00
expect_program_connected

# C4, E4 and G4 struck every two seconds and held for all but 5 ms of them.
loop=$((JACK_RATE * 2)) held=$((JACK_RATE * 2 - JACK_RATE / 200))
jack_midiseq chord "$loop" 0 60 "$held" 0 64 "$held" 0 67 "$held" >"$WORKDIR/midiseq.log" 2>&1 &
SEQ_PID=$!
wait_jack_port chord:out
start_recording "$WORKDIR/chord.wav"
jack_connect chord:out Velanti:midi_00 || fail "could not connect the chord to the program"
sleep 2.5

kill -KILL "$JACK_PID" "$SEQ_PID"
killed=$(now)
kill_jack_hard
SEQ_PID=""
sleep 2.5
stop_recording
stopped=$(now)
# Where in the recording the server was killed.
at=$(calc "$(soxi -D "$WORKDIR/chord.wav") - ($stopped - $killed)")
before=$(rms_between "$WORKDIR/chord.wav" "$(calc "$at - 0.8")" "$at")
after=$(rms_between "$WORKDIR/chord.wav" "$(calc "$at + 1.0")" "$(calc "$at + 2.0")")
echo "the chord: RMS $before before the server was killed, $after from 1 s after it"
holds "$before > $SOUND_RMS" || fail "the chord was not heard before the server was killed (RMS $before)"
# A piano chord held on decays slowly: a second later it keeps far more than
# a thirtieth of its level; let go, its release is over by then.
holds "$after < $SILENCE_RMS && $after < $before / 30" || fail "the chord sounds on after its input was lost (RMS $after)"
said=$(grep -c "instrument input was lost" "$WORKDIR/app.err" || true)
[ "$said" = 1 ] || fail "the loss was said $said times: $(cat "$WORKDIR/app.err")"

exit_through_toolbar
echo "PASS: a lost instrument input lets go of its keys"
