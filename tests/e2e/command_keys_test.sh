#!/usr/bin/env bash
# The command keys in the built program, pressed as a user presses them: each
# does what its button does (the synthesiser's trace and the screen tell),
# and a wrong hearing answer with the answer shown and kept stays on the
# staff ten seconds later until Space plays the next question, while R plays
# the answer and M the learner's own note.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
touch "$VELANTI_MIDI_TRACE"
CHECK_RED='#800000'
PLAY_GREEN='#00ff00'
VIOLET=144,32,255
ANSWER_GREEN=0,128,0
WRONG_RED=192,0,0

key() { xdotool key --window "$WID" "$1"; sleep 0.2; }
trace_lines() { wc -l <"$VELANTI_MIDI_TRACE"; }
# The note-ons among trace lines $1+1 .. end, one a line.
note_ons_since() { tail -n +"$(($1 + 1))" "$VELANTI_MIDI_TRACE" | grep -E '^[0-9a-f]{4}90$' | grep -v '^00' || true; }
colour_count() {
  convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
offered() {
  screenshot "$WORKDIR/poll.png"
  [ "$(button_colour_count "$WORKDIR/poll.png" "$1" "$2")" -gt 5 ]
}
# Waits up to $1 s for button $2 to show colour $3.
wait_offered() {
  local deadline=$(($(date +%s) + $1))
  while [ "$(date +%s)" -le "$deadline" ]; do
    offered "$2" "$3" && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s until the trace holds $2 note-ons after line $1.
wait_note_ons() {
  for _ in $(seq 100); do
    [ "$(note_ons_since "$1" | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s until every note started after line $1 has been let go.
wait_quiet() {
  local tail_lines ons offs
  for _ in $(seq 100); do
    tail_lines=$(tail -n +"$(($1 + 1))" "$VELANTI_MIDI_TRACE")
    ons=$(grep -cE '^[0-9a-f]{4}90$' <<<"$tail_lines" || true)
    offs=$(grep -cE '^[0-9a-f]{4}80$' <<<"$tail_lines" || true)
    [ "$ons" -eq "$offs" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  return 1
}
choose_from_menu() {
  right_click_at 400 300
  for k in "$@"; do xdotool key "$k"; sleep 0.1; done
  xdotool key Return
  sleep 0.4
}
staff_ink() { convert "$1" -crop 720x130+20+78 +repage -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }

start_x
start_app

# Free play: 3 chooses the quarter note, a click writes it, Space plays it,
# Backspace takes it back, and with the staff empty Space plays nothing.
key 3
click_at 80 158
pointer_to 400 10
screenshot "$SHOTS/keys_written.png"
written=$(staff_ink "$SHOTS/keys_written.png")
before=$(trace_lines)
key space
wait_note_ons "$before" 1 || fail "Space did not play the staff"
[ "$(note_ons_since "$before")" = "7f3c90" ] || fail "Space played $(note_ons_since "$before"), not the quarter C4"
wait_offered 10 "$BUTTON_PLAY" "$PLAY_GREEN" || fail "the melody did not end"
key BackSpace
screenshot "$SHOTS/keys_undone.png"
[ "$(staff_ink "$SHOTS/keys_undone.png")" -lt "$written" ] || fail "Backspace did not take the note back"
before=$(trace_lines)
key space
sleep 0.5
[ -z "$(note_ons_since "$before")" ] || fail "Space played an empty staff"

# F1 opens the help.
key F1
help=$(find_window 'Velanti ヘルプ')
for _ in $(seq 30); do [ -n "$help" ] && break; sleep 0.1; help=$(find_window 'Velanti ヘルプ'); done
[ -n "$help" ] || fail "F1 opened no help"
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape
sleep 0.3

# Hearing with the answer shown (正解を表示) and kept (正解を残す).
click_button "$BUTTON_HEARING"
wait_pixel 30 260 $VIOLET || fail "the Hearing button did not switch the mode"
choose_from_menu Down Down Down Down
# 正解を残す, past the greyed もう一度聞く.
choose_from_menu Down Down Down Down Down
before=$(trace_lines)
key space
wait_offered 12 "$BUTTON_CHECK" "$CHECK_RED" || fail "Space did not play a question that waits for Check"
question=$(note_ons_since "$before")
[ "$(echo "$question" | wc -l)" -eq 5 ] || fail "the question was not five notes: $question"
# A wrong answer: one half note on D4 where the question starts on C4, as
# level 1 always does; checked with Enter.
click_at 80 153
pointer_to 400 10
key Return
sleep 10
screenshot "$SHOTS/keys_answer_kept_10s.png"
[ "$(colour_count "$SHOTS/keys_answer_kept_10s.png" "rgb($ANSWER_GREEN)" 720x130+20+78)" -gt 60 ] ||
  fail "the answer is not on the staff 10 s after the wrong answer"
[ "$(colour_count "$SHOTS/keys_answer_kept_10s.png" "rgb($WRONG_RED)" 720x130+20+78)" -gt 20 ] ||
  fail "the learner's wrong note is not marked"
offered "$BUTTON_PLAY" "$PLAY_GREEN" || fail "Play is not offered while the answer is kept"

before=$(trace_lines)
key r
wait_note_ons "$before" 5 || fail "R did not play the answer"
[ "$(note_ons_since "$before")" = "$question" ] || fail "R played $(note_ons_since "$before"), not the question"
wait_quiet "$before" || fail "the answer heard again did not end"
before=$(trace_lines)
key m
wait_note_ons "$before" 1 || fail "M did not play the learner's notes"
[ "$(note_ons_since "$before")" = "7f3e90" ] || fail "M played $(note_ons_since "$before"), not the learner's D4"
wait_quiet "$before" || fail "the learner's notes did not end"

# Space goes on: the next question plays and the staff is cleared.
before=$(trace_lines)
key space
wait_note_ons "$before" 1 || fail "Space did not start the next question"
screenshot "$SHOTS/keys_next_question.png"
[ "$(colour_count "$SHOTS/keys_next_question.png" "rgb($ANSWER_GREEN)" 720x130+20+78)" -eq 0 ] ||
  fail "the answer stayed into the next question"
# Escape ends the set.
key Escape
wait_offered 5 "$BUTTON_PLAY" "$PLAY_GREEN" || fail "Escape did not stop the set"
offered "$BUTTON_CHECK" "$CHECK_RED" && fail "Check is still offered after Escape"
exit_through_toolbar
echo "PASS command keys"
