# Shared steps of the end-to-end tests: a private X server, the built program
# started in a directory of its own, real pointer events, screenshots.
# Source it with the program's path in $1.
set -euo pipefail

VELANTI=$(readlink -f "$1")
WORKDIR=$(mktemp -d /tmp/velanti-e2e-XXXXXX)
SHOTS=${VELANTI_E2E_SHOTS:-$WORKDIR}
APP_PID=""
XVFB_PID=""
WID=""

# The toolbar as the program lays it out: after the leading separator, 18
# buttons of BUTTON_WIDTH pixels, one every BUTTON_PITCH pixels.
TOOLBAR_FIRST_X=11
BUTTON_PITCH=39
BUTTON_WIDTH=38
BUTTON_MIDDLE_Y=24
# Button positions, left to right.
BUTTON_NEW=0 BUTTON_ERASER=1 BUTTON_UNDO=2 BUTTON_WHOLE=3 BUTTON_HALF=4 BUTTON_QUARTER=5
BUTTON_PLAY=7 BUTTON_STOP=8 BUTTON_CHECK=9
BUTTON_KEYBOARD=11 BUTTON_RECORD=12 BUTTON_HEARING=13 BUTTON_GAME=14
BUTTON_HELP=16 BUTTON_EXIT=17
# The volume knob's column, and its top at volume 0: one pixel up is one step
# of volume.
KNOB_X=758
KNOB_TOP_MAX=426

# No session bus unless the test starts one of its own: without it, Qt's
# accessibility bridge would have D-Bus autolaunch a session daemon for each
# test's X server (dbus-x11), which blocks the program's start until the
# daemon answers, leaves daemons behind and makes the test depend on what the
# machine has installed.
[ -n "${VELANTI_A11Y_SESSION:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:

e2e_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -z "${VELANTI_E2E_KEEP:-}" ]; then rm -rf "$WORKDIR"; fi
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display it picks itself, so that test runs side by side
# never race for the same one. Without -noreset the server resets itself when
# its last client leaves, and a program started again at that moment finds no
# display and aborts.
start_x() {
  local numbers="$WORKDIR/xvfb.display"
  Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numbers" >"$WORKDIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numbers" ] && break; sleep 0.05; done
  [ -s "$numbers" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$numbers")"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb did not answer on $DISPLAY"
}

# Starts the program in $WORKDIR, with the options given, and waits for its
# window. Its exit code is kept in $WORKDIR/exit_code when it ends, so that
# wait_app works in a command substitution too. It gets SIGINT as a program
# started from a terminal does, not ignored as a script's background jobs do.
start_app() {
  rm -f "$WORKDIR/exit_code" "$WORKDIR/app.pid"
  (
    cd "$WORKDIR"
    env --default-signal=INT "$VELANTI" "$@" >"$WORKDIR/app.out" 2>"$WORKDIR/app.err" &
    echo $! >"$WORKDIR/app.pid"
    code=0
    wait $! || code=$?
    echo "$code" >"$WORKDIR/exit_code"
  ) &
  for _ in $(seq 50); do [ -s "$WORKDIR/app.pid" ] && break; sleep 0.05; done
  APP_PID=$(cat "$WORKDIR/app.pid")
  for _ in $(seq 100); do
    WID=$(xdotool search --name '^Velanti$' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || fail "the window did not appear"
  # Ready for input once the first paint shows the view: the status line of
  # the mode the program starts in.
  wait_pixel 30 260 208,240,0 10 || fail "the window was not painted within 10 s"
  sleep 0.3
}

# Waits until client pixel ($1, $2) shows the colour $3 ("r,g,b"), for at most
# $4 seconds (5 when not given); false if it never does.
wait_pixel() {
  local deadline=$(($(date +%s) + ${4:-5}))
  while [ "$(date +%s)" -le "$deadline" ]; do
    if import -window "$WID" "$WORKDIR/wait.png" 2>/dev/null &&
      [ "$(pixel "$WORKDIR/wait.png" "$1" "$2")" = "$3" ]; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Ends the program with the toolbar's Exit button; fails unless it ends with 0.
exit_through_toolbar() {
  click_button "$BUTTON_EXIT"
  local code
  code=$(wait_app)
  [ "$code" = 0 ] || fail "the program ended with exit code $code"
}

# Opens the version dialog from the right-click menu, its second item.
open_version_dialog() {
  right_click_at 300 150
  xdotool key Down Down Return
}

# Answers the dialog window $1, titled $2, with Return; fails if it stays open.
close_with_return() {
  xdotool windowfocus --sync "$1" key Return
  sleep 0.5
  [ -z "$(xdotool search --name "^$2\$" 2>/dev/null || true)" ] || fail "OK did not close the dialog $2"
}

# Waits for the program to end; prints its exit code.
wait_app() {
  for _ in $(seq 100); do [ -s "$WORKDIR/exit_code" ] && break; sleep 0.1; done
  [ -s "$WORKDIR/exit_code" ] || fail "the program did not end"
  APP_PID=""
  cat "$WORKDIR/exit_code"
}

# The window whose title is $1, waited for (up to 5 s); prints its id, or nothing.
find_window() {
  local id=""
  for _ in $(seq 50); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# The size of the main window's client area, as "WIDTHxHEIGHT".
client_size() {
  xwininfo -id "$WID" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# Pointer actions at client coordinates of the main window.
pointer_to() { xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.05; }
click_at() { pointer_to "$1" "$2"; xdotool click 1; sleep 0.2; }
press_at() { pointer_to "$1" "$2"; xdotool mousedown 1; sleep 0.2; }
release_at() { pointer_to "$1" "$2"; xdotool mouseup 1; sleep 0.2; }
# Drags the volume knob from volume $1 to volume $2 (grabbing it 4 pixels
# below its top).
drag_knob() {
  local from=$((KNOB_TOP_MAX - $1 + 4)) to=$((KNOB_TOP_MAX - $2 + 4))
  press_at "$KNOB_X" "$from"
  pointer_to "$KNOB_X" $(((from + to) / 2))
  pointer_to "$KNOB_X" "$to"
  release_at "$KNOB_X" "$to"
}
right_click_at() { pointer_to "$1" "$2"; xdotool click 3; sleep 0.3; }

# The left edge of toolbar button $1 (a position, e.g. $BUTTON_PLAY).
button_left() { echo $((TOOLBAR_FIRST_X + BUTTON_PITCH * $1)); }
# Clicks the middle of toolbar button $1.
click_button() { click_at $(($(button_left "$1") + BUTTON_WIDTH / 2)) "$BUTTON_MIDDLE_Y"; }

# How many pixels of colour $3 (e.g. '#00ff00') toolbar button $2 shows in
# the screenshot $1: a greyed button shows none of its picture's colours.
button_colour_count() {
  convert "$1" -crop "${BUTTON_WIDTH}x36+$(button_left "$2")+6" +repage -fill black +opaque "$3" \
    -fill white -opaque "$3" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# A screenshot of the main window (its client area) to the file $1.
screenshot() { import -window "$WID" "$1"; }

# The colour of pixel (x, y) of a screenshot as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# The brightness (0..255, the mean of r, g, b) of pixel (x, y) of a screenshot.
brightness() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel "$1" "$2" "$3")"
  echo $(((r + g + b) / 3))
}

expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel ($2, $3) of $(basename "$1") is $got, expected $4${5:+ ($5)}"
}
