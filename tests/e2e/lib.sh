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

e2e_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -z "${VELANTI_E2E_KEEP:-}" ] && rm -rf "$WORKDIR"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on the first free display.
start_x() {
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORKDIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb did not start on :$n"
  done
  fail "no free X display"
}

# Starts the program in $WORKDIR and waits for its window.
start_app() {
  (cd "$WORKDIR" && exec "$VELANTI" >"$WORKDIR/app.out" 2>"$WORKDIR/app.err") &
  APP_PID=$!
  for _ in $(seq 100); do
    WID=$(xdotool search --name '^Velanti$' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || fail "the window did not appear"
  sleep 0.5
}

# Waits for the program to end; prints its exit code.
wait_app() {
  local code=0
  for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
  wait "$APP_PID" || code=$?
  APP_PID=""
  echo "$code"
}

# Pointer actions at client coordinates of the main window.
pointer_to() { xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.05; }
click_at() { pointer_to "$1" "$2"; xdotool click 1; sleep 0.2; }
press_at() { pointer_to "$1" "$2"; xdotool mousedown 1; sleep 0.2; }
release_at() { pointer_to "$1" "$2"; xdotool mouseup 1; sleep 0.2; }

# A screenshot of the main window (its client area) to the file $1.
screenshot() { import -window "$WID" "$1"; }

# The colour of pixel (x, y) of a screenshot as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "pixel ($2, $3) of $(basename "$1") is $got, expected $4${5:+ ($5)}"
}
