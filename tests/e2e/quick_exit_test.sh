# The program ends at once when Exit is clicked soon after the start, while
# its audio output is still young (deleting a young FluidSynth driver waits
# for the sound server for up to two seconds), and what it had to write is
# written: vk.ini is written back whole.
# Run as: bash quick_exit_test.sh path/to/velanti
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
source "$(dirname "${BASH_SOURCE[0]}")/sound_lib.sh"

# Far above the program's own tens of milliseconds, far below the driver's
# two seconds.
EXIT_LIMIT_MS=600

printf 'VOLUME=60\r\nHISCORE=1230\r\n' >"$WORKDIR/vk.ini"
start_pulse
start_x
start_app
expect_program_connected
pid=$APP_PID
exit_ms=$(exit_time_ms "$pid")
echo "ended ${exit_ms} ms after the click on Exit"
[ "$(wait_app)" = 0 ] || fail "the program did not end with exit code 0"
[ "$exit_ms" -le "$EXIT_LIMIT_MS" ] || fail "the program took ${exit_ms} ms to end after Exit (limit ${EXIT_LIMIT_MS} ms)"
printf 'VOLUME=60\r\nHISCORE=1230\r\n' | cmp -s - "$WORKDIR/vk.ini" || fail "vk.ini is not written back whole: $(od -c "$WORKDIR/vk.ini")"
stop_pulse

echo "PASS: quick exit"
