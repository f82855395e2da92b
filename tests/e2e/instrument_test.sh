# An instrument on the real MIDI driver path, without a sound card: a JACK
# server of the test's own (dummy backend), the built program on it, and
# jack_midiseq as the instrument, holding C4 for three quarters of every
# second. The note sounds (recorded from the program's own JACK output), its
# key lights, and in Record mode it is written on the staff. The menu's
# "MIDI機器を接続し直す" reopens the port: the held note is let go, the
# instrument (not a physical port, so not connected by itself) is silent
# until it is connected again, and then plays again.
# Run as: bash instrument_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

SEQ_PID=""
instrument_cleanup() {
  [ -n "$SEQ_PID" ] && kill "$SEQ_PID" 2>/dev/null || true
  [ -n "$RECORD_PID" ] && kill "$RECORD_PID" 2>/dev/null || true
  jack_cleanup
}
trap instrument_cleanup EXIT

# The bottom row of C4's white key (client 305, 444) is white while the key
# is pressed and black while it is not.
C4_X=305 KEY_BOTTOM_Y=444
PRESSED=255,255,255 RELEASED=0,0,0

start_jack
start_x
start_app
wait_jack_port Velanti:midi_00
wait_program_output
echo "the JACK ports: $(jack_lsp | tr '\n' ' ')"
expect_pixel "$WORKDIR/wait.png" "$C4_X" "$KEY_BOTTOM_Y" "$RELEASED" "C4 before any note"

# No instrument yet: three quiet seconds, then the instrument connected.
start_jack_recording "$WORKDIR/c4.wav" 4
jack_midiseq instrument "$JACK_RATE" 0 60 36000 >"$WORKDIR/midiseq.log" 2>&1 &
SEQ_PID=$!
wait_jack_port instrument:out
sleep 1
jack_connect instrument:out Velanti:midi_00 || fail "could not connect the instrument to the program"
wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$PRESSED" 3 || fail "C4 never lit while the instrument plays it"
cp "$WORKDIR/wait.png" "$SHOTS/instrument_c4_lit.png"
wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$RELEASED" 3 || fail "C4 stayed lit after the instrument let it go"
wait_jack_recording

quiet=$(rms_between "$WORKDIR/c4.wav" 0.2 0.9)
loud=$(rms_between "$WORKDIR/c4.wav" 1.5 4)
echo "recorded: RMS $quiet before the instrument was connected, $loud after"
holds "$quiet < 0.00005" || fail "sound before the instrument played (RMS $quiet)"
holds "$loud > 0.0003" || fail "the instrument's C4 was not heard (RMS $loud)"

# Record mode writes each C4 at the cursor: whole notes, one a second. The
# first one's head sits below the staff at the first slot, where the empty
# staff is white.
HEAD_AREA=30x16+65+150
black_in_head_area() {
  convert "$1" -crop "$HEAD_AREA" +repage -fill white +opaque black -fill black -opaque black \
    -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
[ "$(black_in_head_area "$WORKDIR/wait.png")" = 0 ] || fail "the staff was not empty before Record mode"
click_button "$BUTTON_RECORD"
wait_pixel 30 260 127,127,255 5 || fail "Record mode did not start"
sleep 2.5
screenshot "$SHOTS/instrument_record.png"
head=$(black_in_head_area "$SHOTS/instrument_record.png")
echo "black pixels where the first recorded note goes: $head"
[ "$head" -gt 20 ] || fail "the instrument's note was not written on the staff"

# Reconnect through the menu (its last item) while the instrument plays.
wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$PRESSED" 3 || fail "C4 did not light before the reconnection"
right_click_at 400 150
xdotool key Up Return
wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$RELEASED" 3 || fail "the held C4 was not let go by the reconnection"
jack_lsp -c Velanti:midi_00 | grep -q instrument && fail "the reopened port kept the old connection"
if wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$PRESSED" 2; then fail "C4 lit with the instrument unconnected"; fi
wait_jack_port Velanti:midi_00
jack_connect instrument:out Velanti:midi_00 || fail "could not connect the instrument to the reopened port"
wait_pixel "$C4_X" "$KEY_BOTTOM_Y" "$PRESSED" 3 || fail "C4 did not light after the reconnection"

kill "$SEQ_PID" 2>/dev/null || true
wait "$SEQ_PID" 2>/dev/null || true
SEQ_PID=""
exit_through_toolbar
echo "PASS: instrument"
