#!/usr/bin/env bash
# Exit and SIGTERM end the program within a second, with the volume set in
# that run in vk.ini, whatever the sound servers do meanwhile: a PulseAudio
# server stopped (SIGSTOP) under the sound, a JACK server stopped under the
# MIDI input and the sound, and the two servers killed together while the
# input is on JACK and the sound on PulseAudio.
# Run as: bash stalled_servers_exit_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

stalled_cleanup() {
  # A stopped server would never take the signal that ends it.
  for pid in "$PULSE_PID" "$JACK_PID"; do [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null || true; done
  [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null || true
  jack_cleanup
}
trap stalled_cleanup EXIT

# The program's own goal is 100 ms in every case (measured 2 to 74 ms, but
# once 1140 ms for the SIGTERM with PulseAudio stopped long, in a full run);
# the limit stays the one this test always had.
END_LIMIT_MS=1000

# Ends the program with $1 (exit: the toolbar's button; TERM: the signal) and
# prints the milliseconds until the process has ended.
end_program_ms() {
  if [ "$1" = exit ]; then
    exit_time_ms "$APP_PID"
    return
  fi
  local sent
  kill -s TERM "$APP_PID"
  sent=$(now_ms)
  while ! process_ended "$APP_PID"; do
    [ $(($(now_ms) - sent)) -gt 10000 ] && fail "the program did not end within 10 s of SIGTERM"
    sleep 0.01
  done
  echo $(($(now_ms) - sent))
}

# Waits (up to 15 s) for the program to say on standard error that its
# audio output was lost.
wait_output_lost() {
  for _ in $(seq 150); do
    grep -q "was lost" "$WORKDIR/app.err" && return 0
    sleep 0.1
  done
  fail "the program never noticed the stalled server: $(cat "$WORKDIR/app.err")"
}

expect_volume() {
  printf 'VOLUME=%d\r\nHISCORE=\r\n' "$1" | cmp -s - "$WORKDIR/vk.ini" ||
    fail "$2: vk.ini holds $(od -c "$WORKDIR/vk.ini" | head -2), expected VOLUME=$1"
}

# Where each case's program is, before the fault.
on_pulse() { expect_program_connected; }
on_jack() { wait_jack_port Velanti:midi_00; wait_program_output; }
input_on_jack_sound_on_pulse() { wait_jack_port Velanti:midi_00; expect_program_connected; }

# $1 the ending, $2 what happens to the servers before it, $3 the volume set,
# $4 the check of where the program plays.
run_case() {
  local ending=$1 fault=$2 volume=$3 ms code
  rm -f "$WORKDIR/vk.ini"
  start_app
  "$4"
  drag_knob 50 "$volume"
  rm -f "$WORKDIR/vk.ini"
  case "$fault" in
    pulse-stopped) kill -STOP "$PULSE_PID" ;;
    # Stopped long enough for the sound thread to give the output up and
    # wait on the driver blocked in the server.
    pulse-stopped-long) kill -STOP "$PULSE_PID"; wait_output_lost ;;
    jack-stopped) kill -STOP "$JACK_PID" ;;
    both-killed) kill -KILL "$PULSE_PID" "$JACK_PID"; kill_jack_hard ;;
  esac
  ms=$(end_program_ms "$ending")
  code=$(wait_app)
  echo "$ending with $fault: ended after $ms ms, exit status $code"
  [ "$code" = 0 ] || fail "$ending with $fault: exit status $code: $(cat "$WORKDIR/app.err")"
  [ "$ms" -le "$END_LIMIT_MS" ] || fail "$ending with $fault: $ms ms to end (limit $END_LIMIT_MS ms)"
  expect_volume "$volume" "$ending with $fault"
}

restart_servers() {
  for pid in "$PULSE_PID" "$JACK_PID"; do [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null || true; done
  [ -n "$PULSE_PID" ] && { stop_pulse; }
  if [ -n "$JACK_PID" ]; then
    kill "$JACK_PID" 2>/dev/null || true
    wait "$JACK_PID" 2>/dev/null || true
    JACK_PID=""
  fi
}

start_x
prepare_pulse

# The sound on PulseAudio, stopped under it.
for c in "exit pulse-stopped 70" "TERM pulse-stopped-long 35"; do
  read -r ending fault volume <<<"$c"
  run_pulse
  run_case "$ending" "$fault" "$volume" on_pulse
  restart_servers
done

# The MIDI input and the sound on JACK, stopped under both.
for c in "TERM jack-stopped 60" "exit jack-stopped 45"; do
  read -r ending fault volume <<<"$c"
  start_jack
  (unset PULSE_SERVER; run_case "$ending" "$fault" "$volume" on_jack) || exit 1
  restart_servers
done

# The input on JACK, the sound on PulseAudio, both servers gone at once.
start_jack
run_pulse
run_case exit both-killed 80 input_on_jack_sound_on_pulse
echo "PASS: stalled servers"
