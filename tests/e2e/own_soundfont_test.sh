#!/usr/bin/env bash
# The program's own soundfont, the few presets it plays, is what it loads
# when it is there: its peak memory is lower by the tables and samples of the
# presets it never plays. Without it the system's soundfont plays; with a
# broken one, the system's plays after one line that names it.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/sound_lib.sh"
OWN=$(dirname "$VELANTI")/velanti-gm.sf2
# Where the program and its build look for a General MIDI soundfont
# (platform::SOUNDFONT_PLACES): with any of them there, the build can cut
# one, and a missing cut is a fault.
installed=""
for place in /usr/share/sounds/sf3/default-GM.sf3 /usr/share/sounds/sf2/default-GM.sf2 \
  /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 \
  /usr/share/soundfonts/default.sf2 /usr/share/soundfonts/FluidR3_GM.sf2; do
  [ -f "$place" ] && installed="$installed $place"
done
[ -n "$installed" ] || { echo "SKIP: no General MIDI soundfont is installed"; exit 77; }
[ -f "$OWN" ] || fail "the build made no soundfont of its own although these are installed:$installed"
# Less than the about 9 MiB the whole FluidR3's other presets cost, far
# more than the runs of one program differ by (a few hundred KiB).
AT_LEAST_KIB=4096

# Starts the program at $1, waits for its sound to reach the server (its
# soundfont loaded) and prints its peak resident KiB.
peak_of() {
  VELANTI=$1
  start_app
  expect_program_connected 10 >/dev/null
  awk '/VmHWM/ {print $2}' "/proc/$APP_PID/status"
  kill "$APP_PID"
  for _ in $(seq 100); do [ -s "$WORKDIR/exit_code" ] && break; sleep 0.05; done
  [ -s "$WORKDIR/exit_code" ] || fail "the program did not end"
  APP_PID=""
}

start_pulse
start_x
BUILT=$VELANTI
# A copy of the program (with its sound engine) in a folder of its own finds
# no soundfont beside it.
mkdir "$WORKDIR/alone" "$WORKDIR/broken"
for folder in alone broken; do cp "$BUILT" "$(dirname "$BUILT")/sound-engine.so" "$WORKDIR/$folder/"; done
head -c 65536 "$OWN" >"$WORKDIR/broken/velanti-gm.sf2"

own=$(peak_of "$BUILT")
grep -q soundfont "$WORKDIR/app.err" && fail "with its own soundfont the program said: $(cat "$WORKDIR/app.err")"
whole=$(peak_of "$WORKDIR/alone/velanti")
grep -q soundfont "$WORKDIR/app.err" && fail "without its own soundfont the program said: $(cat "$WORKDIR/app.err")"
echo "peak resident: own soundfont $own KiB, the system's $whole KiB"
[ $((whole - own)) -ge $AT_LEAST_KIB ] || fail "its own soundfont spares $((whole - own)) KiB, not $AT_LEAST_KIB"

broken=$(peak_of "$WORKDIR/broken/velanti")
# (Beside what it says of the instrument input, which has no part here.)
said=$(grep soundfont "$WORKDIR/app.err" || true)
[ "$(wc -l <<<"$said")" -eq 1 ] && grep -q -F "the soundfont $WORKDIR/broken/velanti-gm.sf2 could not be loaded; trying /" <<<"$said" ||
  fail "a broken soundfont of its own was passed over without the line that says so: $said"
[ $((broken - own)) -ge $AT_LEAST_KIB ] || fail "after a broken soundfont of its own, $broken KiB: not the system's soundfont"
echo "PASS"
