# A real mouse press held on C4 shows the key pressed; the release shows it
# released again. Run as: bash keyboard_test.sh path/to/velanti
source "$(dirname "$0")/lib.sh" "$1"

# C4 is the 15th white key: client x 300..319, keyboard rows from y 316.
C4_X=308
C4_Y=420
# Just inside C4's left separator, in the white-key row: the pressed look's
# grey inner line.
INNER_LINE_X=300
INNER_LINE_Y=416
# Row 128 of the keyboard: black under a released key, white under a pressed one.
LOWER_END_X=310
LOWER_END_Y=444

start_x
start_app

screenshot "$SHOTS/keyboard-before.png"
expect_pixel "$SHOTS/keyboard-before.png" $INNER_LINE_X $INNER_LINE_Y "255,255,255" "C4 at rest"
expect_pixel "$SHOTS/keyboard-before.png" $LOWER_END_X $LOWER_END_Y "0,0,0" "C4 at rest"

press_at $C4_X $C4_Y
sleep 0.3
screenshot "$SHOTS/keyboard-pressed.png"
expect_pixel "$SHOTS/keyboard-pressed.png" $INNER_LINE_X $INNER_LINE_Y "128,128,128" "C4 pressed"
expect_pixel "$SHOTS/keyboard-pressed.png" $LOWER_END_X $LOWER_END_Y "255,255,255" "C4 pressed"
# The neighbours stay at rest.
expect_pixel "$SHOTS/keyboard-pressed.png" 320 $INNER_LINE_Y "255,255,255" "D4 at rest"
expect_pixel "$SHOTS/keyboard-pressed.png" 290 $LOWER_END_Y "0,0,0" "B3 at rest"

release_at $C4_X $C4_Y
sleep 0.3
screenshot "$SHOTS/keyboard-released.png"
expect_pixel "$SHOTS/keyboard-released.png" $INNER_LINE_X $INNER_LINE_Y "255,255,255" "C4 released"
expect_pixel "$SHOTS/keyboard-released.png" $LOWER_END_X $LOWER_END_Y "0,0,0" "C4 released"

echo "PASS: keyboard"
