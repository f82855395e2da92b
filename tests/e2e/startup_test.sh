# The built program starts with its fixed client area and the toolbar of the
# start-up state (Keyboard and Whole pressed in), and the Exit button ends it
# with exit code 0 after writing vk.ini.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

# A point of button $1's face inside its border and outside its picture.
face_x() { echo $(($(button_left "$1") + 2)); }

start_x
start_app

size=$(client_size)
[ "$size" = "780x456" ] || fail "the client area is $size, expected 780x456"

shot="$SHOTS/startup.png"
screenshot "$shot"
[ "$(identify -format '%wx%h' "$shot")" = "780x456" ] || fail "the screenshot is not the client area"

# Every one of the 18 buttons stands where the toolbar lays it out: its left
# border is darker than the toolbar's face between the buttons.
gap=$(brightness "$shot" $(($(button_left 0) - 1)) "$BUTTON_MIDDLE_Y")
for position in $(seq 0 17); do
  border=$(brightness "$shot" "$(button_left "$position")" "$BUTTON_MIDDLE_Y")
  [ "$border" -lt $((gap - 20)) ] || fail "no button border at position $position ($border against $gap)"
done

# Pressed in: the checked buttons' faces are darker than those of their
# raised neighbours.
for pair in "$BUTTON_WHOLE $BUTTON_HALF" "$BUTTON_KEYBOARD $BUTTON_RECORD"; do
  read -r checked raised <<<"$pair"
  down=$(brightness "$shot" "$(face_x "$checked")" "$BUTTON_MIDDLE_Y")
  up=$(brightness "$shot" "$(face_x "$raised")" "$BUTTON_MIDDLE_Y")
  [ "$down" -le $((up - 10)) ] || fail "button $checked is not shown pressed in ($down against $up beside it)"
done
for position in $BUTTON_NEW $BUTTON_PLAY $BUTTON_GAME $BUTTON_EXIT; do
  up=$(brightness "$shot" "$(face_x "$position")" "$BUTTON_MIDDLE_Y")
  down=$(brightness "$shot" "$(face_x "$BUTTON_WHOLE")" "$BUTTON_MIDDLE_Y")
  [ "$up" -ge $((down + 10)) ] || fail "button $position is shown pressed in"
done

# The Exit button ends the program the way the exit command does.
[ ! -e "$WORKDIR/vk.ini" ] || fail "vk.ini exists before the exit"
exit_through_toolbar
[ -s "$WORKDIR/vk.ini" ] || fail "vk.ini was not written"
head -c 7 "$WORKDIR/vk.ini" | grep -q '^VOLUME=' || fail "vk.ini does not start with VOLUME="
