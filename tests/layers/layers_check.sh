#!/usr/bin/env bash
# Builds each layer probe: one that includes a higher layer's header must
# fail for want of the header, one that includes an allowed header must build.
# Usage: layers_check.sh BUILD-DIR TARGET:LIBRARY:HEADER...
set -uo pipefail
build=$1
shift
failures=0
for probe in "$@"; do
  IFS=: read -r target library header <<<"$probe"
  output=$(cmake --build "$build" --target "$target" 2>&1)
  built=$?
  case $target in
    *_upward)
      if [ $built -eq 0 ]; then
        echo "FAIL: $library includes $header, a higher layer's header, and builds"
        failures=$((failures + 1))
      elif ! grep -q "$header: No such file or directory" <<<"$output"; then
        echo "FAIL: $library's probe of $header failed for another reason:"
        echo "$output" | tail -5
        failures=$((failures + 1))
      else
        echo "ok: $library cannot include $header"
      fi
      ;;
    *)
      if [ $built -ne 0 ]; then
        echo "FAIL: $library cannot include $header, which it may:"
        echo "$output" | tail -5
        failures=$((failures + 1))
      else
        echo "ok: $library includes $header"
      fi
      ;;
  esac
done
[ $failures -eq 0 ]
