#!/usr/bin/env bash
# The staff practised with the aid 弾くまで待つ (WAIT=1): two bars written
# with the mouse (C4 and E4, the chord C4 E4 G4, D4, as half notes), Play,
# and the computer keys: nothing sounds by itself, the cursor stands at the
# first note and its key is lit as a hint after four seconds, a wrong key is
# marked and the cursor stays, the chord waits until all three keys are
# held, and the last note ends the practice with its result and its record.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
touch "$VELANTI_MIDI_TRACE"
HINT_GREEN=0,160,0 WRONG_RED=192,0,0
CURSOR_RED='#ff0000'
# The lower part of C4's key (white key 14) and of F4's (17), where marks go.
C4_MARK_X=310 F4_MARK_X=370 MARK_Y=414
# Heads of the half-note grid: one slot every 64 pixels from x 80; rows of
# C4, D4, E4 and G4.
slot_x() { echo $((80 + 64 * $1)); }
C4_Y=158 D4_Y=153 E4_Y=148 G4_Y=138

# The column (x) of the red cursor on the staff, or nothing.
cursor_x() {
  screenshot "$WORKDIR/cursor.png"
  convert "$WORKDIR/cursor.png" -crop 720x1+20+110 +repage txt:- |
    awk -F'[,: ]+' -v red="$CURSOR_RED" 'index($0, red) || /#FF0000/ { print $1 + 20; exit }'
}
wait_cursor_at() {
  for _ in $(seq 40); do [ "$(cursor_x)" = "$1" ] && return 0; sleep 0.05; done
  fail "the cursor is at $(cursor_x), not $1 ($2)"
}

printf 'VOLUME=50\r\nHISCORE=\r\nWAIT=1\r\n' >"$WORKDIR/vk.ini"
start_x
start_app
click_button "$BUTTON_HALF"
click_at "$(slot_x 0)" "$C4_Y"
click_at "$(slot_x 1)" "$E4_Y"
for y in "$C4_Y" "$E4_Y" "$G4_Y"; do click_at "$(slot_x 2)" "$y"; done
click_at "$(slot_x 3)" "$D4_Y"
pointer_to 400 300
screenshot "$SHOTS/staff_practice_written.png"

before=$(wc -l <"$VELANTI_MIDI_TRACE")
click_button "$BUTTON_PLAY"
xdotool windowfocus --sync "$WID"
wait_cursor_at "$(slot_x 0)" "the first note"
[ "$(tail -n +"$((before + 1))" "$VELANTI_MIDI_TRACE" | grep -cE '^[0-9a-f]{4}90$' || true)" = 0 ] ||
  fail "Play sounded notes by itself"
expect_pixel "$WORKDIR/cursor.png" "$C4_MARK_X" "$MARK_Y" 255,255,255 "no hint before four seconds"
wait_pixel "$C4_MARK_X" "$MARK_Y" "$HINT_GREEN" 6 || fail "C4's key was not lit as a hint"
screenshot "$SHOTS/staff_practice_hint.png"

xdotool key f
wait_pixel "$F4_MARK_X" "$MARK_Y" "$WRONG_RED" 3 || fail "the wrong key F4 was not marked"
screenshot "$SHOTS/staff_practice_wrong_key.png"
wait_cursor_at "$(slot_x 0)" "a wrong key"
xdotool key a
wait_cursor_at "$(slot_x 1)" "C4 played"
xdotool key d
wait_cursor_at "$(slot_x 2)" "E4 played"

# The chord: two of its keys held are not enough.
xdotool keydown a keydown d
sleep 0.5
wait_cursor_at "$(slot_x 2)" "two keys of the chord"
xdotool keydown g
wait_cursor_at "$(slot_x 3)" "the chord held"
xdotool keyup a keyup d keyup g

xdotool key s
dialog=$(find_window '練習の結果')
[ -n "$dialog" ] || fail "the last note did not end the practice with its result"
sleep 0.3
import -window "$dialog" "$SHOTS/staff_practice_result.png"
close_with_return "$dialog" '練習の結果'
[ -z "$(cursor_x)" ] || fail "the cursor stayed after the practice"

line=$(grep ' waited what=staff ' "$WORKDIR/vk_history.txt" || true)
echo "the record: $line"
echo "$line" | grep -qE ' notes=4 first=3 median=[0-9]+ slowest=[0-9]+ times=[0-9]+,[0-9]+,[0-9]+,[0-9]+ wrongs=1,0,0,0$' ||
  fail "the record does not hold the practice: $line"
exit_through_toolbar
echo "PASS: the staff practised at the learner's pace"
