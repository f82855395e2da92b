# Notes written by clicking on the staff appear where they belong, and the
# toolbar's Undo button takes the last one away again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# The Undo button: third picture button after the toolbar's leading separator.
UNDO_X=108
UNDO_Y=24
# A point of the window where the pointer neither shows a ghost note nor presses anything.
REST_X=400
REST_Y=300

# How many pixels of the w x h block at (x, y) of a screenshot are dark ink.
dark_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'r<0.25 && g<0.25 && b<0.25' \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The 12 x 9 head box around a note head at (x, y) gains ink.
expect_head() {
  local before after
  before=$(dark_pixels "$1" $(($3 - 6)) $(($4 - 4)) 12 9)
  after=$(dark_pixels "$2" $(($3 - 6)) $(($4 - 4)) 12 9)
  [ "$after" -ge $((before + 10)) ] || fail "no note head at ($3, $4) in $(basename "$2"): $before -> $after dark pixels"
}

expect_no_head() {
  local before after
  before=$(dark_pixels "$1" $(($3 - 6)) $(($4 - 4)) 12 9)
  after=$(dark_pixels "$2" $(($3 - 6)) $(($4 - 4)) 12 9)
  [ "$after" -eq "$before" ] || fail "ink at the head ($3, $4) in $(basename "$2"): $before -> $after dark pixels"
}

start_x
start_app
pointer_to $REST_X $REST_Y
screenshot "$SHOTS/staff-empty.png"
# The empty staff: white between the lines, the bottom line black.
expect_pixel "$SHOTS/staff-empty.png" 330 153 "255,255,255" "staff ground"
expect_pixel "$SHOTS/staff-empty.png" 330 148 "0,0,0" "bottom staff line"
expect_pixel "$SHOTS/staff-empty.png" 25 240 "208,240,0" "Keyboard mode's status line"

# Keyboard mode with whole notes: E4 at time 128, C5 at time 0, C4 at time 192.
click_at 300 149
click_at 90 122
click_at 470 158
pointer_to $REST_X $REST_Y
screenshot "$SHOTS/staff-three-notes.png"
expect_head "$SHOTS/staff-empty.png" "$SHOTS/staff-three-notes.png" 336 148
expect_head "$SHOTS/staff-empty.png" "$SHOTS/staff-three-notes.png" 80 123
expect_head "$SHOTS/staff-empty.png" "$SHOTS/staff-three-notes.png" 464 158
# C4's ledger line covers x 454..473 on row 158, and no further.
expect_pixel "$SHOTS/staff-three-notes.png" 454 158 "0,0,0" "ledger line, left end"
expect_pixel "$SHOTS/staff-three-notes.png" 473 158 "0,0,0" "ledger line, right end"
expect_pixel "$SHOTS/staff-three-notes.png" 453 158 "255,255,255" "left of the ledger line"
expect_pixel "$SHOTS/staff-three-notes.png" 474 158 "255,255,255" "right of the ledger line"
# No head where nothing was written.
expect_no_head "$SHOTS/staff-empty.png" "$SHOTS/staff-three-notes.png" 208 148

click_at $UNDO_X $UNDO_Y
pointer_to $REST_X $REST_Y
screenshot "$SHOTS/staff-after-undo.png"
expect_no_head "$SHOTS/staff-empty.png" "$SHOTS/staff-after-undo.png" 464 158
expect_pixel "$SHOTS/staff-after-undo.png" 454 158 "255,255,255" "the ledger line went with its note"
expect_head "$SHOTS/staff-empty.png" "$SHOTS/staff-after-undo.png" 336 148
expect_head "$SHOTS/staff-empty.png" "$SHOTS/staff-after-undo.png" 80 123

echo "PASS: staff"
