#!/bin/bash
# Recording in G major from a MIDI keyboard, end to end: vk.ini chooses the
# key, a JACK server of the test's own (dummy backend) carries the
# instrument's notes (jack_midiseq playing the black keys F#4 and A#4 in
# turn) to the built program in Record mode, and the staff, read as a screen
# reader reads it through a real accessibility bus, holds F#4 and A#4 as
# written notes: F#4, the key's own note (no G-flat), and A#4 spelled by the
# sharp key, and nothing else.
# Usage: instrument_key_test.sh PATH_TO_VELANTI
source "$(dirname "$0")/a11y_session_lib.sh" "$@"
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/jack_lib.sh"
TREE="/usr/bin/python3 $(dirname "$0")/accessibility_tree.py"

SEQ_PID=""
instrument_key_cleanup() {
  [ -n "$SEQ_PID" ] && kill "$SEQ_PID" 2>/dev/null || true
  jack_cleanup
}
trap instrument_key_cleanup EXIT

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "the accessibility bus could not be switched on"

printf 'VOLUME=60\r\nHISCORE=\r\nKEY=1\r\n' >"$WORKDIR/vk.ini"
start_jack
start_x
export LANGUAGE=en LANG=C.UTF-8
start_app
wait_jack_port Velanti:midi_00

# The staff's words on the bus; empty until the program is there.
staff_words() { $TREE 5 2>"$WORKDIR/tree.err" | grep -m1 '^image|' || true; }
[[ $(staff_words) == *"|Treble clef: no notes|"* ]] || fail "the staff is not empty at the start: $(staff_words)"

click_button "$BUTTON_RECORD"
wait_pixel 30 260 127,127,255 5 || fail "Record mode did not start"

# One second's loop: F#4 from its start, A#4 from its middle, each a quarter second.
jack_midiseq instrument "$JACK_RATE" 0 66 12000 24000 70 12000 >"$WORKDIR/midiseq.log" 2>&1 &
SEQ_PID=$!
wait_jack_port instrument:out
jack_connect instrument:out Velanti:midi_00 || fail "could not connect the instrument to the program"

words=""
for _ in $(seq 50); do
  words=$(staff_words)
  [[ $words == *"F#4 whole note"* && $words == *"A#4 whole note"* ]] && break
  sleep 0.2
done
echo "the staff: $words"
[[ $words == *"F#4 whole note"* ]] || fail "the black key F#4 was not written as F#4 in G major: $words"
[[ $words == *"A#4 whole note"* ]] || fail "the black key A#4 was not written as A#4 in G major: $words"
notes=${words#*Treble clef: }
notes=${notes%%|*}
[[ -z $(echo "$notes" | tr ',' '\n' | grep -vE '^ ?(F#4|A#4) whole note$') ]] ||
  fail "the staff holds notes the instrument did not play: $notes"

kill "$SEQ_PID" 2>/dev/null || true
wait "$SEQ_PID" 2>/dev/null || true
SEQ_PID=""
screenshot "$SHOTS/instrument_g_major.png"
exit_through_toolbar
echo "PASS: instrument in G major"
