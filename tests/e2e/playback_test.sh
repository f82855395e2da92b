#!/usr/bin/env bash
# Three notes written with the mouse play back from the toolbar's Play: the keys
# light in turn while their notes sound, and Play is greyed until the end.
source "$(dirname "$0")/lib.sh" "$1"

# The grey inner line of a pressed white key, in the white-key row.
key_x() { echo $((20 + 20 * $1)); }
KEY_Y=416
C4=14 E4=16 G4=18
GREY=128,128,128 WHITE=255,255,255

# How many pixels of Play's bright green triangle the toolbar shows.
play_green() { button_colour_count "$1" "$BUTTON_PLAY" '#00ff00'; }

# Waits until $1 ms after the start of playback.
at() {
  local wait=$((START_MS + $1 - $(date +%s%3N)))
  [ "$wait" -gt 0 ] && sleep "$((wait / 1000)).$(printf '%03d' $((wait % 1000)))"
  return 0
}

start_x
start_app

# Whole notes (the length at start) C4, E4 and G4 in the first three slots.
click_at 80 158
click_at 208 148
click_at 336 138
pointer_to 400 10   # off the staff, so no ghost note is left drawn
screenshot "$SHOTS/written.png"
expect_pixel "$SHOTS/written.png" "$(key_x $C4)" $KEY_Y $WHITE "keyboard at rest before Play"
[ "$(play_green "$SHOTS/written.png")" -gt 20 ] || fail "Play is not shown enabled before playback"

click_button "$BUTTON_PLAY"
START_MS=$(date +%s%3N)

at 1000; screenshot "$SHOTS/first.png"
at 3000; screenshot "$SHOTS/second.png"
at 5000; screenshot "$SHOTS/third.png"
at 7000; screenshot "$SHOTS/after.png"

expect_pixel "$SHOTS/first.png" "$(key_x $C4)" $KEY_Y $GREY "C4 sounds first"
expect_pixel "$SHOTS/first.png" "$(key_x $E4)" $KEY_Y $WHITE "E4 waits"
expect_pixel "$SHOTS/second.png" "$(key_x $C4)" $KEY_Y $WHITE "C4 released"
expect_pixel "$SHOTS/second.png" "$(key_x $E4)" $KEY_Y $GREY "E4 sounds second"
expect_pixel "$SHOTS/third.png" "$(key_x $E4)" $KEY_Y $WHITE "E4 released"
expect_pixel "$SHOTS/third.png" "$(key_x $G4)" $KEY_Y $GREY "G4 sounds third"
for shot in first second third; do
  [ "$(play_green "$SHOTS/$shot.png")" -eq 0 ] || fail "Play is not greyed while the melody plays ($shot)"
done
expect_pixel "$SHOTS/after.png" "$(key_x $G4)" $KEY_Y $WHITE "G4 released at the end"
[ "$(play_green "$SHOTS/after.png")" -gt 20 ] || fail "Play is not enabled again after the melody"

exit_through_toolbar
echo "PASS playback"
