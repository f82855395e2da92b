#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine (the program's packages and
# those of the tests and benchmarks), builds, and runs every test: unit,
# widget, real-synthesiser and end-to-end; then, in a second build with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, the unit,
# widget and synthesiser tests again, two end-to-end tests of how the
# program ends (under LeakSanitizer too), and each reader's fuzz target for a
# fixed time (VELANTI_FUZZ_SECONDS, 30 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" "$here/build"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)" "$@"

sanitized="$here/build-sanitize"
cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELANTI_SANITIZE=ON -DVELANTI_DEBIAN_BUILDFLAGS=OFF -DVELANTI_WARNINGS_AS_ERRORS=OFF \
  -DVELANTI_FUZZ_SECONDS="${VELANTI_FUZZ_SECONDS:-30}"
cmake --build "$sanitized" -j"$(nproc)" --target velanti_sanitized_tests
cd "$sanitized"
# Every fault ends the test that met it, with the stack that led to it; a
# leak at the end of a test program is one.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp"
ctest --output-on-failure -j"$(nproc)" -L '^(unit|widget|synth|fuzz|sanitized_e2e)$'
