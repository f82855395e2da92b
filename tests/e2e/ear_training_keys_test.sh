#!/usr/bin/env bash
# The ear training with the aids 鍵盤で答える and 主和音を先に聞く, kept in
# vk.ini: each question is preceded by the tonic chord (C E G, softer than
# the question's notes), "hear it again" (R) repeats chord and question, and
# the question's notes played on the computer keys are written as half notes
# and checked right. The synthesiser's messages are read from the trace.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
touch "$VELANTI_MIDI_TRACE"
CHECK_RED='#800000'

check_offered() {
  screenshot "$WORKDIR/poll.png"
  [ "$(button_colour_count "$WORKDIR/poll.png" "$BUTTON_CHECK" "$CHECK_RED")" -gt 5 ]
}

wait_for_input() {
  local deadline=$(($(date +%s) + $1))
  while [ "$(date +%s)" -le "$deadline" ]; do
    check_offered && return 0
    sleep 0.1
  done
  return 1
}

trace_lines() { wc -l <"$VELANTI_MIDI_TRACE"; }
# The note-ons after trace line $1, as "velocity:note" in hexadecimal.
note_ons_since() {
  tail -n +"$(($1 + 1))" "$VELANTI_MIDI_TRACE" | grep -E '^[0-9a-f]{4}90$' | grep -v '^00' |
    sed -E 's/^(..)(..)90$/\1:\2/' || true
}

# The computer key that plays MIDI note $1 (decimal) with the row at C4 or,
# for the notes below it, an octave lower (Z before, X after).
KEYS_FROM_BASE=(a w s e d f t g y h u j k o l p)
play_note() {
  local semis=$(($1 - 60))
  if [ "$semis" -lt 0 ]; then
    xdotool key z
    xdotool key "${KEYS_FROM_BASE[$((semis + 12))]}"
    xdotool key x
  else
    xdotool key "${KEYS_FROM_BASE[$semis]}"
  fi
  sleep 0.2
}

printf 'VOLUME=50\r\nHISCORE=\r\nANSWERKEYS=1\r\nTONIC=1\r\n' >"$WORKDIR/vk.ini"
start_x
start_app
xdotool windowfocus --sync "$WID"
click_button "$BUTTON_HEARING"

before=$(trace_lines)
click_button "$BUTTON_PLAY"
wait_for_input 15 || fail "the first question did not end in Check being offered"
heard=$(note_ons_since "$before")
echo "note-ons of the first question: $(echo $heard)"
# Level 1 starts on C4: the chord of C4 E4 G4 at velocity 96 (0x60), then
# five notes at full strength.
[ "$(echo "$heard" | head -3 | tr '\n' ' ')" = "60:3c 60:40 60:43 " ] || fail "the question did not begin with the tonic chord: $heard"
question=$(echo "$heard" | tail -n +4)
[ "$(echo "$question" | grep -c '^7f:')" = 5 ] || fail "the chord was not followed by the question's five notes: $heard"
[ "$(echo "$heard" | wc -l)" = 8 ] || fail "more than chord and question were played: $heard"

# Heard again: the chord and the same question.
before=$(trace_lines)
xdotool key r
sleep 0.5
wait_for_input 15 || fail "the question heard again did not end in Check being offered"
again=$(note_ons_since "$before")
[ "$again" = "$heard" ] || fail "hearing it again played $again, not $heard"

# The answer on the keys: five keys, five half notes on the guide lines.
for note in $question; do play_note $((16#${note#7f:})); done
screenshot "$SHOTS/ear_training_answered_on_keys.png"
before=$(trace_lines)
xdotool key Return
for _ in $(seq 50); do tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | grep -q '^000bc0$' && break; sleep 0.1; done
# The Good jingle's vibraphone (program 11) answers a right answer; the Bad one's reed organ (20) a wrong one.
tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | grep -q '^000bc0$' || fail "the answer played on the keys was not right: $(tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | tr '\n' ' ')"
echo "the answer played on the keys was checked right"

click_button "$BUTTON_STOP"
exit_through_toolbar
grep -q $'^ANSWERKEYS=1\r$' "$WORKDIR/vk.ini" || fail "ANSWERKEYS=1 was not kept: $(cat -A "$WORKDIR/vk.ini")"
grep -q $'^TONIC=1\r$' "$WORKDIR/vk.ini" || fail "TONIC=1 was not kept: $(cat -A "$WORKDIR/vk.ini")"
echo "PASS: ear training answered on the keys, the tonic chord first"
