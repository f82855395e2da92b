#!/usr/bin/env bash
# Start-up, peak memory, idle cost and exit of the built program side by side
# with VMPK (Debian's vmpk, a peer program, when installed) and
# the floor (a bare Qt window of the same size, bench/floor_window), under
# Xvfb and with a PulseAudio server of the bench's own, so that the programs
# open a real audio output. The rounds interleave the programs. Each run: the
# time from launch until the X server first sees drawing in the window (its
# damage events, bench/first_paint.py), the time until a screenshot shows it
# painted (the status line's colour, or for VMPK a drawn keyboard; the
# screenshots' own cost is in it), the
# resident peak, the CPU time and the context switches of the process (all
# its threads) and of the sound server over IDLE_S seconds of idle from 3 s
# after launch, and for the program the time from a click on Exit (the
# moment the X server is sent the release, bench/x_click.py) to the end of
# the process. Other builds of the program are measured beside it when
# OTHER_BUILDS names them ("label=path/to/velanti ...").
# Usage: bench/startup_bench.sh path/to/velanti [path/to/floor_window] [rounds]
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"

FLOOR=$(readlink -f "${2:-$(dirname "$VELANTI")/bench/floor_window}")
ROUNDS=${3:-7}
IDLE_S=${IDLE_S:-10}
# The X server, the sound server and the programs share these CPUs alone.
CPUS=${CPUS:-0-3}
STATUS_YELLOW_GREEN=208,240,0
IDLE_FROM_MS=3000
# A drawn piano keyboard has far more colours than an empty window.
VMPK_PAINTED_COLOURS=16
TICKS=$(getconf CLK_TCK)

# VMPK as a user finds it first: its own settings (its built-in synthesiser,
# Sonivox EAS, on the sound server), kept in the bench's own home. (Set to
# FluidSynth, in VMPK.conf's [Connections] OutputDriver=FluidSynth, it loads
# the whole soundfont before its first paint: 730 ms and 257 MiB here.)
prepare_vmpk() {
  export HOME="$WORKDIR/home" XDG_CONFIG_HOME="$WORKDIR/home/.config"
  mkdir -p "$XDG_CONFIG_HOME"
}

# The CPU ticks (user + system) of process $1 and of all its threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The context switches of all the threads of process $1.
context_switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }

# The milliseconds from the click on Exit to the end of the process $1
# (the window $WID). The clock starts with the release sent to the X server.
exit_after_click_ms() {
  local clicked X=0 Y=0
  eval "$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null | grep -E '^[XY]=')"
  clicked=$(/usr/bin/python3 "$(dirname "$0")/x_click.py" $((X + $(button_left "$BUTTON_EXIT") + BUTTON_WIDTH / 2)) \
    $((Y + BUTTON_MIDDLE_Y)))
  while ! process_ended "$1"; do
    [ $(($(now_ms) - clicked)) -gt 10000 ] && fail "the program did not end within 10 s of Exit"
  done
  echo $(($(now_ms) - clicked))
}

painted() {
  local who=$1
  import -window "$WID" "$WORKDIR/s.png" 2>/dev/null || return 1
  if [ "$who" = vmpk ]; then
    [ "$(convert "$WORKDIR/s.png" -format %k info:)" -gt "$VMPK_PAINTED_COLOURS" ]
  else
    [ "$(pixel "$WORKDIR/s.png" 30 260)" = "$STATUS_YELLOW_GREEN" ]
  fi
}

