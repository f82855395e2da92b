#!/usr/bin/env bash
# Start-up, peak memory, idle cost and exit of the built program side by side
# with VMPK (Debian's vmpk on FluidSynth, a peer program, when installed) and
# the floor (a bare Qt window of the same size, bench/floor_window), under
# Xvfb and with a PulseAudio server of the bench's own, so that the programs
# open a real audio output. The rounds interleave the programs. Each run: the
# time from launch until the window shows its first paint (polled by
# screenshots: the status line's colour, or for VMPK a drawn keyboard), the
# resident peak, the CPU time and the context switches of the process (all
# its threads) and of the sound server over IDLE_S seconds of idle from 3 s
# after launch, and for the program the time from a click on Exit (the
# release's event sent) to the end of the process.
# Usage: bench/startup_bench.sh path/to/velanti [path/to/floor_window] [rounds]
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"

FLOOR=$(readlink -f "${2:-$(dirname "$VELANTI")/bench/floor_window}")
ROUNDS=${3:-7}
IDLE_S=${IDLE_S:-10}
STATUS_YELLOW_GREEN=208,240,0
IDLE_FROM_MS=3000
# A drawn piano keyboard has far more colours than an empty window.
VMPK_PAINTED_COLOURS=16
TICKS=$(getconf CLK_TCK)

# VMPK plays through FluidSynth, as the program does, and looks for no MIDI
# input; its settings live in the bench's own home.
prepare_vmpk() {
  export HOME="$WORKDIR/home" XDG_CONFIG_HOME="$WORKDIR/home/.config"
  mkdir -p "$XDG_CONFIG_HOME/vmpk.sourceforge.net"
  printf '[Connections]\nOutputDriver=FluidSynth\nInputDriver=\n' \
    >"$XDG_CONFIG_HOME/vmpk.sourceforge.net/VMPK-Virtual MIDI Piano Keyboard.conf"
}

# The CPU ticks (user + system) of process $1 and of all its threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The context switches of all the threads of process $1.
context_switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }

painted() {
  local who=$1
  import -window "$WID" "$WORKDIR/s.png" 2>/dev/null || return 1
  if [ "$who" = vmpk ]; then
    [ "$(convert "$WORKDIR/s.png" -format %k info:)" -gt "$VMPK_PAINTED_COLOURS" ]
  else
    [ "$(pixel "$WORKDIR/s.png" 30 260)" = "$STATUS_YELLOW_GREEN" ]
  fi
}

# Starts $2 (who $1, window title $3) and prints "first-paint-ms peak-KiB
# cpu-% switches-per-s server-cpu-% exit-ms"; exit-ms is "-" for a program
# without an Exit button.
measure() {
  local who=$1 program=$2 title=$3 t0 paint peak pid exit_ms="-" c0 s0 p0 c1 s1 p1 idle_ms
  t0=$(now_ms)
  (cd "$WORKDIR" && exec "$program" >/dev/null 2>"$WORKDIR/run.err") &
  pid=$!
  WID=""
  while :; do
    WID=$(xdotool search --name "^$title\$" 2>/dev/null | head -1 || true)
    if [ -n "$WID" ] && painted "$who"; then break; fi
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "$title: no first paint within 20 s"
  done
  paint=$(($(now_ms) - t0))
  while [ $(($(now_ms) - t0)) -lt $IDLE_FROM_MS ]; do sleep 0.01; done
  c0=$(cpu_ticks "$pid") s0=$(context_switches "$pid") p0=$(cpu_ticks "$PULSE_PID")
  idle_ms=$(now_ms)
  sleep "$IDLE_S"
  c1=$(cpu_ticks "$pid") s1=$(context_switches "$pid") p1=$(cpu_ticks "$PULSE_PID")
  idle_ms=$(($(now_ms) - idle_ms))
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if [ "$who" = velanti ]; then
    exit_ms=$(exit_time_ms "$pid")
  else
    kill "$pid"
  fi
  wait "$pid" 2>/dev/null || true
  awk -v paint="$paint" -v peak="$peak" -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v p="$((p1 - p0))" \
    -v ms="$idle_ms" -v hz="$TICKS" -v exit_ms="$exit_ms" \
    'BEGIN { printf "%d %d %.2f %.0f %.2f %s\n", paint, peak, 100 * c / hz / (ms / 1000), s / (ms / 1000), 100 * p / hz / (ms / 1000), exit_ms }'
}

# "median (min-max)" of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

programs=(velanti floor)
if command -v vmpk >/dev/null; then
  programs=(velanti vmpk floor)
  prepare_vmpk
else
  echo "VMPK is not installed: only the program and the floor are measured"
fi

start_pulse
start_x
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for who in "${programs[@]}"; do : >"$WORKDIR/$who.runs"; done
for _ in $(seq "$ROUNDS"); do
  measure velanti "$VELANTI" Velanti >>"$WORKDIR/velanti.runs"
  [ -e "$WORKDIR/vmpk.runs" ] && measure vmpk vmpk "Virtual MIDI Piano Keyboard" >>"$WORKDIR/vmpk.runs"
  measure floor "$FLOOR" Floor >>"$WORKDIR/floor.runs"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "$ROUNDS interleaved rounds, median (min-max); first paint includes the screenshot polling;"
echo "idle: ${IDLE_S} s from 3 s after launch, CPU in % of one core, the sound server's beside it"
printf '%-9s %-18s %-20s %-19s %-19s %-18s %s\n' "" "first paint (ms)" "peak resident (MiB)" "idle CPU (%)" \
  "switches/s" "server CPU (%)" "exit after Exit (ms)"
for who in "${programs[@]}"; do
  column() { awk -v c="$1" '{ print $c }' "$WORKDIR/$who.runs" | summary; }
  peak=$(awk '{printf "%.1f\n", $2 / 1024}' "$WORKDIR/$who.runs" | summary)
  exits="-"
  [ "$who" = velanti ] && exits=$(column 6)
  printf '%-9s %-18s %-20s %-19s %-19s %-18s %s\n' "$who" "$(column 1)" "$peak" "$(column 3)" "$(column 4)" \
    "$(column 5)" "$exits"
done
for who in "${programs[@]}"; do
  echo "$who runs (paint ms, peak KiB, CPU %, switches/s, server CPU %, exit ms): $(tr '\n' ';' <"$WORKDIR/$who.runs")"
done
stop_pulse
