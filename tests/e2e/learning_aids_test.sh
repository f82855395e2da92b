#!/usr/bin/env bash
# The learning aids and the record of progress in the built program, chosen
# from the real right-click menu: names on the keys in both styles, the right
# answer beside a wrong one given with the mouse, the question heard again
# (the synthesiser is given the same notes again), two finished hearing sets
# and a stopped game in the record's dialog (counted, not charted), and all of it still there after a
# restart. Answers are given with Check as soon as it is offered: an empty
# staff is a wrong answer, so a set of ten runs at the pace of the music.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
CHECK_RED='#800000'
VIOLET=144,32,255
ANSWER_GREEN=0,128,0
LATEST_RED='#ff0000'
# The name of white key k stands in x 20 + 20k + 1 .. + 17, rows 430..440;
# middle C (key 14) is marked on row 441 in the ドレミ style.
NAME_ROWS=17x11 NAME_TOP=430 MIDDLE_C_LEFT=301 MARK_ROW=441

# Opens the menu and chooses the item reached with the keys $@ (greyed items
# are passed over by the arrows, as a user finds them).
choose_from_menu() {
  right_click_at 400 300
  for key in "$@"; do xdotool key "$key"; sleep 0.1; done
  xdotool key Return
  sleep 0.4
}

# How many pixels of colour $2 the region $3 of screenshot $1 holds.
colour_count() {
  convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

dark_count() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

check_offered() {
  screenshot "$WORKDIR/poll.png"
  [ "$(button_colour_count "$WORKDIR/poll.png" "$BUTTON_CHECK" "$CHECK_RED")" -gt 5 ]
}

# Waits (up to $1 s) until the question has been played and Check is offered.
wait_for_input() {
  local deadline=$(($(date +%s) + $1))
  while [ "$(date +%s)" -le "$deadline" ]; do
    check_offered && return 0
    sleep 0.1
  done
  return 1
}

trace_lines() { wc -l <"$VELANTI_MIDI_TRACE"; }
# The note-ons among trace lines $1+1 .. $2.
note_ons() { sed -n "$(($1 + 1)),$2p" "$VELANTI_MIDI_TRACE" | grep -E '^[0-9a-f]{4}90$' | grep -v '^00' || true; }

# Answers the remaining questions of a set with Check at once, then closes
# the set's result dialog.
finish_set() {
  for _ in $(seq "$1"); do
    wait_for_input 12 || fail "a question did not end in Check being offered"
    click_button "$BUTTON_CHECK"
  done
  local dialog
  dialog=$(find_window 'ヒアリング結果発表')
  for _ in $(seq 40); do [ -n "$dialog" ] && break; dialog=$(find_window 'ヒアリング結果発表'); done
  [ -n "$dialog" ] || fail "the set did not end in its result dialog"
  close_with_return "$dialog" 'ヒアリング結果発表'
}

# A screenshot of the record's dialog to $1; checks it shows $2 latest points.
history_shows() {
  choose_from_menu Up Up Up Up  # 成績の記録..., above the key signature, the accidentals and the MIDI item
  local dialog
  dialog=$(find_window '成績の記録')
  [ -n "$dialog" ] || fail "成績の記録... opened no dialog"
  sleep 0.3
  import -window "$dialog" "$1"
  local latest
  latest=$(colour_count "$1" "$LATEST_RED" "$(identify -format '%wx%h+0+0' "$1")")
  [ "$latest" -eq $(($2 * 25)) ] || fail "the record shows $latest latest-point pixels, expected $(($2 * 25))"
  close_with_return "$dialog" '成績の記録'
}

start_x
start_app

# Names on the keys, both styles.
screenshot "$SHOTS/aids_no_names.png"
[ "$(dark_count "$SHOTS/aids_no_names.png" "$NAME_ROWS+$MIDDLE_C_LEFT+$NAME_TOP")" -eq 0 ] ||
  fail "a key carries a name before any is chosen"
choose_from_menu Down Down Down Right Down Down
screenshot "$SHOTS/aids_names_solfege.png"
[ "$(dark_count "$SHOTS/aids_names_solfege.png" "$NAME_ROWS+$MIDDLE_C_LEFT+$NAME_TOP")" -gt 8 ] ||
  fail "middle C carries no name in the ドレミ style"
[ "$(dark_count "$SHOTS/aids_names_solfege.png" "17x1+$MIDDLE_C_LEFT+$MARK_ROW")" -gt 4 ] || fail "middle C is not marked"
choose_from_menu Down Down Down Right Down
screenshot "$SHOTS/aids_names_letters.png"
[ "$(dark_count "$SHOTS/aids_names_letters.png" "17x1+$MIDDLE_C_LEFT+$MARK_ROW")" -eq 0 ] || fail "the mark stayed"
cmp -s "$SHOTS/aids_names_solfege.png" "$SHOTS/aids_names_letters.png" && fail "the C D E style looks like ドレミ"
# A key pressed with the mouse keeps its name.
press_at 310 420
screenshot "$SHOTS/aids_names_pressed.png"
release_at 310 420
[ "$(dark_count "$SHOTS/aids_names_pressed.png" "$NAME_ROWS+$MIDDLE_C_LEFT+$((NAME_TOP + 1))")" -gt 8 ] ||
  fail "the pressed key lost its name"

# Hearing, with the right answer shown.
click_button "$BUTTON_HEARING"
wait_pixel 30 260 $VIOLET || fail "the Hearing button did not switch the mode"
choose_from_menu Down Down Down Down
before=$(trace_lines)
click_button "$BUTTON_PLAY"
wait_for_input 12 || fail "the first question did not end"
played=$(trace_lines)

# The question again: Check waits while it plays, then is offered again.
choose_from_menu Down Down Down Down Down
screenshot "$SHOTS/aids_hear_again.png"
[ "$(button_colour_count "$SHOTS/aids_hear_again.png" "$BUTTON_CHECK" "$CHECK_RED")" -eq 0 ] ||
  fail "Check was offered while the question played again"
wait_for_input 12 || fail "the question played again did not come back to its answer"
replayed=$(trace_lines)
first=$(note_ons "$before" "$played")
again=$(note_ons "$played" "$replayed")
[ "$(echo "$first" | wc -l)" -eq 5 ] || fail "the question was not five notes: $first"
[ "$first" = "$again" ] || fail "the question heard again differs: $(echo $first) then $(echo $again)"

# A wrong answer written with the mouse: one half note on C4.
click_at 80 158
pointer_to 400 10
click_button "$BUTTON_CHECK"
sleep 0.3
screenshot "$SHOTS/aids_answer_shown.png"
shown=$(colour_count "$SHOTS/aids_answer_shown.png" "rgb($ANSWER_GREEN)" 720x130+20+78)
[ "$shown" -gt 60 ] || fail "the right answer is not on the staff ($shown pixels)"
[ "$(brightness "$SHOTS/aids_answer_shown.png" 80 158)" -lt 100 ] || fail "the learner's own note is gone"
finish_set 9

# A second set, and a game stopped into its result.
click_button "$BUTTON_PLAY"
finish_set 10
click_button "$BUTTON_GAME"
click_button "$BUTTON_PLAY"
sleep 0.5
click_button "$BUTTON_STOP"
DIALOG=$(find_window 'ゲーム結果発表')
[ -n "$DIALOG" ] || fail "Stop did not open the game's result dialog"
close_with_return "$DIALOG" 'ゲーム結果発表'

# The stopped game is counted, not charted: the sets' chart alone has a latest point.
history_shows "$SHOTS/aids_history.png" 1
[ "$(grep -c ' hearing level=1 score=0$' "$WORKDIR/vk_history.txt")" -eq 2 ] || fail "the sets are not in the record"
[ "$(grep -c ' game score=0 stage=1$' "$WORKDIR/vk_history.txt")" -eq 1 ] || fail "the game is not in the record"
exit_through_toolbar
grep -q $'^NAMES=1\r$' "$WORKDIR/vk.ini" || fail "vk.ini does not keep the names: $(od -c "$WORKDIR/vk.ini")"
grep -q $'^ANSWER=1\r$' "$WORKDIR/vk.ini" || fail "vk.ini does not keep the answer"

# A new run: the names are back on the keys and the record is all there.
start_app
screenshot "$SHOTS/aids_restarted.png"
compare -metric AE -extract 720x130+20+316 "$SHOTS/aids_names_letters.png" "$SHOTS/aids_restarted.png" null: 2>/dev/null ||
  fail "the keys do not carry the C D E names after a restart"
history_shows "$SHOTS/aids_history_restarted.png" 1
click_button "$BUTTON_HEARING"
wait_pixel 30 260 $VIOLET || fail "the Hearing button did not switch the mode"
right_click_at 400 300
import -window root "$SHOTS/aids_menu_restarted.png"
xdotool key Escape
sleep 0.3
exit_through_toolbar
grep -q $'^ANSWER=1\r$' "$WORKDIR/vk.ini" || fail "the answer choice was lost by the second run"
echo "PASS learning aids"
