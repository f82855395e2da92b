#!/usr/bin/env bash
# "MIDI機器を接続し直す" after the JACK server was killed and started again,
# ten times over: the program never crashes, the port is back each time and
# a note played into it reaches the synthesiser. With
# VELANTI_KEEP_MIDI_CONNECTIONS=1 a connection made by hand survives a
# reconnect.
# Run as: bash instrument_reconnect_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/jack_lib.sh"

SEQ_PID=""
reconnect_cleanup() {
  [ -n "$SEQ_PID" ] && kill "$SEQ_PID" 2>/dev/null || true
  jack_cleanup
}
trap reconnect_cleanup EXIT

TRACE="$WORKDIR/trace.txt"
export VELANTI_MIDI_TRACE="$TRACE"
export VELANTI_KEEP_MIDI_CONNECTIONS=1

# Through the menu. Should the window be gone, the failure says whether the
# program is still running, how it ended and what it wrote on stderr.
reconnect() {
  if ! xdotool mousemove --window "$WID" 400 150 2>"$WORKDIR/xdotool.err"; then
    local state="still running"
    kill -0 "$APP_PID" 2>/dev/null || state="ended (status $(cat "$WORKDIR/exit_code" 2>/dev/null || echo unknown))"
    fail "$1: the window is gone ($(head -1 "$WORKDIR/xdotool.err")); the program $state; stderr: $(cat "$WORKDIR/app.err")"
  fi
  sleep 0.05
  xdotool click 3
  sleep 0.3
  xdotool key Up Return
}

# An instrument striking note $1 twice a second, connected to the program.
play_into_program() {
  jack_midiseq instrument $((JACK_RATE / 2)) 0 "$1" $((JACK_RATE / 4)) >"$WORKDIR/midiseq.log" 2>&1 &
  SEQ_PID=$!
  wait_jack_port instrument:out
  jack_connect instrument:out Velanti:midi_00 || fail "could not connect the instrument"
}

stop_instrument() {
  kill "$SEQ_PID" 2>/dev/null || true
  wait "$SEQ_PID" 2>/dev/null || true
  SEQ_PID=""
}

# The note-on of note $1 (hexadecimal) reaches the synthesiser within 5 s.
expect_note_traced() {
  for _ in $(seq 50); do
    grep -q "^..${1}90$" "$TRACE" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$2: no note-on of note 0x$1 reached the synthesiser; stderr: $(cat "$WORKDIR/app.err")"
}

start_jack
start_x
start_app
wait_jack_port Velanti:midi_00

# A connection made by hand is there again after a reconnect.
play_into_program 60
expect_note_traced 3c "before the reconnect"
reconnect "before the first reconnect"
for _ in $(seq 50); do
  jack_lsp -c Velanti:midi_00 2>/dev/null | grep -q "instrument:out" && break
  sleep 0.1
done
jack_lsp -c Velanti:midi_00 | grep -q "instrument:out" || fail "the reconnect dropped the hand-made connection"
: >"$TRACE"
expect_note_traced 3c "after the reconnect, through the kept connection"
stop_instrument

for round in $(seq 10); do
  kill_jack_hard
  start_jack
  reconnect "round $round, after the JACK server was killed"
  wait_jack_port Velanti:midi_00
  kill -0 "$APP_PID" 2>/dev/null || fail "round $round: the program is gone: $(cat "$WORKDIR/app.err")"
  : >"$TRACE"
  note=$((61 + round))
  play_into_program "$note"
  expect_note_traced "$(printf %02x "$note")" "round $round"
  stop_instrument
done
exit_through_toolbar
echo "PASS: reconnects after JACK restarts"
