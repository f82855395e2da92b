#!/usr/bin/env bash
# What the window tells the window manager: its class is the application id
# the desktop entry names, and neither it nor the version dialog, which
# close only through the program, offers the window manager's close.
source "$(dirname "$0")/lib.sh" "$1"
ID=org.velanti.Velanti
MWM_FUNC_ALL=0x01 MWM_FUNC_CLOSE=0x20

# Fails if window $1 (called $2) lets the window manager close it: the
# functions of its _MOTIF_WM_HINTS (flags, functions, decorations, ...).
expect_no_close() {
  local hints flags functions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
  IFS=', ' read -r flags functions _ <<<"${hints#*= }"
  [ $((flags & 1)) = 1 ] || fail "$2 leaves its functions to the window manager: $hints"
  [ $((functions & (MWM_FUNC_ALL | MWM_FUNC_CLOSE))) = 0 ] || fail "$2 offers a close button: $hints"
}

start_x
start_app
class=$(xprop -id "$WID" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"velanti\", \"$ID\"" ] || fail "the window's class is $class"
grep -q -x "StartupWMClass=$ID" "$(dirname "$0")/../../resources/desktop/$ID.desktop" ||
  fail "the desktop entry does not name the window's class"
expect_no_close "$WID" "the main window"
# Its icon comes at every size the desktop's icons are drawn at.
sizes=$(xprop -len 1000000 -id "$WID" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d 'Icon() ' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ] || fail "the window's icon comes at $sizes"

# The version dialog: the last item of the right-click menu.
right_click_at 300 150
xdotool key Down Down Return  # the menu's second item: the version dialog
version=$(find_window Version)
[ -n "$version" ] || fail "the version dialog did not open"
expect_no_close "$version" "the version dialog"
close_with_return "$version" Version
exit_through_toolbar
echo "PASS"
