# Shared steps of the sound tests: a PulseAudio server of the test's own with
# a null sink, its monitor recorded, and the checks of a recorded key. Source
# it after lib.sh.

SINK=velanti_test
RATE=48000  # the synthesiser's own rate, so the server resamples nothing
PULSE_DIR="$WORKDIR/pulse"
PULSE_PID=""
RECORD_PID=""

# The white keys from client x 20, 20 pixels each; the white-key row.
KEY_Y=420
white_key_x() { echo $((20 + 20 * $1 + 10)); }

HOLD_SECONDS=1.5
# The recording goes on this long after the release, for the tail to end.
AFTER_RELEASE_SECONDS=1.8
# RMS amplitudes against full scale: a held key sounds above SOUND_RMS, and
# silence is below SILENCE_RMS (the synthesiser's dither alone, about
# 0.000005, is below it).
SOUND_RMS=0.0005
SILENCE_RMS=0.00005
# The release tail may last this long after the release is sent.
TAIL_SECONDS=1.0

sound_cleanup() {
  if [ -n "$RECORD_PID" ]; then kill "$RECORD_PID" 2>/dev/null || true; fi
  if [ -n "$PULSE_PID" ]; then kill "$PULSE_PID" 2>/dev/null || true; fi
  e2e_cleanup
}
trap sound_cleanup EXIT

# A PulseAudio server for this test alone: its socket, cookie and state in
# $WORKDIR, no configuration of the user's read, a null sink as the default
# sink. Every client of the test (the program, pactl, parecord) finds it
# through the environment exported here.
start_pulse() {
  prepare_pulse
  run_pulse
}

prepare_pulse() {
  mkdir -m 700 "$PULSE_DIR" "$PULSE_DIR/state"
  export XDG_RUNTIME_DIR="$PULSE_DIR"
  export PULSE_RUNTIME_PATH="$PULSE_DIR"
  export PULSE_STATE_PATH="$PULSE_DIR/state"
  export PULSE_COOKIE="$PULSE_DIR/cookie"
  export PULSE_SERVER="unix:$PULSE_DIR/native"
  export PULSE_CLIENTCONFIG="$PULSE_DIR/client.conf"
  export PULSE_CONFIG="$PULSE_DIR/daemon.conf"
  printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
  : >"$PULSE_CONFIG"
  cat >"$PULSE_DIR/server.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 auth-cookie-enabled=0 socket=$PULSE_DIR/native
load-module module-null-sink sink_name=$SINK rate=$RATE channels=2
set-default-sink $SINK
EOF
}

# Starts the server prepare_pulse has set up; after stop_pulse, a new one at
# the same socket.
# PULSE_LOG_LEVEL (debug, ...) sets how much the server writes to server.log.
run_pulse() {
  # No D-Bus session of the user is looked for, nor one started.
  DBUS_SESSION_BUS_ADDRESS=disabled: DISPLAY='' \
    pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n -F "$PULSE_DIR/server.pa" \
    --log-target=stderr ${PULSE_LOG_LEVEL:+--log-level=$PULSE_LOG_LEVEL} >>"$PULSE_DIR/server.log" 2>&1 &
  PULSE_PID=$!
  for _ in $(seq 100); do
    pactl list short sinks 2>/dev/null | grep -q "$SINK" && return 0
    kill -0 "$PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the PulseAudio server did not start: $(cat "$PULSE_DIR/server.log")"
}

stop_pulse() {
  kill "$PULSE_PID" 2>/dev/null || true
  wait "$PULSE_PID" 2>/dev/null || true
  PULSE_PID=""
}

# The program's synthesiser plays into the test's server, within $1 seconds
# (5 when not given).
expect_program_connected() {
  local inputs=""
  for _ in $(seq $((${1:-5} * 10))); do
    inputs=$(pactl list sink-inputs 2>/dev/null || true)
    [ -n "$inputs" ] && break
    sleep 0.1
  done
  [ -n "$inputs" ] || fail "the program plays into no sink of the test's server; its stderr: $(cat "$WORKDIR/app.err")"
  echo "connected: $(grep -m1 'application.name' <<<"$inputs" | sed 's/^[[:space:]]*//')"
}

