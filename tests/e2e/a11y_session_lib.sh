# A test read through a real accessibility bus runs inside a D-Bus session
# of its own: source this first, with the test's arguments; the test is
# started again inside the session, and goes on past this line there.
# AT-SPI's bus has its socket in $XDG_RUNTIME_DIR/at-spi, else in
# ~/.cache/at-spi, which every session of the user shares: a runtime folder
# of the test's own keeps runs side by side from taking each other's bus.
if [ -z "${VELANTI_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] &&
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: at-spi2-core, python3-pyatspi or dbus missing"; exit 77; }
  runtime=$(mktemp -d /tmp/velanti-a11y-XXXXXX)
  status=0
  XDG_RUNTIME_DIR="$runtime" VELANTI_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi
