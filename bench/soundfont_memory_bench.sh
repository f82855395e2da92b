#!/usr/bin/env bash
# Peak memory of the program with its own soundfont (the presets it plays,
# made by the build) and with the system's whole one, and of VMPK when it is
# installed, under Xvfb and with a PulseAudio server of the bench's own. The
# three interleave, round by round; each is read (VmHWM) 3 s after launch,
# once the window shows and the soundfont has loaded.
# Usage: bench/soundfont_memory_bench.sh path/to/velanti [rounds]
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
source "$(dirname "$0")/../tests/e2e/sound_lib.sh"

ROUNDS=${2:-11}
READ_AFTER_MS=3000

# The program as built finds its soundfont beside it; a copy of it in a
# folder of its own finds none there and loads the system's.
OWN=$(dirname "$VELANTI")/velanti-gm.sf2
[ -f "$OWN" ] || fail "$OWN was not made: nothing to compare"
mkdir -p "$WORKDIR/whole"
cp "$VELANTI" "$WORKDIR/whole/velanti"
cp "$(dirname "$VELANTI")/sound-engine.so" "$WORKDIR/whole/"

# Starts $1 (window title $2, by a pattern) and prints its peak resident KiB.
measure() {
  local program=$1 title=$2 t0 pid
  t0=$(now_ms)
  (cd "$WORKDIR" && HOME="$WORKDIR/home" XDG_CONFIG_HOME="$WORKDIR/home/.config" exec "$program" \
    >/dev/null 2>"$WORKDIR/run.err") &
  pid=$!
  until xdotool search --name "$title" >/dev/null 2>&1; do
    [ $(($(now_ms) - t0)) -gt 20000 ] && fail "$title: no window within 20 s"
    sleep 0.02
  done
  while [ $(($(now_ms) - t0)) -lt $READ_AFTER_MS ]; do sleep 0.02; done
  awk '/VmHWM/ {print $2}' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

mkdir -p "$WORKDIR/home/.config"
start_pulse
start_x
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
who="own whole"
command -v vmpk >/dev/null && who="$who vmpk"
for w in $who; do : >"$WORKDIR/$w.runs"; done
for _ in $(seq "$ROUNDS"); do
  measure "$VELANTI" '^Velanti$' >>"$WORKDIR/own.runs"
  measure "$WORKDIR/whole/velanti" '^Velanti$' >>"$WORKDIR/whole.runs"
  command -v vmpk >/dev/null && measure vmpk 'VMPK|Virtual MIDI Piano' >>"$WORKDIR/vmpk.runs"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$ROUNDS interleaved rounds, peak resident (MiB), median (min-max):"
for w in $who; do
  printf '%-8s %s\n' "$w" "$(awk '{printf "%.1f\n", $1 / 1024}' "$WORKDIR/$w.runs" | summary)"
done
if [ -s "$WORKDIR/vmpk.runs" ]; then
  median() { awk '{print $1}' "$WORKDIR/$1.runs" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
  awk -v own="$(median own)" -v whole="$(median whole)" -v vmpk="$(median vmpk)" \
    'BEGIN { printf "against VMPK: own %.3f, whole %.3f\n", own / vmpk, whole / vmpk }'
fi
stop_pulse
