#!/usr/bin/env bash
# A FIFO named vk.ini, with nothing at its other end, neither holds up the
# start nor the exit: the program starts as with no file (volume 50), and at
# exit says it could not write the file, leaves the FIFO as it was and ends.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

mkfifo "$WORKDIR/vk.ini"
start_x
# Fails unless the window appears and is painted within its time limits.
start_app

click_button "$BUTTON_EXIT"
box=$(find_window Error)
[ -n "$box" ] || fail "no error box at exit"
screenshot_box="$SHOTS/settings_fifo_box.png"
import -window "$box" "$screenshot_box"
close_with_return "$box" Error
code=$(wait_app)
[ "$code" = 0 ] || fail "the program ended with exit code $code"
[ -p "$WORKDIR/vk.ini" ] || fail "vk.ini is no longer a FIFO"
[ -z "$(find "$WORKDIR" -name 'vk.ini?*')" ] || fail "a temporary file was left: $(find "$WORKDIR" -name 'vk.ini?*')"
