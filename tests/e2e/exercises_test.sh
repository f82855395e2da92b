#!/usr/bin/env bash
# The two exercises in the built program: a hearing question answered with the
# mouse, and a game stopped into its result dialog; the high score read from
# vk.ini is kept and written back at exit.
source "$(dirname "$0")/lib.sh" "$1"

printf 'VOLUME=60\r\nHISCORE=1230\r\n' >"$WORKDIR/vk.ini"

enabled() { [ "$(button_colour_count "$1" "$2" "$3")" -gt 5 ]; }
greyed() { [ "$(button_colour_count "$1" "$2" "$3")" -eq 0 ]; }
PLAY_GREEN='#00ff00' STOP_BLACK='#000000' CHECK_RED='#800000'
VIOLET=144,32,255 GREEN=48,255,0

start_x
start_app

# Hearing: one question plays (five half notes, 5.1 s), then Check is offered.
click_button "$BUTTON_HEARING"
wait_pixel 30 260 $VIOLET || fail "the Hearing button did not switch the mode"
click_button "$BUTTON_PLAY"
screenshot "$SHOTS/hearing_playing.png"
expect_pixel "$SHOTS/hearing_playing.png" 30 260 $VIOLET "Hearing's status colour"
greyed "$SHOTS/hearing_playing.png" "$BUTTON_PLAY" "$PLAY_GREEN" || fail "Play not greyed during the question"
greyed "$SHOTS/hearing_playing.png" "$BUTTON_CHECK" "$CHECK_RED" || fail "Check offered before the question ended"
sleep 5.6

# The answer: five half notes on C4, written with the mouse on the guide lines.
for x in 80 144 208 272 336; do click_at "$x" 158; done
pointer_to 400 10
screenshot "$SHOTS/hearing_answer.png"
enabled "$SHOTS/hearing_answer.png" "$BUTTON_CHECK" "$CHECK_RED" || fail "Check not offered after the question"
[ "$(brightness "$SHOTS/hearing_answer.png" 208 158)" -lt 100 ] || fail "the answer's third note is not on the staff"

click_button "$BUTTON_CHECK"
screenshot "$SHOTS/hearing_checked.png"
greyed "$SHOTS/hearing_checked.png" "$BUTTON_CHECK" "$CHECK_RED" || fail "Check still offered after the answer"

# After the jingle (2.6 s at most) the next question starts on an empty
# staff; a loaded machine may take a little longer.
for _ in $(seq 80); do
  screenshot "$SHOTS/hearing_next.png"
  [ "$(brightness "$SHOTS/hearing_next.png" 208 158)" -gt 200 ] && break
  sleep 0.1
done
[ "$(brightness "$SHOTS/hearing_next.png" 208 158)" -gt 200 ] || fail "the staff was not cleared for question 2"
enabled "$SHOTS/hearing_next.png" "$BUTTON_STOP" "$STOP_BLACK" || fail "Stop not offered during question 2"
click_button "$BUTTON_STOP"
[ -z "$(xdotool search --name '^ヒアリング結果発表$' 2>/dev/null || true)" ] || fail "Stop mid-set opened the result dialog"

# Game: Play, then Stop shows the result dialog with the kept high score.
click_button "$BUTTON_GAME"
wait_pixel 30 260 $GREEN || fail "the Game button did not switch the mode"
click_button "$BUTTON_PLAY"
sleep 0.5
screenshot "$SHOTS/game_playing.png"
expect_pixel "$SHOTS/game_playing.png" 30 260 $GREEN "Game's status colour"
click_button "$BUTTON_STOP"
DIALOG=$(find_window 'ゲーム結果発表')
[ -n "$DIALOG" ] || fail "Stop did not open the game's result dialog"
import -window "$DIALOG" "$SHOTS/game_dialog.png"
xdotool key --window "$DIALOG" Escape
sleep 0.3
[ -n "$(xdotool search --name '^ゲーム結果発表$' 2>/dev/null || true)" ] || fail "Escape closed the result dialog"
close_with_return "$DIALOG" 'ゲーム結果発表'

exit_through_toolbar
printf 'VOLUME=60\r\nHISCORE=1230\r\n' | cmp -s - "$WORKDIR/vk.ini" || fail "vk.ini does not hold the volume and high score: $(od -c "$WORKDIR/vk.ini")"
echo "PASS exercises"
