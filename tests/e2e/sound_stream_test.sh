#!/usr/bin/env bash
# Where a PulseAudio server runs, the program plays through a stream of its
# own, not through an ALSA bridge or a driver of FluidSynth's: its sink input
# carries the program's name and the stream's, float samples in stereo at the
# synthesiser's rate, with a short buffer, and a key is heard at its pitch.
# While nothing sounds the stream rests (corked), and the key pressed then
# wakes it.
# The stream comes back on its own after the server is killed and started
# again, and with the server stopped (SIGSTOP) under it, Exit still ends the
# program within a second.
# Run as: bash sound_stream_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"

stream_cleanup() {
  [ -n "$PULSE_PID" ] && kill -CONT "$PULSE_PID" 2>/dev/null || true
  sound_cleanup
}
trap stream_cleanup EXIT

# The latency a beginner's key press may take before the server mixes it,
# as the server reports it (the stream's queue and the sink's own buffer).
MAX_LATENCY_USEC=20000
END_LIMIT_MS=1000
RECONNECT_SECONDS=15

# pactl's listing is read by its English field names, whatever language the
# test's environment asks the tools to speak.
pactl() { LC_ALL=C command pactl "$@"; }

# Checks that the one sink input is the program's own stream, of process $1.
expect_own_stream() {
  local inputs buffer sink
  inputs=$(pactl list sink-inputs)
  [ "$(grep -c '^Sink Input #' <<<"$inputs")" = 1 ] || fail "not one sink input: $inputs"
  for property in 'application.name = "Velanti"' 'media.name = "Velanti piano"' 'media.role = "music"' \
    "application.process.id = \"$1\""; do
    grep -qF "$property" <<<"$inputs" || fail "the sink input has no $property: $inputs"
  done
  pactl list short sink-inputs | grep -qE $'\tfloat32[lb]e 2ch 48000Hz' ||
    fail "the stream is not float stereo at 48000 Hz: $(pactl list short sink-inputs)"
  # A null sink starts with a latency of seconds and comes down to what the
  # stream asked for within a few.
  for _ in $(seq 100); do
    buffer=$(pactl list sink-inputs | awk '/Buffer Latency:/ { print $3 }')
    sink=$(pactl list sink-inputs | awk '/Sink Latency:/ { print $3 }')
    [ $((buffer + sink)) -le $MAX_LATENCY_USEC ] && break
    sleep 0.1
  done
  echo "own stream: buffer $buffer us + sink $sink us"
  [ $((buffer + sink)) -le $MAX_LATENCY_USEC ] || fail "the stream's latency stays at $((buffer + sink)) us"
}

# The stream is corked within a few seconds of silence.
expect_stream_resting() {
  for _ in $(seq 50); do
    pactl list sink-inputs | grep -q 'Corked: yes' && return 0
    sleep 0.1
  done
  fail "the stream does not rest while nothing sounds: $(pactl list sink-inputs)"
}

start_pulse
start_x
start_app
expect_program_connected
expect_own_stream "$APP_PID"
expect_stream_resting
record_key 19 "$WORKDIR/a4.wav"
check_key_recording "$WORKDIR/a4.wav" "A4 through the program's stream" 440

kill -KILL "$PULSE_PID"
wait "$PULSE_PID" 2>/dev/null || true
PULSE_PID=""
run_pulse
expect_program_connected "$RECONNECT_SECONDS"
grep -q "audio output is back (pulse-stream)" "$WORKDIR/app.err" ||
  fail "the program's own stream is not what came back: $(cat "$WORKDIR/app.err")"
expect_own_stream "$APP_PID"
record_key 12 "$WORKDIR/a3.wav"
check_key_recording "$WORKDIR/a3.wav" "A3 after the server was killed" 220

kill -STOP "$PULSE_PID"
ended_ms=$(exit_time_ms "$APP_PID")
echo "Exit with the server stopped: ended in $ended_ms ms"
[ "$ended_ms" -le $END_LIMIT_MS ] || fail "Exit took $ended_ms ms with the server stopped"
kill -CONT "$PULSE_PID"
stop_pulse

echo "PASS: sound stream"
