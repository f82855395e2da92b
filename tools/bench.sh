#!/usr/bin/env bash
# Builds and runs every benchmark, printing their figures.
# Usage: tools/bench.sh   (after tools/setup.sh has installed the packages)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# VMPK is measured beside the program (a peer, no dependency of it); the
# first paint is read from the X server's events through python3-xlib.
as_root=""
[ "$(id -u)" = 0 ] || as_root="sudo -n"
if ! command -v vmpk >/dev/null; then
  $as_root apt-get install -y --no-install-recommends vmpk >/dev/null ||
    echo "VMPK could not be installed: the program is measured beside the floor alone"
fi
/usr/bin/python3 -c "import Xlib" 2>/dev/null || $as_root apt-get install -y --no-install-recommends python3-xlib >/dev/null
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs)"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for bench in "$build"/bench/*_bench; do
  name=$(basename "$bench")
  echo "== $name"
  # The drawing and input figures are of the program's own paths, without an
  # audio device; the sound benchmarks open the real one.
  silent=""
  [ "$name" = view_bench ] && silent=1
  (cd "$(mktemp -d)" && env ${silent:+VELANTI_SILENT=1} "$bench")
done
echo "== startup_bench"
env -u QT_QPA_PLATFORM "$here/bench/startup_bench.sh" "$build/velanti" "$build/bench/floor_window"
echo "== press_to_sound_bench"
env -u QT_QPA_PLATFORM "$here/bench/press_to_sound_bench.sh" "$build/velanti"
echo "== audio_load_bench"
"$here/bench/audio_load_bench.sh" "$build/bench/audio_load_probe"
echo "== program_change_bench"
env -u QT_QPA_PLATFORM "$here/bench/program_change_bench.sh" "$build/velanti"
echo "== soundfont_memory_bench"
env -u QT_QPA_PLATFORM "$here/bench/soundfont_memory_bench.sh" "$build/velanti"
echo "== memory_bench"
env -u QT_QPA_PLATFORM "$here/bench/memory_bench.sh" "$build/velanti"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
