#!/usr/bin/env bash
# Sets up what the program needs on a fresh Debian 12 machine (the packages
# of tools/debian-packages.txt), builds it without the tests, and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" --program-only "$here/build"
exec "$here/build/velanti"