# Starts $2 (who $1, window title $3) and prints "screenshot-paint-ms peak-KiB
# cpu-% switches-per-s server-cpu-% exit-ms first-drawing-ms"; exit-ms is "-"
# for a program without an Exit button.
measure() {
  local who=$1 program=$2 title=$3 t0 paint peak pid exit_ms="-" c0 s0 p0 c1 s1 p1 idle_ms ready drawn
  coproc DAMAGE { "$(dirname "$0")/first_paint.py" "$title" 2>&1; }
  # Bash forgets a coprocess's descriptors once it ends: a copy is kept.
  local damage_fd damage_pid=$DAMAGE_PID
  exec {damage_fd}<&"${DAMAGE[0]}"
  read -r ready <&"$damage_fd"
  [ "$ready" = ready ] || fail "first_paint.py: $ready"
  t0=$(now_ms)
  (cd "$WORKDIR" && exec taskset -c "$CPUS" "$program" >/dev/null 2>"$WORKDIR/run.err") &
  pid=$!
  WID=""
  while :; do
    WID=$(xdotool search --name "^$title\$" 2>/dev/null | head -1 || true)
    if [ -n "$WID" ] && painted "$who"; then break; fi
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "$title: no first paint within 20 s"
  done
  paint=$(($(now_ms) - t0))
  read -r drawn <&"$damage_fd" || fail "$title: no damage event seen"
  exec {damage_fd}<&-
  wait "$damage_pid" 2>/dev/null || true
  while [ $(($(now_ms) - t0)) -lt $IDLE_FROM_MS ]; do sleep 0.01; done
  c0=$(cpu_ticks "$pid") s0=$(context_switches "$pid") p0=$(cpu_ticks "$PULSE_PID")
  idle_ms=$(now_ms)
  sleep "$IDLE_S"
  c1=$(cpu_ticks "$pid") s1=$(context_switches "$pid") p1=$(cpu_ticks "$PULSE_PID")
  idle_ms=$(($(now_ms) - idle_ms))
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if [ "$who" != vmpk ] && [ "$who" != floor ]; then
    exit_ms=$(exit_after_click_ms "$pid")
  else
    kill "$pid"
  fi
  wait "$pid" 2>/dev/null || true
  awk -v paint="$paint" -v peak="$peak" -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v p="$((p1 - p0))" \
    -v ms="$idle_ms" -v hz="$TICKS" -v exit_ms="$exit_ms" \
    -v drawn="$((drawn - t0))" \
    'BEGIN { printf "%d %d %.2f %.0f %.2f %s %d %.2f\n", paint, peak, 100 * c / hz / (ms / 1000), s / (ms / 1000), 100 * p / hz / (ms / 1000), exit_ms, drawn, 100 * (c + p) / hz / (ms / 1000) }'
}

# "median (min-max)" of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

declare -A paths=([velanti]="$VELANTI" [vmpk]=vmpk [floor]="$FLOOR")
declare -A titles=([velanti]=Velanti [vmpk]="Virtual MIDI Piano Keyboard" [floor]=Floor)
builds=(velanti)
for other in ${OTHER_BUILDS:-}; do
  builds+=("${other%%=*}")
  paths[${other%%=*}]=$(readlink -f "${other#*=}")
  titles[${other%%=*}]=Velanti
done
programs=("${builds[@]}" floor)
if command -v vmpk >/dev/null; then
  programs=("${builds[@]}" vmpk floor)
  prepare_vmpk
else
  echo "VMPK is not installed: only the program and the floor are measured"
fi

start_pulse
taskset -a -p -c "$CPUS" "$PULSE_PID" >/dev/null
start_x
taskset -a -p -c "$CPUS" "$XVFB_PID" >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs; the programs and servers on CPUs $CPUS)"
for who in "${programs[@]}"; do : >"$WORKDIR/$who.runs"; done
for _ in $(seq "$ROUNDS"); do
  for who in "${programs[@]}"; do
    measure "$who" "${paths[$who]}" "${titles[$who]}" >>"$WORKDIR/$who.runs"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "$ROUNDS interleaved rounds, median (min-max); first paint: the server's first damage event in the"
echo "window, and (shot) the first screenshot showing it painted, which includes the screenshots' cost;"
echo "idle: ${IDLE_S} s from 3 s after launch, CPU in % of one core, the sound server's beside it"
printf '%-9s %-18s %-18s %-20s %-19s %-19s %-19s %-19s %s\n' "" "first paint (ms)" "(shot, ms)" "peak resident (MiB)" \
  "idle CPU (%)" "switches/s" "server CPU (%)" "both (%)" "exit after Exit (ms)"
for who in "${programs[@]}"; do
  column() { awk -v c="$1" '{ print $c }' "$WORKDIR/$who.runs" | summary; }
  peak=$(awk '{printf "%.1f\n", $2 / 1024}' "$WORKDIR/$who.runs" | summary)
  exits="-"
  [ "$who" != vmpk ] && [ "$who" != floor ] && exits=$(column 6)
  printf '%-9s %-18s %-18s %-20s %-19s %-19s %-19s %-19s %s\n' "$who" "$(column 7)" "$(column 1)" "$peak" "$(column 3)" \
    "$(column 4)" "$(column 5)" "$(column 8)" "$exits"
done
for who in "${programs[@]}"; do
  echo "$who runs (shot ms, peak KiB, CPU %, switches/s, server CPU %, exit ms, paint ms, program+server CPU %): $(tr '\n' ';' <"$WORKDIR/$who.runs")"
done
stop_pulse