start_recording() {
  parecord --device="$SINK.monitor" --rate=$RATE --channels=1 --format=s16le --file-format=wav --latency-msec=20 \
    "$1" 2>"$PULSE_DIR/parecord.err" &
  RECORD_PID=$!
  for _ in $(seq 50); do
    pactl list short source-outputs 2>/dev/null | grep -q . && break
    sleep 0.1
  done
  pactl list short source-outputs | grep -q . || fail "parecord did not connect: $(cat "$PULSE_DIR/parecord.err")"
  # The monitor's data may start to flow a while after the connection: the
  # key is pressed once the first 0.3 s are on file.
  local bytes=$((44 + RATE * 2 * 3 / 10))
  for _ in $(seq 100); do
    [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$bytes" ] && return 0
    sleep 0.05
  done
  fail "parecord recorded nothing in 5 s: $(cat "$PULSE_DIR/parecord.err")"
}

stop_recording() {
  kill -INT "$RECORD_PID" 2>/dev/null || true
  wait "$RECORD_PID" 2>/dev/null || true
  RECORD_PID=""
}

now() { date +%s.%N; }

# Holds the white key $1 with the mouse while recording to $2; writes the
# seconds between press and release to $2.held.
record_key() {
  local x pressed released
  x=$(white_key_x "$1")
  start_recording "$2"
  press_at "$x" "$KEY_Y"
  pressed=$(now)
  sleep "$HOLD_SECONDS"
  release_at "$x" "$KEY_Y"
  released=$(now)
  sleep "$AFTER_RELEASE_SECONDS"
  stop_recording
  awk -v a="$pressed" -v b="$released" 'BEGIN { printf "%.3f\n", b - a }' >"$2.held"
}

# The value of the arithmetic expression $1, to the millisecond.
calc() { awk "BEGIN { printf \"%.3f\n\", $1 }"; }
holds() { awk "BEGIN { exit !($1) }"; }

# Seconds from the start of the recording $1 to its first sound.
onset_seconds() {
  local trimmed="$1.trimmed.wav"
  sox "$1" "$trimmed" silence 1 0.002 0.05%
  calc "$(soxi -D "$1") - $(soxi -D "$trimmed")"
}

# The RMS amplitude (0..1) of seconds $2 to $3 of the recording $1.
rms_between() {
  local rms
  rms=$(sox "$1" -n trim "$2" "=$3" stat 2>&1 | awk '/RMS[[:space:]]+amplitude/ {print $3}')
  [[ "$rms" =~ ^[0-9]+\.[0-9]+$ ]] || fail "$(basename "$1") has no samples from $2 s to $3 s"
  echo "$rms"
}

# The power spectrum of seconds $2 to $3 of the recording $1, summed over
# sox's 4096-point windows, as "frequency power" lines. At 8 kHz a bin is
# under 2 Hz wide, well inside a semitone of A3.
spectrum_between() {
  sox "$1" -n trim "$2" "=$3" rate 8000 stat -freq 2>&1 |
    awk '/^[0-9.]+[[:space:]]+[0-9.e+-]+$/ { p[$1] += $2 * $2 } END { for (f in p) print f, p[f] }' |
    sort -g
}

# The fundamental of a spectrum: the lowest peak between 80 and 2000 Hz with
# a tenth of the strongest one's power, so that an overtone is not taken for
# the note. Its frequency is the power-weighted mean within a quarter tone of
# the peak: a dropout of the audio under load splits a peak into two, one on
# either side of the note.
fundamental() {
  awk '{ f[n] = $1; p[n] = $2; n++ } $1 >= 80 && $1 <= 2000 && $2 > top { top = $2 }
       END {
         for (i = 1; i < n - 1; i++) {
           if (f[i] < 80 || f[i] > 2000 || p[i] < top / 10 || p[i] < p[i - 1] || p[i] < p[i + 1]) continue
           for (j = 0; j < n; j++)
             if (f[j] >= f[i] / 1.03 && f[j] <= f[i] * 1.03) { sum += f[j] * p[j]; power += p[j] }
           printf "%.1f\n", sum / power
           exit
         }
       }'
}

# The share (0..1) of a spectrum's power within a semitone of $1 Hz.
band_share() {
  awk -v c="$1" '{ all += $2 } $1 >= c / 1.0595 && $1 <= c * 1.0595 { band += $2 }
                 END { printf "%.3f\n", (all > 0 ? band / all : 0) }'
}

within_semitone() { holds "$1 >= $2 / 1.0595 && $1 <= $2 * 1.0595"; }

# Checks the recording $1 of the key $2 of $3 Hz: sound while it is held,
# mostly at its pitch, with its fundamental, and silence from TAIL_SECONDS
# after the release on. Leaves the fundamental in FUNDAMENTAL.
check_key_recording() {
  local rec=$1 name=$2 hz=$3 held onset release held_rms silent_rms spectrum share
  held=$(cat "$rec.held")
  onset=$(onset_seconds "$rec")
  holds "$onset < $(soxi -D "$rec") - $held" || fail "$name: nothing heard while the key is held"
  # The recording holds 0.3 s before the press.
  holds "$onset >= 0.25" || fail "$name: sounding before the key was pressed"
  release=$(calc "$onset + $held")
  held_rms=$(rms_between "$rec" "$(calc "$onset + 0.1")" "$(calc "$release - 0.1")")
  silent_rms=$(rms_between "$rec" "$(calc "$release + $TAIL_SECONDS")" "$(soxi -D "$rec")")
  spectrum=$(spectrum_between "$rec" "$(calc "$onset + 0.1")" "$(calc "$onset + 1.1")")
  FUNDAMENTAL=$(fundamental <<<"$spectrum")
  share=$(band_share "$hz" <<<"$spectrum")
  echo "$name: sound from ${onset} s, held ${held} s; RMS while held $held_rms," \
    "from ${TAIL_SECONDS} s after the release $silent_rms; fundamental ${FUNDAMENTAL:-none} Hz," \
    "$share of the power within a semitone of $hz Hz"
  holds "$held_rms > $SOUND_RMS" || fail "$name: too faint while the key is held (RMS $held_rms)"
  [ -n "$FUNDAMENTAL" ] || fail "$name: no fundamental found"
  within_semitone "$FUNDAMENTAL" "$hz" ||
    fail "$name: the fundamental is $FUNDAMENTAL Hz, not within a semitone of $hz Hz"
  holds "$share >= 0.5" || fail "$name: only $share of the sound is within a semitone of $hz Hz"
  holds "$silent_rms < $SILENCE_RMS" ||
    fail "$name: still sounding ${TAIL_SECONDS} s after the release (RMS $silent_rms)"
}

# The process $1 has ended (gone, or a zombie not yet waited for).
process_ended() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  [[ "$stat" == *") Z "* ]]
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Clicks the toolbar's Exit button and prints the milliseconds from the
# release (its event sent) to the end of the process $1. The clock starts
# after xdotool's return: xdotool itself takes about 40 ms to start.
exit_time_ms() {
  local clicked
  pointer_to $(($(button_left "$BUTTON_EXIT") + BUTTON_WIDTH / 2)) "$BUTTON_MIDDLE_Y"
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  clicked=$(now_ms)
  while ! process_ended "$1"; do
    [ $(($(now_ms) - clicked)) -gt 10000 ] && fail "the program did not end within 10 s of Exit"
  done
  echo $(($(now_ms) - clicked))
}
