#!/usr/bin/env bash
# The bass clef in the built program, kept in vk.ini: a click on the bottom
# line writes G2, Play sounds MIDI note 43, and in a game narrowed to G2 and
# A2 by the range aid the G2 key scores when G2 reaches the judge column. The
# game is recorded with its clef.
source "$(dirname "$0")/lib.sh" "$1"

export VELANTI_MIDI_TRACE="$WORKDIR/midi.trace"
printf 'VOLUME=60\r\nHISCORE=\r\nCLEF=1\r\nRANGE=4345\r\n' >"$WORKDIR/vk.ini"
G2_KEY_X=$((20 + 20 * 4 + 10)) WHITE_KEY_ROW_Y=420
STEP_MS=2000 FIRST_NOTE_TICK=4

now_ms() { echo $(($(date +%s%N) / 1000000)); }
sleep_until_ms() {
  local left=$(($1 - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf %03d $((left % 1000)))"
  return 0
}
# Note-ons of MIDI note $1 (hexadecimal) with a velocity, in the trace.
note_ons_of() { grep -E "^[0-9a-f]{2}$1"'90$' "$VELANTI_MIDI_TRACE" 2>/dev/null | grep -vc '^00' || true; }
# Dark pixels of the w x h block at (x, y) of a screenshot.
dark_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'r<0.25 && g<0.25 && b<0.25' \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

start_x
start_app

# The bottom line is G2's in the bass clef.
pointer_to 400 300
screenshot "$SHOTS/bass-empty.png"
click_at 80 148
pointer_to 400 300
screenshot "$SHOTS/bass-g2.png"
[ "$(dark_pixels "$SHOTS/bass-g2.png" 74 150 12 3)" -gt "$(dark_pixels "$SHOTS/bass-empty.png" 74 150 12 3)" ] ||
  fail "no note head on the bottom line"

before=$(note_ons_of 2b)
click_button "$BUTTON_PLAY"
for _ in $(seq 60); do [ "$(note_ons_of 2b)" -gt "$before" ] && break; sleep 0.1; done
[ "$(note_ons_of 2b)" -gt "$before" ] || fail "Play did not sound MIDI note 43"
# The whole note ends after 64 x 32 ms; then the game can start.
sleep 2.5

click_button "$BUTTON_GAME"
click_button "$BUTTON_PLAY"
PLAY_MS=$(now_ms)
# The stream walks between G2 and A2 only: the note at the judge column from
# tick 4 is one of them, and the other follows. G2's head covers rows 144..152,
# A2's 139..147: rows 150..152 tell them apart.
scored=""
for tick in $FIRST_NOTE_TICK $((FIRST_NOTE_TICK + 1)); do
  sleep_until_ms $((PLAY_MS + tick * STEP_MS + 400))
  screenshot "$SHOTS/bass-game-$tick.png"
  if [ "$(dark_pixels "$SHOTS/bass-game-$tick.png" 74 150 12 3)" -gt 4 ]; then
    click_at $G2_KEY_X $WHITE_KEY_ROW_Y
    scored=$tick
    break
  fi
done
[ -n "$scored" ] || fail "G2 did not reach the judge column at tick 4 or 5"
click_button "$BUTTON_STOP"
dialog=$(find_window 'ゲーム結果発表')
[ -n "$dialog" ] || fail "Stop did not end the game with its result"
close_with_return "$dialog" 'ゲーム結果発表'
exit_through_toolbar

grep -q $'^HISCORE=100\r$' "$WORKDIR/vk.ini" || fail "the G2 key did not score 100: $(cat -v "$WORKDIR/vk.ini")"
grep -q $'^CLEF=1\r$' "$WORKDIR/vk.ini" || fail "the clef was not kept"
grep -q ' game score=100 stage=1 clef=bass$' "$WORKDIR/vk_history.txt" || fail "the game's record lacks its clef"
echo "PASS bass clef"
