#!/usr/bin/env bash
# Dropouts and press-to-onset of the program's synthesiser through a
# PulseAudio server of the bench's own, both on the CPUs $CPUS of the machine
# ("loaded": every one of them but the first busy with a loop of ordinary
# priority): the server's underruns counted over 30 s idle, 20 s playing and
# 20 s playing loaded; the buffering the server actually granted the
# stream; the note-on to onset time in the server's mix (from the
# synthesiser's send(), not from a key press: see press_to_sound_bench.sh),
# idle and loaded; the CPU time of the synthesiser's process and of the
# server, and the process's context switches, over the idle phase.
# Usage: bench/audio_load_bench.sh path/to/audio_load_probe [DRIVER PERIOD_SIZE PERIODS]...
#   each DRIVER PERIOD_SIZE PERIODS triple is one configuration; for
#   pulse-stream, the program's own PulseAudio stream, the request size and
#   the number of requests queued ("0 0": as the program opens it). By
#   default the program's stream, FluidSynth's ALSA driver through the
#   server's bridge (alsa 128 4) and FluidSynth's PulseAudio driver
#   (pulseaudio 512 2).
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"
shift
[ $# -gt 0 ] || set -- pulse-stream 0 0 alsa 128 4 pulseaudio 512 2
IDLE_S=${IDLE_S:-30} PLAY_S=${PLAY_S:-20} LOADED_S=${LOADED_S:-20}
CPUS=${CPUS:-0-3}
BUSY_PIDS=()

cpu_list() {
  local part
  for part in ${1//,/ }; do seq "${part%-*}" "${part#*-}"; done
}
BUSY_CPUS=$(cpu_list "$CPUS" | tail -n +2 | paste -sd,)
start_busy() {
  local cpu
  for cpu in ${BUSY_CPUS//,/ }; do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    BUSY_PIDS+=($!)
  done
}
stop_busy() {
  local pid
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  BUSY_PIDS=()
}

bench_cleanup() {
  stop_busy
  sound_cleanup
}
trap bench_cleanup EXIT

underruns() { grep -c "Implicit underrun" "$PULSE_DIR/server.log" || true; }
TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
context_switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }

# Runs one configuration; prints its figures.
run_configuration() {
  local driver=$1 period=$2 periods=$3 line phase="" from=0 log_start measured_from
  local -A counts=() gaps=()
  local gaps_before=0 probe_pid idle_from=() idle_cost=""
  log_start=$(wc -l <"$PULSE_DIR/server.log")
  echo "== $driver, $period frames x $periods periods"
  while read -r line; do
    case "$line" in
      "GAPS "*)
        [ -n "$phase" ] && gaps[$phase]=$((${line#GAPS } - gaps_before))
        gaps_before=${line#GAPS }
        ;;
      "PHASE "*)
        [ -n "$phase" ] && counts[$phase]=$(($(underruns) - from))
        if [ "$phase" = idle ]; then
          local ms=$(($(now_ms) - idle_from[0]))
          idle_cost=$(awk -v c="$(($(cpu_ticks "$probe_pid") - idle_from[1]))" -v p="$(($(cpu_ticks "$PULSE_PID") - idle_from[2]))" \
            -v s="$(($(context_switches "$probe_pid") - idle_from[3]))" -v ms="$ms" -v hz="$TICKS" \
            'BEGIN { printf "%.2f %% of a core, %.0f context switches/s; the server %.2f %%", 100 * c / hz / (ms / 1000), s / (ms / 1000), 100 * p / hz / (ms / 1000) }')
        fi
        [ "$phase" = loaded-onsets ] && stop_busy
        phase=${line#PHASE }
        from=$(underruns)
        if [ "$phase" = idle ]; then
          measured_from=$(wc -l <"$PULSE_DIR/server.log")
          probe_pid=$(pgrep -n -f "^$VELANTI $driver ")
          idle_from=("$(now_ms)" "$(cpu_ticks "$probe_pid")" "$(cpu_ticks "$PULSE_PID")" "$(context_switches "$probe_pid")")
        fi
        [ "$phase" = loaded ] && start_busy
        ;;
      *) echo "  $line" ;;
    esac
  done < <(taskset -c "$CPUS" "$VELANTI" "$driver" "$period" "$periods" "$IDLE_S" "$PLAY_S" "$LOADED_S")
  # What the server granted the stream: its target length and request size.
  # The ALSA plug-in may open its stream more than once while it settles:
  # the last stream made before the measures began is the one measured.
  awk -v from="$log_start" -v to="$measured_from" 'NR >= from && NR < to && /Requested tlength/ { asked = $0 }
    NR >= from && NR < to && /Final latency.*2\*/ { final = $0 }
    END { sub(/^.*protocol-native.c: /, "  server: ", asked); sub(/^.*protocol-native.c: /, "  server: ", final)
          print asked; print final }' "$PULSE_DIR/server.log"
  echo "  idle (the probe, whose monitor reader wakes every millisecond): $idle_cost"
  echo "  server underruns: ${counts[idle]:-?} in ${IDLE_S} s idle, ${counts[playing]:-?} in ${PLAY_S} s playing," \
    "${counts[loaded]:-?} in ${LOADED_S} s playing with CPUs $BUSY_CPUS busy (on CPUs $CPUS)," \
    "${counts[loaded-onsets]:-?} while the onsets were measured with it busy"
  echo "  gaps heard in a continuous organ: ${gaps[playing]:-?} in ${PLAY_S} s playing," \
    "${gaps[loaded]:-?} in ${LOADED_S} s with CPUs $BUSY_CPUS busy"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs; the bench on CPUs $CPUS)"
PULSE_LOG_LEVEL=debug
prepare_pulse
run_pulse
# The server on the same CPUs as the synthesiser.
taskset -a -p -c "$CPUS" "$PULSE_PID" >/dev/null
while [ $# -ge 3 ]; do
  run_configuration "$1" "$2" "$3"
  shift 3
done
stop_pulse
