#!/usr/bin/env bash
# Reading the command line never touches sound: --help, --version and a
# wrong option print their text alone, with no sound server at all, and with
# one running they never connect to it.
# Run as: bash command_line_sound_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"
VERSION=$(sed -n 's/^project(velanti VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

# arguments | status | the first line of standard output | of standard error ("-": empty)
cases=(
  "--version|0|Velanti $VERSION|-"
  "--help|0|Usage: velanti [options]|-"
  "--bogus|2|-|velanti: Unknown option 'bogus'."
)

# Each case run $1 times; stdout and stderr must be exactly as the table says
# in every run (the sound thread of a run that built one would speak within).
run_cases() {
  local arguments want_status want_out want_err status
  for c in "${cases[@]}"; do
    IFS='|' read -r arguments want_status want_out want_err <<<"$c"
    status=0
    (cd "$WORKDIR" && env -u DISPLAY -u VELANTI_SILENT "$VELANTI" $arguments >"$WORKDIR/out.txt" 2>"$WORKDIR/err.txt") || status=$?
    [ "$status" = "$want_status" ] || fail "velanti $arguments: status $status, expected $want_status"
    for stream in out err; do
      want=$([ "$stream" = out ] && echo "$want_out" || echo "$want_err")
      if [ "$want" = - ]; then
        [ ! -s "$WORKDIR/$stream.txt" ] || fail "velanti $arguments: std$stream is not empty: $(cat "$WORKDIR/$stream.txt")"
      else
        [ "$(head -1 "$WORKDIR/$stream.txt")" = "$want" ] ||
          fail "velanti $arguments: std$stream begins $(head -1 "$WORKDIR/$stream.txt"), expected $want"
      fi
    done
    if grep -qi "sound\|audio" "$WORKDIR/out.txt" "$WORKDIR/err.txt"; then
      fail "velanti $arguments spoke of sound: $(cat "$WORKDIR/out.txt" "$WORKDIR/err.txt")"
    fi
  done
}

# No sound server: PulseAudio's socket points at nothing.
prepare_pulse
run_cases

# A server running: no client of the program ever connects to it.
# The server logs each client it accepts; its own readiness check is one.
clients() { grep -c "client.c: Created" "$PULSE_DIR/server.log" || true; }
PULSE_LOG_LEVEL=info run_pulse
before=$(clients)
run_cases
[ "$(clients)" = "$before" ] ||
  fail "the sound server saw the program: $(grep "client.c:" "$PULSE_DIR/server.log" | tr '\n' ' ')"
stop_pulse
echo "PASS: the command line touches no sound"
