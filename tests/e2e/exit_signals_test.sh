#!/usr/bin/env bash
# A logout, Ctrl+C or a closed terminal ends the program as its Exit button
# does: the volume set with the knob in that run is in vk.ini, exit status 0.
# A second signal while it ends changes nothing.
source "$(dirname "$0")/lib.sh" "$1"

KNOB_X=758
KNOB_TOP_MAX=426  # the knob's top at volume 0; one pixel up is one step of volume

# Drags the knob from volume $1 to volume $2 (grabbing it 4 pixels below its top).
drag_knob() {
  local from=$((KNOB_TOP_MAX - $1 + 4)) to=$((KNOB_TOP_MAX - $2 + 4))
  press_at "$KNOB_X" "$from"
  pointer_to "$KNOB_X" $(((from + to) / 2))
  pointer_to "$KNOB_X" "$to"
  release_at "$KNOB_X" "$to"
}

expect_settings() {
  printf 'VOLUME=%d\r\nHISCORE=\r\n' "$1" | cmp -s - "$WORKDIR/vk.ini" ||
    fail "$2: vk.ini holds $(od -c "$WORKDIR/vk.ini" | head -2), expected VOLUME=$1"
}

start_x
volume=50  # no vk.ini yet
# signals sent, volume set before them
cases=(
  "TERM 80"
  "INT 65"
  "HUP 90"
  "TERM,TERM 40"
  "HUP,INT,TERM 70"
)
for c in "${cases[@]}"; do
  read -r signals target <<<"$c"
  start_app
  drag_knob "$volume" "$target"
  for s in ${signals//,/ }; do kill -s "$s" "$APP_PID"; done
  code=$(wait_app)
  [ "$code" = 0 ] || fail "SIG$signals: exit status $code: $(cat "$WORKDIR/app.err")"
  expect_settings "$target" "SIG$signals"
  [ ! -e "$WORKDIR/vk.ini.tmp" ] || fail "SIG$signals left the temporary file behind"
  volume=$target
done

# A logout while a dialog is open: the dialog's own loop takes the signal,
# and the program still ends through its exit path.
start_app
drag_knob "$volume" 55
open_version_dialog
[ -n "$(find_window Version)" ] || fail "the version dialog did not open"
kill -s TERM "$APP_PID"
code=$(wait_app)
[ "$code" = 0 ] || fail "SIGTERM with the version dialog open: exit status $code"
expect_settings 55 "SIGTERM with the version dialog open"
volume=55

# A save that fails shows its error; an exit request that comes meanwhile
# (from the toolbar's Exit, then signals) neither saves again nor shows a
# second error, and OK still ends the program with 0.
count_windows() { xdotool search --name "^$1\$" 2>/dev/null | wc -l; }
for first in toolbar; do
  # A folder under the settings file's name: no save can replace it.
  mv "$WORKDIR/vk.ini" "$WORKDIR/kept.ini"
  mkdir "$WORKDIR/vk.ini"
  start_app
  if [ "$first" = toolbar ]; then click_button "$BUTTON_EXIT"; else kill -s TERM "$APP_PID"; fi
  error=$(find_window Error)
  [ -n "$error" ] || fail "$first: a failed save showed no error"
  kill -s TERM "$APP_PID"
  kill -s INT "$APP_PID"
  # Whatever the signals would do, they do within this wait.
  for _ in $(seq 10); do [ "$(count_windows Error)" -le 1 ] || break; sleep 0.1; done
  [ "$(count_windows Error)" = 1 ] || fail "$first, then signals: $(count_windows Error) error messages"
  close_with_return "$error" Error
  code=$(wait_app)
  [ "$code" = 0 ] || fail "$first, then signals: exit status $code"
  rmdir "$WORKDIR/vk.ini" || fail "$first: the failed save put something in place of the folder"
  [ -z "$(ls "$WORKDIR" | grep '^vk\.ini.')" ] || fail "$first: the failed save left $(ls "$WORKDIR" | grep '^vk\.ini.')"
  mv "$WORKDIR/kept.ini" "$WORKDIR/vk.ini"
done

# An exit a signal asks for (a logout) with a save that fails never waits on
# the error box: the reason goes to standard error, nothing is put in place
# of the folder, and the program ends with 0 without anyone pressing OK.
mv "$WORKDIR/vk.ini" "$WORKDIR/kept.ini"
mkdir "$WORKDIR/vk.ini"
for signals in TERM HUP,INT; do
  start_app
  for s in ${signals//,/ }; do kill -s "$s" "$APP_PID"; done
  code=$(wait_app)
  [ "$code" = 0 ] || fail "SIG$signals, save failing: exit status $code"
  grep -qx 'velanti: vk.ini not saved: Error: File Open Error !!' "$WORKDIR/app.err" ||
    fail "SIG$signals, save failing: standard error says $(cat "$WORKDIR/app.err")"
  [ "$(grep -c 'not saved' "$WORKDIR/app.err")" = 1 ] || fail "SIG$signals: the failure was told more than once"
  [ -z "$(ls -A "$WORKDIR/vk.ini")" ] || fail "SIG$signals: the failed save put something in the folder"
  [ -z "$(ls "$WORKDIR" | grep '^vk\.ini.')" ] || fail "SIG$signals: the failed save left $(ls "$WORKDIR" | grep '^vk\.ini.')"
done
rmdir "$WORKDIR/vk.ini"
mv "$WORKDIR/kept.ini" "$WORKDIR/vk.ini"

# Started with SIGHUP ignored (nohup), the program leaves it ignored while it
# takes the others: closing the terminal was meant not to end it.
(cd "$WORKDIR" && exec nohup env --default-signal=INT "$VELANTI" -platform offscreen >/dev/null 2>&1) &
pid=$!
# Ended by the cleanup should a check below fail, instead of being waited for.
APP_PID=$pid
dispositions() { awk -v field="$2:" '$1 == field {print $2}' "/proc/$1/status" 2>/dev/null || true; }
has_signal() { [ -n "$1" ] && (((0x$1 >> ($2 - 1)) & 1)); }
deadline=$(($(date +%s) + 30))
while [ "$(date +%s)" -le "$deadline" ]; do has_signal "$(dispositions "$pid" SigCgt)" 15 && break; sleep 0.05; done
has_signal "$(dispositions "$pid" SigCgt)" 15 || fail "nohup: the program never took SIGTERM"
has_signal "$(dispositions "$pid" SigCgt)" 2 || fail "nohup: the program does not take SIGINT"
has_signal "$(dispositions "$pid" SigIgn)" 1 || fail "nohup: the program took over the SIGHUP that nohup ignores"
kill -s TERM "$pid"
code=0
wait "$pid" || code=$?
APP_PID=""
[ "$code" = 0 ] || fail "nohup: SIGTERM ended the program with status $code"
echo "PASS"
