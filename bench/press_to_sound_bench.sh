#!/usr/bin/env bash
# Press-to-sound of the built program, side by side with other builds of it
# and with VMPK (Debian's vmpk, when installed), under Xvfb and a PulseAudio
# server of the bench's own: each press is a real button event of the X
# server (XTEST) on a key of the window, timed from the moment the X server
# has it to the sound's onset at the server's monitor (bench/press_to_sound.py
# and bench/monitor_onsets). Everything (the X server, the sound server, the
# programs, the bench) runs on the CPUs $CPUS; "loaded" is every one of them
# but the first busy with a loop of ordinary priority. Each press comes after
# a silence: GAP_RUNNING seconds (the audio stream still running) and
# GAP_RESTING seconds (long enough for a stream to rest). The rounds
# interleave the programs.
# Usage: bench/press_to_sound_bench.sh path/to/velanti [LABEL=path/to/velanti]...
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
MONITOR=$(dirname "$VELANTI")/bench/monitor_onsets
[ -x "$MONITOR" ] || fail "no $MONITOR: build the benches first"
shift
ROUNDS=${ROUNDS:-2} PRESSES=${PRESSES:-15}
GAP_RUNNING=${GAP_RUNNING:-0.5} GAP_RESTING=${GAP_RESTING:-2.5}
CPUS=${CPUS:-0-4}
BUSY_PIDS=()

bench_cleanup() {
  stop_busy
  sound_cleanup
}
trap bench_cleanup EXIT

cpu_list() {
  local part from to
  for part in ${1//,/ }; do
    from=${part%-*} to=${part#*-}
    seq "$from" "$to"
  done
}
start_busy() {
  local cpu
  for cpu in $(cpu_list "$CPUS" | tail -n +2); do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    BUSY_PIDS+=($!)
  done
}
stop_busy() {
  local pid
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  BUSY_PIDS=()
}

# The programs, as "label command window-title".
labels=(velanti) commands=("$VELANTI") titles=(Velanti)
for extra in "$@"; do
  labels+=("${extra%%=*}") commands+=("$(readlink -f "${extra#*=}")") titles+=(Velanti)
done
if command -v vmpk >/dev/null; then
  labels+=(vmpk) commands+=(vmpk) titles+=("Virtual MIDI Piano Keyboard")
  export HOME="$WORKDIR/home" XDG_CONFIG_HOME="$WORKDIR/home/.config"
  mkdir -p "$XDG_CONFIG_HOME"
else
  echo "VMPK is not installed: the program alone is measured"
fi

# The screen position of a key in the middle of the window's keyboard: the
# program's C4; VMPK's keyboard fills the lower part of its window.
key_position() {
  local label=$1 wid=$2 left top width height
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  left=$X top=$Y width=$WIDTH height=$HEIGHT
  if [ "$label" = vmpk ]; then
    echo "$((left + width / 2 + 4)) $((top + height - 20))"
  else
    echo "$((left + $(white_key_x 14))) $((top + KEY_Y))"
  fi
}

# Starts program $1 of the list, times PRESSES presses in each of the four
# conditions, and appends "condition ms" lines to $WORKDIR/<label>.presses.
measure() {
  local i=$1 label=${labels[$1]} pid wid position condition gap
  (cd "$WORKDIR" && exec taskset -c "$CPUS" "${commands[$i]}" >/dev/null 2>"$WORKDIR/$label.err") &
  pid=$!
  wid=""
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name "^${titles[$i]}\$" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || fail "$label: no window"
  # Its audio output opened, and settled.
  sleep 3
  position=$(key_position "$label" "$wid")
  for condition in idle-running idle-resting loaded-running loaded-resting; do
    gap=$GAP_RUNNING
    [[ $condition == *resting ]] && gap=$GAP_RESTING
    [[ $condition == loaded* ]] && [ ${#BUSY_PIDS[@]} = 0 ] && { start_busy; sleep 1; }
    # shellcheck disable=SC2086
    taskset -c "$CPUS" /usr/bin/python3 "$here/press_to_sound.py" "$MONITOR" $position "$PRESSES" "$gap" |
      sed "s/^/$condition /" >>"$WORKDIR/$label.presses"
  done
  stop_busy
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# "median p95 worst (n, misses)" of the "condition ms" lines of $1 for $2.
histogram() {
  awk -v c="$2" '$1 == c && $2 == "miss" { miss++ } $1 == c && $2 != "miss" { print $2 } END { print "misses", miss + 0 > "/dev/stderr" }' "$1" 2>"$WORKDIR/misses" |
    sort -g | awk -v misses="$(awk '{ print $2 }' "$WORKDIR/misses")" '
      { v[NR] = $1 }
      END {
        if (NR == 0) { printf "nothing heard (%d misses)", misses; exit }
        p95 = v[int(0.95 * (NR - 1)) + 1]
        printf "%5.1f %5.1f %5.1f  (%.1f-%.1f, %d presses, %d unheard)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), p95, v[NR], v[1], v[NR], NR, misses
      }'
}

start_pulse
taskset -a -p -c "$CPUS" "$PULSE_PID" >/dev/null
start_x
taskset -a -p -c "$CPUS" "$XVFB_PID" >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs; the bench on CPUs $CPUS)"
for label in "${labels[@]}"; do : >"$WORKDIR/$label.presses"; done
for _ in $(seq "$ROUNDS"); do
  for i in "${!labels[@]}"; do measure "$i"; done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "press-to-sound (ms) from the X server's button event to the onset at the sound server's monitor;"
echo "$ROUNDS interleaved rounds of $PRESSES presses each; running: ${GAP_RUNNING} s of silence before each press,"
echo "resting: ${GAP_RESTING} s; loaded: every CPU of $CPUS but one busy"
printf '%-10s %-15s %s\n' "" "condition" "median  p95  worst  (range, presses, unheard)"
for label in "${labels[@]}"; do
  for condition in idle-running idle-resting loaded-running loaded-resting; do
    printf '%-10s %-15s %s\n' "$label" "$condition" "$(histogram "$WORKDIR/$label.presses" "$condition")"
  done
done
stop_pulse
