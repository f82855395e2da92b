#!/usr/bin/env bash
# The program used from the keyboard alone, as someone without a mouse uses
# it: started, ear training chosen with F7, a question played with Space and
# answered with the staff cursor (the arrows, the note letters, Enter),
# checked with Enter once Escape has taken the cursor away, the help opened
# with F1 and closed with Escape, the menu opened with Shift+F10 and an aid
# (正解を表示) chosen with Down and Enter. Nothing is clicked: every input is
# a key, and the pointer stays where the X server put it.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace" LANGUAGE=ja
touch "$VELANTI_MIDI_TRACE"
CHECK_RED='#800000'
VIOLET=144,32,255

key() { xdotool key "$@"; sleep 0.15; }
trace_lines() { wc -l <"$VELANTI_MIDI_TRACE"; }
# The notes struck at full strength after trace line $1, in decimal.
question_notes_since() {
  tail -n +"$(($1 + 1))" "$VELANTI_MIDI_TRACE" | grep -E '^7f[0-9a-f]{2}90$' |
    while read -r line; do echo $((16#${line:2:2})); done
}
check_offered() {
  screenshot "$WORKDIR/poll.png"
  [ "$(button_colour_count "$WORKDIR/poll.png" "$BUTTON_CHECK" "$CHECK_RED")" -gt 5 ]
}
wait_for() {
  local deadline=$(($(date +%s) + $1))
  shift
  while [ "$(date +%s)" -le "$deadline" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
good_jingle_since() { tail -n +"$(($1 + 1))" "$VELANTI_MIDI_TRACE" | grep -q '^000bc0$'; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
no_window() { [ -z "$(xdotool search --name "^$1\$" 2>/dev/null || true)" ]; }

# The white keys from C2 by their place on the staff: index, letter.
WHITE=(36 38 40 41 43 45 47 48 50 52 53 55 57 59 60 62 64 65 67 69 71 72 74 76 77 79 81 83 84)
LETTERS=(c d e f g a b)
white_index() {
  local i
  for i in "${!WHITE[@]}"; do [ "${WHITE[$i]}" = "$1" ] && echo "$i" && return; done
  fail "the question's note $1 is not a white key of the staff"
}

printf 'VOLUME=50\r\nHISCORE=\r\n' >"$WORKDIR/vk.ini"
start_x
start_app
xdotool windowfocus --sync "$WID"

key F7
wait_pixel 30 260 "$VIOLET" || fail "F7 did not choose the ear training"
before=$(trace_lines)
key space
wait_for 15 check_offered || fail "the question played with Space did not end in Check being offered"
question=$(question_notes_since "$before")
echo "the question: $(echo $question)"
[ "$(echo "$question" | wc -l)" -ge 2 ] || fail "no question was heard: $(cat "$VELANTI_MIDI_TRACE" | tr '\n' ' ')"

# The answer with the staff cursor: it starts on the middle line (B4); each
# note a fourth or less from the last is typed by its letter, a wider leap
# is reached with Up or Down and written with Enter.
key Right
row=$(white_index 71)
for note in $question; do
  target=$(white_index "$note")
  leap=$((target - row))
  if [ "${leap#-}" -le 3 ]; then
    key "${LETTERS[$((target % 7))]}"
  else
    while [ "$row" -lt "$target" ]; do key Up; row=$((row + 1)); done
    while [ "$row" -gt "$target" ]; do key Down; row=$((row - 1)); done
    key Return
  fi
  row=$target
done
screenshot "$SHOTS/keyboard_only_answer.png"
key Escape
before=$(trace_lines)
key Return
# The Good jingle's vibraphone (program 11) answers a right answer.
wait_for 5 good_jingle_since "$before" ||
  fail "the answer written with the cursor was not checked right: $(tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | tr '\n' ' ')"
echo "the answer written from the keyboard was checked right"

# The help from F1, closed with Escape: it takes the keyboard as it opens,
# and gives it back as it closes.
key F1
help=$(find_window 'Velanti ヘルプ')
[ -n "$help" ] || fail "F1 opened no help"
wait_for 5 has_focus "$help" || fail "the help did not take the keyboard"
key Escape
wait_for 5 no_window 'Velanti ヘルプ' || fail "Escape did not close the help"
wait_for 5 has_focus "$WID" || fail "the main window did not get the keyboard back from the help"

# The menu from Shift+F10, an aid chosen from it: 正解を表示, its fourth item.
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
visible_windows >"$WORKDIR/windows.txt"
menu_shown() { [ -n "$(visible_windows | comm -13 "$WORKDIR/windows.txt" -)" ]; }
key shift+F10
wait_for 5 menu_shown || fail "Shift+F10 opened no menu"
key Down Down Down Down
import -window root "$SHOTS/keyboard_only_menu.png"
key Return
wait_for 5 eval '! menu_shown' || fail "Enter did not close the menu"

kill -TERM "$APP_PID"
[ "$(wait_app)" = 0 ] || fail "the program did not end cleanly at SIGTERM"
grep -q $'^ANSWER=1\r$' "$WORKDIR/vk.ini" || fail "the aid chosen from the keyboard was not kept: $(cat -A "$WORKDIR/vk.ini")"
echo "PASS: ear training chosen, a question answered, the help opened and closed and an aid chosen, all from the keyboard"
