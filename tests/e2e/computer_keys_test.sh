# The computer keyboard plays the real program under Xvfb: A, W and K light
# C4, C sharp 4 and C5 while held; Z and X move the row an octave; a key
# held long enough to auto-repeat strikes its note once, where three quick
# presses strike it three times. The sound is recorded from the program's
# output on a JACK server of the test's own (dummy backend, no sound card).
# Run as: bash computer_keys_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

keys_cleanup() {
  [ -n "$RECORD_PID" ] && kill "$RECORD_PID" 2>/dev/null || true
  jack_cleanup
}
trap keys_cleanup EXIT

# Points that tell a key pressed from released: the bottom row of a white key
# (white when pressed, black when not), the lower edge of a black key (grey
# when pressed, black when not).
KEY_BOTTOM_Y=444 BLACK_EDGE_Y=397
C3_X=165 C4_X=305 C_SHARP_4_X=318 C5_X=445
WHITE_PRESSED=255,255,255 BLACK_PRESSED=192,192,192 RELEASED=0,0,0

# Holds key $1, checks that point ($2, $3) shows $4 meanwhile and the
# released look after, and that none of the other points lit.
expect_key_lights() {
  local key=$1 x=$2 y=$3 pressed=$4 name=$5 shot="$SHOTS/key_$5.png"
  xdotool keydown "$key"
  wait_pixel "$x" "$y" "$pressed" 3 || fail "$name did not light while $key was held"
  cp "$WORKDIR/wait.png" "$shot"
  for other in "$C3_X $KEY_BOTTOM_Y" "$C4_X $KEY_BOTTOM_Y" "$C_SHARP_4_X $BLACK_EDGE_Y" "$C5_X $KEY_BOTTOM_Y"; do
    read -r ox oy <<<"$other"
    [ "$ox" = "$x" ] && continue
    expect_pixel "$shot" "$ox" "$oy" "$RELEASED" "only $name lit by $key"
  done
  xdotool keyup "$key"
  wait_pixel "$x" "$y" "$RELEASED" 3 || fail "$name stayed lit after $key was let go"
}

start_jack
start_x
start_app
xdotool windowfocus --sync "$WID"
wait_program_output

expect_key_lights a "$C4_X" "$KEY_BOTTOM_Y" "$WHITE_PRESSED" C4
expect_key_lights w "$C_SHARP_4_X" "$BLACK_EDGE_Y" "$BLACK_PRESSED" C_sharp_4
expect_key_lights k "$C5_X" "$KEY_BOTTOM_Y" "$WHITE_PRESSED" C5
xdotool key z
expect_key_lights a "$C3_X" "$KEY_BOTTOM_Y" "$WHITE_PRESSED" C3_after_Z
xdotool key x x
expect_key_lights a "$C5_X" "$KEY_BOTTOM_Y" "$WHITE_PRESSED" C5_after_X
xdotool key z

# Three quick presses: three strikes (the count can tell them apart).
start_jack_recording "$WORKDIR/presses.wav" 2.5
sleep 0.3
xdotool key --delay 400 a a a
wait_jack_recording
presses=$(strike_count "$WORKDIR/presses.wav")
# A key held for two seconds, auto-repeating all the while: one strike.
start_jack_recording "$WORKDIR/held.wav" 3
sleep 0.3
xdotool keydown a
sleep 2
xdotool keyup a
wait_jack_recording
held=$(strike_count "$WORKDIR/held.wav")
echo "strikes: $presses for three presses, $held for a key held 2 s"
holds "$presses >= 2.5 && $presses <= 3.5" || fail "three presses of A struck $presses times"
holds "$held <= 1.5" || fail "holding A struck its note $held times: auto-repeat was not ignored"

exit_through_toolbar
echo "PASS: computer keys"
