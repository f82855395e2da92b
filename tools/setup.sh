#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Usage: tools/setup.sh [--program-only] [build-dir]
# By default everything: the program's packages (tools/debian-packages.txt)
# and those of the tests and benchmarks (tools/debian-packages-tests.txt),
# built with the tests. With --program-only (tools/run.sh) the program's
# packages alone, built without the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lists=("$here/tools/debian-packages.txt" "$here/tools/debian-packages-tests.txt")
testing=ON
if [ "${1:-}" = --program-only ]; then
  lists=("$here/tools/debian-packages.txt")
  testing=OFF
  shift
fi
build=${1:-"$here/build"}

mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing
cmake --build "$build" -j"$(nproc)"
