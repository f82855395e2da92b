#!/usr/bin/env bash
# How soon a change of instrument reaches the synthesiser, whichever
# soundfont plays: twelve steps of the roller clicked 0.45 s apart in the
# real window under Xvfb, with a PulseAudio server of the bench's own, and
# for each step the time from its click to the synthesiser having taken its
# program change (VELANTI_MIDI_DELIVERY_TRACE). A change that reads its
# preset's samples on the main thread holds up the window for as long, and
# the clicks that come meanwhile wait behind it.
# Each soundfont plays as the program's only one: a copy of the program in a
# folder of its own with the soundfont beside it under the program's name.
# Usage: bench/program_change_bench.sh path/to/velanti [soundfont...]
#   (default: the build's own soundfont and every General MIDI soundfont
#   installed)
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"
shift

STEPS=12
STEP_MS=450
# The roller's upper half: one step up the instruments, wrapping round.
ROLLER_UP_X=760 ROLLER_UP_Y=252

soundfonts=("$@")
if [ ${#soundfonts[@]} -eq 0 ]; then
  own=$(dirname "$VELANTI")/velanti-gm.sf2
  [ -f "$own" ] && soundfonts+=("$own")
  for place in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 \
    /usr/share/sounds/sf3/default-GM.sf3; do
    [ -f "$place" ] && soundfonts+=("$(readlink -f "$place")")
  done
fi
[ ${#soundfonts[@]} -gt 0 ] || fail "no soundfont to measure with"

sleep_until_ms() {
  local left=$(($1 - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf %03d $((left % 1000)))"
  return 0
}

# Prints the milliseconds from each click to its program change, a line each.
measure() {
  local soundfont=$1 folder="$WORKDIR/run$2" built=$VELANTI
  mkdir -p "$folder"
  cp "$built" "$folder/velanti"
  ln -s "$soundfont" "$folder/velanti-gm.sf2"
  : >"$folder/clicks"
  VELANTI=$folder/velanti VELANTI_MIDI_DELIVERY_TRACE=$folder/deliveries start_app
  VELANTI=$built
  expect_program_connected 10 >/dev/null
  grep -q "soundfont" "$WORKDIR/app.err" && fail "$soundfont: $(cat "$WORKDIR/app.err")"
  pointer_to "$ROLLER_UP_X" "$ROLLER_UP_Y"
  local start k
  start=$(now_ms)
  for k in $(seq 0 $((STEPS - 1))); do
    sleep_until_ms $((start + k * STEP_MS))
    date +%s.%N >>"$folder/clicks"
    xdotool click 1
  done
  sleep 1.5
  kill "$APP_PID"
  for _ in $(seq 100); do [ -s "$WORKDIR/exit_code" ] && break; sleep 0.05; done
  APP_PID=""
  # The program changes after the first click, in order, against the clicks.
  awk -v first="$(head -1 "$folder/clicks")" '$1 >= first - 0.001 && $2 ~ /^00..c0$/ { print $1 }' \
    "$folder/deliveries" | head -$STEPS | paste - "$folder/clicks" |
    awk -v steps=$STEPS 'NF == 2 { printf "%.1f\n", ($1 - $2) * 1000; n++ }
      END { if (n != steps) { print "only " n " of " steps " program changes arrived" > "/dev/stderr"; exit 1 } }'
}

start_pulse
start_x
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "$STEPS roller steps $STEP_MS ms apart, click to program change at the synthesiser (ms):"
i=0
for soundfont in "${soundfonts[@]}"; do
  i=$((i + 1))
  times=$(measure "$soundfont" "$i") || fail "$soundfont: the changes could not be measured"
  printf '%-60s median %6s  worst %6s  all: %s\n' "$soundfont" \
    "$(sort -n <<<"$times" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')" \
    "$(sort -n <<<"$times" | tail -1)" "$(tr '\n' ' ' <<<"$times")"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
stop_pulse
