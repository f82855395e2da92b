#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts Velanti.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" "$here/build"
exec "$here/build/velanti"
