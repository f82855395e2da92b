#!/usr/bin/env bash
# The game with the aid 弾くまで待つ (WAIT=1 in vk.ini), played on an
# instrument on JACK's dummy backend (jack_midiseq) and on the computer keys:
# the note at the judge line stands still for ten seconds and more; a wrong
# key (E5, on the staff but never in the game) is marked on its key and on the staff, and the
# note waits on; the right key moves on at once. Stop ends it with the
# practice's result, and the record holds each note's time and wrong keys.
# Run as: bash wait_game_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
touch "$VELANTI_MIDI_TRACE"
SEQ_PID=""
wait_cleanup() {
  [ -n "$SEQ_PID" ] && kill "$SEQ_PID" 2>/dev/null || true
  jack_cleanup
}
trap wait_cleanup EXIT

WRONG_RED=192,0,0
# E5's key (white key 23), where a mark is drawn: its lower part.
E5_MARK_X=490 E5_MARK_Y=414
# The notes still to come, right of the judge column and of the mark beside
# it: only their black pixels, so that a red mark changes nothing.
upcoming_notes() {
  convert "$1" -crop 620x130+120+78 +repage -fill white +opaque black rgb:- | md5sum | cut -d' ' -f1
}
shot() { screenshot "$WORKDIR/now.png"; upcoming_notes "$WORKDIR/now.png"; }

# Strikes MIDI note $1 once on the instrument: a sender looping it every two
# seconds is connected until the program has played it, then taken away.
strike_on_instrument() {
  local before
  before=$(wc -l <"$VELANTI_MIDI_TRACE")
  jack_midiseq instrument $((2 * JACK_RATE)) 0 "$1" $((JACK_RATE / 4)) >"$WORKDIR/midiseq.log" 2>&1 &
  SEQ_PID=$!
  wait_jack_port instrument:out
  jack_connect instrument:out Velanti:midi_00 || fail "could not connect the instrument"
  local hex
  hex=$(printf '%02x' "$1")
  for _ in $(seq 60); do
    tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | grep -qE "^[0-9a-f]{2}${hex}90$" && break
    sleep 0.05
  done
  jack_disconnect instrument:out Velanti:midi_00 2>/dev/null || true
  kill "$SEQ_PID" 2>/dev/null || true
  wait "$SEQ_PID" 2>/dev/null || true
  SEQ_PID=""
  tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | grep -qE "^[0-9a-f]{2}${hex}90$" || fail "the instrument's note $1 never reached the program"
  sleep 0.3
}

# The game's white keys, B3 to D5, and the computer keys that play them (the
# row moved an octave down for B3).
CANDIDATES=(59 60 62 64 65 67 69 71 72 74)
computer_key_for() {
  case $1 in
    59) echo "z j x" ;; 60) echo a ;; 62) echo s ;; 64) echo d ;; 65) echo f ;; 67) echo g ;;
    69) echo h ;; 71) echo j ;; 72) echo k ;; 74) echo l ;;
  esac
}
# Finds the note at the judge line by playing the candidates in turn with
# strike ($1: instrument or computer) until the notes move on; prints it.
find_right_key() {
  local before now note
  before=$(shot)
  for note in "${CANDIDATES[@]}"; do
    if [ "$1" = instrument ]; then strike_on_instrument "$note" >&2
    else for key in $(computer_key_for "$note"); do xdotool key "$key"; done; sleep 0.3; fi
    now=$(shot)
    if [ "$now" != "$before" ]; then echo "$note"; return 0; fi
  done
  fail "no key moved the game on"
}

printf 'VOLUME=50\r\nHISCORE=\r\nWAIT=1\r\n' >"$WORKDIR/vk.ini"
start_jack
start_x
start_app
xdotool windowfocus --sync "$WID"
wait_jack_port Velanti:midi_00

click_button "$BUTTON_GAME"
click_button "$BUTTON_PLAY"
sleep 0.5
first=$(shot)
cp "$WORKDIR/now.png" "$SHOTS/wait_game_start.png"
# A timed game would have moved five steps by now.
sleep 10
[ "$(shot)" = "$first" ] || fail "the game did not wait: its notes moved within ten seconds"
echo "after 10 s the note still waits at the judge line"

# A wrong key on the instrument: marked on its key, and nothing moves.
strike_on_instrument 76
wait_pixel "$E5_MARK_X" "$E5_MARK_Y" "$WRONG_RED" 3 || fail "the wrong key E5 was not marked on the keyboard"
screenshot "$SHOTS/wait_game_wrong_key.png"
[ "$(upcoming_notes "$SHOTS/wait_game_wrong_key.png")" = "$first" ] || fail "a wrong key moved the game on"
red_on_staff=$(convert "$SHOTS/wait_game_wrong_key.png" -crop 720x130+20+78 +repage -fill black +opaque "rgb($WRONG_RED)" \
  -fill white -opaque "rgb($WRONG_RED)" -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "the wrong key is marked: red pixels on the staff $red_on_staff"
[ "$red_on_staff" -gt 20 ] || fail "the wrong key was not marked on the staff"

# The right key on the instrument moves on, then two more on the computer keys.
note1=$(find_right_key instrument)
echo "the first note, $note1, was played on the instrument"
if wait_pixel "$E5_MARK_X" "$E5_MARK_Y" "$WRONG_RED" 1; then fail "the wrong key's mark stayed after the right key"; fi
note2=$(find_right_key computer)
note3=$(find_right_key computer)
echo "the next notes, $note2 and $note3, were played on the computer keys"

click_button "$BUTTON_STOP"
dialog=$(find_window '練習の結果')
[ -n "$dialog" ] || fail "Stop did not show the practice's result"
sleep 0.3
import -window "$dialog" "$SHOTS/wait_game_result.png"
close_with_return "$dialog" '練習の結果'

line=$(grep ' waited what=game ' "$WORKDIR/vk_history.txt" || true)
echo "the record: $line"
echo "$line" | grep -qE ' notes=3 first=[0-2] median=[0-9]+ slowest=[0-9]+ stopped=1 times=[0-9]+,[0-9]+,[0-9]+ wrongs=[1-9][0-9]*,[0-9]+,[0-9]+$' ||
  fail "the record does not hold the three notes' times and the wrong keys: $line"
first_time=$(echo "$line" | sed -E 's/.* times=([0-9]+),.*/\1/')
[ "$first_time" -ge 10000 ] || fail "the first note's time, $first_time ms, is not the ten seconds and more it waited"
grep -qE " notes game pitch=$note1 asked=[1-3] right=0 ms=0 wrong=([0-9]+:[0-9]+,)*76:1" "$WORKDIR/vk_history.txt" ||
  fail "the notes' record does not hold the wrong key of $note1: $(grep ' notes ' "$WORKDIR/vk_history.txt")"
exit_through_toolbar
echo "PASS: the game waits for the right key"
