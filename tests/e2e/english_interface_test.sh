#!/bin/bash
# The interface in English on an English desktop: the dialogs' and the
# windows' titles are English from the start; chosen from the menu on a
# Japanese desktop, English applies at once, is kept in vk.ini for the next
# run, and choosing 自動 again leaves vk.ini as it was.
# Usage: english_interface_test.sh PATH_TO_VELANTI
source "$(dirname "$0")/lib.sh"

# From the top of the menu in free play, where only these items are enabled:
# ヘルプ, バージョン情報, 音名, 譜表, 音域..., 弾くまで待つ, 言語, モード,
# ローラーと音量, 開く..., 保存..., 名前を付けて保存..., 成績の記録..., MIDI機器を接続し直す.
choose_from_menu() {
  right_click_at 400 300
  for key in "$@"; do xdotool key "$key"; sleep 0.1; done
  xdotool key Return
}
DOWN_TO_RANGE="Down Down Down Down Down"
DOWN_TO_LANGUAGE="Down Down Down Down Down Down Down"
DOWN_TO_OPEN="Down Down Down Down Down Down Down Down Down Down"
DOWN_TO_PROGRESS="Down Down Down Down Down Down Down Down Down Down Down Down Down"

# The window titled $1 appears (a screenshot of the screen is kept as $3 in
# the shots' folder when given), and the key $2 (Escape when not given)
# closes it again.
expect_window() {
  local id
  id=$(find_window "$1")
  [ -n "$id" ] || fail "no window titled '$1'"
  if [ -n "${3:-}" ]; then sleep 0.3; import -window root "$SHOTS/$3"; fi
  xdotool windowfocus --sync "$id" key "${2:-Escape}"
  for _ in $(seq 30); do [ -z "$(xdotool search --name "^$1\$" 2>/dev/null || true)" ] && return 0; sleep 0.1; done
  fail "${2:-Escape} did not close '$1'"
}

start_x
unset LANGUAGE LC_ALL LC_MESSAGES

# An English desktop.
export LANG=en_US.UTF-8
start_app
right_click_at 400 300
sleep 0.3
import -window root "$SHOTS/english-menu.png"
xdotool key Escape
sleep 0.3
open_version_dialog
expect_window Version Return english-version.png
choose_from_menu $DOWN_TO_PROGRESS
expect_window Progress Escape english-progress.png
choose_from_menu $DOWN_TO_RANGE
expect_window Range Escape english-range.png
choose_from_menu $DOWN_TO_OPEN
expect_window Open Escape english-open.png
exit_through_toolbar
[ "$(cat "$WORKDIR/vk.ini")" = "$(printf 'VOLUME=50\r\nHISCORE=\r')" ] || fail "vk.ini is not the default one: $(od -c "$WORKDIR/vk.ini")"

# A Japanese desktop: English chosen from the menu applies at once.
export LANG=C.UTF-8
rm -f "$WORKDIR/vk.ini"
start_app
choose_from_menu $DOWN_TO_PROGRESS
expect_window 成績の記録
choose_from_menu $DOWN_TO_LANGUAGE Right Down Down
sleep 0.3
choose_from_menu $DOWN_TO_PROGRESS
expect_window Progress
exit_through_toolbar
tail -c 13 "$WORKDIR/vk.ini" | od -c | grep -q 'L   A   N   G   U   A   G   E   =   e   n  \\r  \\n' ||
  fail "vk.ini does not end with LANGUAGE=en: $(od -c "$WORKDIR/vk.ini")"

# Kept for the next run; 自動 gives the desktop's language back at once and
# the file its default bytes.
start_app
choose_from_menu $DOWN_TO_PROGRESS
expect_window Progress
choose_from_menu $DOWN_TO_LANGUAGE Right
sleep 0.3
choose_from_menu $DOWN_TO_PROGRESS
expect_window 成績の記録
exit_through_toolbar
[ "$(od -c "$WORKDIR/vk.ini")" = "$(printf 'VOLUME=50\r\nHISCORE=\r\n' | od -c)" ] ||
  fail "vk.ini is not as it was: $(od -c "$WORKDIR/vk.ini")"
echo "PASS"
