# A JACK server of the test's own on the dummy backend (no sound card), the
# program's ports on it, and its sound recorded from them. Source it after
# lib.sh. The server is named after the test's work directory, so that runs
# side by side never share one, and it is killed at the end.
JACK_PID=""
JACK_RATE=48000

# jackd leaves its clients' semaphores and, when killed hard, its socket in
# /dev/shm; they are named after the server and removed with it.
# A jackd killed hard keeps its place in JACK's registry of servers, which
# holds eight on the whole machine: a server started again under the same
# name and stopped gives it back. kill_jack_hard kills the test's server as a
# crash would and has the cleanup give its place back.
JACK_KILLED_HARD=""
kill_jack_hard() {
  kill -KILL "$JACK_PID" 2>/dev/null || true
  wait "$JACK_PID" 2>/dev/null || true
  JACK_PID=""
  rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_"$JACK_DEFAULT_SERVER"_*
  JACK_KILLED_HARD=1
}

give_back_jack_place() {
  jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r "$JACK_RATE" -p 256 >/dev/null 2>&1 &
  JACK_PID=$!
  for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
}

jack_cleanup() {
  if [ -n "$JACK_KILLED_HARD" ] && [ -z "$JACK_PID" ]; then give_back_jack_place; fi
  if [ -n "$JACK_PID" ]; then
    kill "$JACK_PID" 2>/dev/null || true
    wait "$JACK_PID" 2>/dev/null || true
    rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_"$JACK_DEFAULT_SERVER"_*
  fi
  e2e_cleanup
}
trap jack_cleanup EXIT

start_jack() {
  export JACK_DEFAULT_SERVER="velanti-$(basename "$WORKDIR")"
  export JACK_NO_START_SERVER=1
  jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r "$JACK_RATE" -p 256 >"$WORKDIR/jackd.log" 2>&1 &
  JACK_PID=$!
  for _ in $(seq 100); do
    jack_lsp >/dev/null 2>&1 && return 0
    kill -0 "$JACK_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the JACK server did not start: $(cat "$WORKDIR/jackd.log")"
}

# Waits until the JACK port $1 exists (up to 10 s).
wait_jack_port() {
  for _ in $(seq 100); do
    jack_lsp 2>/dev/null | grep -qx "$1" && return 0
    sleep 0.1
  done
  fail "no JACK port $1; ports: $(jack_lsp 2>&1 | tr '\n' ' '); the program's stderr: $(cat "$WORKDIR/app.err")"
}

# The program's left sound output: on the test's own server, the only
# client's port named "left" (the synthesiser's client).
program_output() { jack_lsp 2>/dev/null | grep -m1 ':left$' || true; }

wait_program_output() {
  for _ in $(seq 100); do
    [ -n "$(program_output)" ] && return 0
    sleep 0.1
  done
  fail "the program plays into no JACK port; ports: $(jack_lsp 2>&1 | tr '\n' ' '); its stderr: $(cat "$WORKDIR/app.err")"
}

# Records the program's left output to $1 for $2 seconds, in the background;
# RECORD_PID is the recorder's.
RECORD_PID=""
start_jack_recording() {
  local port
  port=$(program_output)
  jack_rec -f "$1" -d "$2" "$port" >"$WORKDIR/jack_rec.log" 2>&1 &
  RECORD_PID=$!
  for _ in $(seq 50); do
    jack_lsp -c "$port" 2>/dev/null | grep -q "^   " && return 0
    sleep 0.1
  done
  fail "jack_rec did not connect to $port: $(cat "$WORKDIR/jack_rec.log")"
}

wait_jack_recording() {
  wait "$RECORD_PID" 2>/dev/null || true
  RECORD_PID=""
}

# The RMS amplitude (0..1) of seconds $2 to $3 of the recording $1.
rms_between() {
  sox "$1" -n trim "$2" "=$3" stat 2>&1 | awk '/RMS[[:space:]]+amplitude/ {print $3}'
}

holds() { awk "BEGIN { exit !($1) }"; }

# How many times the sound of recording $1 is struck, to one decimal: all
# the rises of its loudness (RMS over 20 ms windows) added up, over the rise
# of its first attack. A held piano note rises once and then only decays,
# however long it is held; every new strike rises again. A window that falls
# to under half the one before is a dropout of the dummy backend under load
# (a piano's release fades more slowly): it is skipped, so that the sound
# coming back after it does not count as a strike. The recording may begin
# in the release of a note played before it (FluidR3's piano rings on for
# a second): the first attack is the first rise out of quiet.
strike_count() {
  sox "$1" -t dat - 2>/dev/null | awk -v rate="$JACK_RATE" '
    /^;/ { next }
    { sum += $2 * $2; n++
      if (n == rate / 50) {
        rms = sqrt(sum / n); sum = 0; n = 0; w++
        if (rms <= 0.0005) quiet = 1
        if (quiet && !onset && rms > 0.0005) onset = w
        if (onset && w <= onset + 7 && rms > attack) attack = rms
        if (rms < last / 2) next
        if (rms > last) rise += rms - last
        last = rms
      } }
    END { printf "%.1f\n", (attack > 0 ? rise / attack : 0) }'
}
