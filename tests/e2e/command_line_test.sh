#!/usr/bin/env bash
# The command line: the usage and the version, bad command lines, Qt's own
# options, and the options that choose the folder vk.ini is kept in.
source "$(dirname "$0")/lib.sh" "$1"
export VELANTI_SILENT=1  # no sound device is needed to read a command line
VERSION=$(sed -n 's/^project(velanti VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

# Runs the program with no display at all, so that anything that would show
# a window fails; leaves the status in $status, the outputs in out.txt/err.txt.
run_without_display() {
  status=0
  (cd "$WORKDIR" && env -u DISPLAY -u WAYLAND_DISPLAY "$VELANTI" "$@" >"$WORKDIR/out.txt" 2>"$WORKDIR/err.txt") || status=$?
}

# Answered without a window: arguments | status | text on stdout | text on stderr
# ("-" for an output that must be empty).
cases=(
  "--help|0|Usage: velanti [options]|-"
  "-h|0|--xdg-config|-"
  "--version|0|Velanti $VERSION|-"
  "-v|0|Velanti $VERSION|-"
  "-platform offscreen --version|0|Velanti $VERSION|-"
  "--bogus|2|-|Unknown option 'bogus'"
  "--bogus|2|-|Usage: velanti [options]"
  "stray|2|-|Unexpected argument 'stray'"
  "--config-dir|2|-|Missing value after '--config-dir'"
  "--config-dir $WORKDIR/a --xdg-config|2|-|cannot be given together"
  "--config-dir $WORKDIR/plain-file|1|-|is not a folder"
)
touch "$WORKDIR/plain-file"
for c in "${cases[@]}"; do
  IFS='|' read -r arguments want_status want_out want_err <<<"$c"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run_without_display $arguments
  [ "$status" = "$want_status" ] || fail "velanti $arguments: status $status, expected $want_status ($(cat "$WORKDIR/err.txt"))"
  for stream in out err; do
    want=$([ "$stream" = out ] && echo "$want_out" || echo "$want_err")
    if [ "$want" = - ]; then
      [ ! -s "$WORKDIR/$stream.txt" ] || fail "velanti $arguments: std$stream is not empty: $(cat "$WORKDIR/$stream.txt")"
    else
      grep -q -F -- "$want" "$WORKDIR/$stream.txt" || fail "velanti $arguments: std$stream lacks '$want': $(cat "$WORKDIR/$stream.txt")"
    fi
  done
done
[ ! -e "$WORKDIR/a" ] || fail "a refused command line made the settings folder"

# A folder the program may not write in: as root that takes dropping the
# privileges, to the nobody user.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chmod 755 "$WORKDIR"
mkdir -p "$WORKDIR/locked"
chmod 555 "$WORKDIR/locked"
for folder in "$WORKDIR/locked" "$WORKDIR/locked/inside"; do
  status=0
  (cd / && env -u DISPLAY "${as_user[@]}" "$VELANTI" --config-dir "$folder" >"$WORKDIR/out.txt" 2>"$WORKDIR/err.txt") || status=$?
  [ "$status" = 1 ] || fail "--config-dir $folder (not writable): status $status, expected 1"
  grep -q -F "cannot keep the settings in '$folder'" "$WORKDIR/err.txt" || fail "--config-dir $folder: no message: $(cat "$WORKDIR/err.txt")"
  grep -q "Permission denied" "$WORKDIR/err.txt" || fail "--config-dir $folder: the message gives no reason: $(cat "$WORKDIR/err.txt")"
done

# Qt's options work: the window on Qt's offscreen platform, with no X
# server at all; a signal ends it and the settings are saved.
# Waits until process $1 catches SIGTERM (bit 14 of its caught-signal mask).
wait_for_term_handler() {
  local caught
  for _ in $(seq 200); do
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null || true)
    [ -n "$caught" ] && (((0x$caught >> 14) & 1)) && return 0
    sleep 0.05
  done
  return 1
}
run_offscreen() {
  (cd "$WORKDIR" && exec env -u DISPLAY "$VELANTI" -platform offscreen --config-dir "$WORKDIR/offscreen" 2>"$WORKDIR/err.txt") &
  local pid=$!
  wait_for_term_handler "$pid" || fail "-platform offscreen: the program never got ready: $(cat "$WORKDIR/err.txt")"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
}
run_offscreen
[ "$status" = 0 ] || fail "-platform offscreen: status $status: $(cat "$WORKDIR/err.txt")"
[ -f "$WORKDIR/offscreen/vk.ini" ] || fail "-platform offscreen: no vk.ini saved"

# The folder options with a window: the folder is made (private to the user)
# when missing, vk.ini is written there and not in the working directory.
start_x
folder_cases=(
  "--config-dir $WORKDIR/missing/settings|$WORKDIR/missing/settings"
  "--xdg-config|$WORKDIR/xdg/velanti|XDG_CONFIG_HOME=$WORKDIR/xdg"
  "--xdg-config|$WORKDIR/home/.config/velanti|XDG_CONFIG_HOME="
  "--xdg-config|$WORKDIR/home/.config/velanti|XDG_CONFIG_HOME=relative/path"
)
for c in "${folder_cases[@]}"; do
  IFS='|' read -r arguments folder environment <<<"$c"
  rm -rf "$WORKDIR/missing" "$WORKDIR/xdg" "$WORKDIR/home" "$WORKDIR/vk.ini"
  export HOME="$WORKDIR/home"
  if [ -n "$environment" ]; then export "${environment?}"; fi
  # shellcheck disable=SC2086
  start_app $arguments
  exit_through_toolbar
  unset XDG_CONFIG_HOME
  [ -f "$folder/vk.ini" ] || fail "velanti $arguments ($environment): no vk.ini in $folder"
  head -c 7 "$folder/vk.ini" | grep -q '^VOLUME=' || fail "velanti $arguments: $folder/vk.ini is not the settings"
  [ "$(stat -c %a "$folder")" = 700 ] || fail "velanti $arguments: $folder has mode $(stat -c %a "$folder"), not 700"
  [ ! -e "$WORKDIR/vk.ini" ] || fail "velanti $arguments: vk.ini was written in the working directory too"
done

# And what was saved there is read back from there.
printf 'VOLUME=77\r\nHISCORE=4321\r\n' >"$WORKDIR/missing.ini"
mkdir -p "$WORKDIR/kept" && cp "$WORKDIR/missing.ini" "$WORKDIR/kept/vk.ini"
start_app --config-dir "$WORKDIR/kept"
exit_through_toolbar
cmp -s "$WORKDIR/missing.ini" "$WORKDIR/kept/vk.ini" || fail "--config-dir: the kept vk.ini was not read back: $(od -c "$WORKDIR/kept/vk.ini")"
echo "PASS"
