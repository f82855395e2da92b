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
echo "PASS"
