#!/usr/bin/env bash
# The Debian package: cpack builds it, apt installs it with its dependencies,
# the installed program starts from the desktop's place for it, paints its
# window and ends through its toolbar with status 0; apt removes it again.
# The package is purged whatever happens, even when a check fails.
source "$(dirname "$0")/lib.sh" /usr/bin/velanti
BUILD=$(dirname "$(readlink -f "$1")")
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || { echo "SKIP: installing a package needs root or sudo without a password"; exit $SKIP; }
  sudo="sudo -n"
fi
# apt calls go one at a time across the machine.
apt_locked() { flock /tmp/apt.lock $sudo env DEBIAN_FRONTEND=noninteractive "$@"; }

# Two runs of this test at once would remove the package under each other.
exec 9>/tmp/velanti-debian-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' velanti 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: velanti is installed on this machine already; the test installs and removes it"
  exit $SKIP
fi

installed=""
remove_package() {
  [ -n "$installed" ] && apt_locked apt-get purge -y -qq velanti >/dev/null 2>&1 || true
}
trap 'remove_package; e2e_cleanup' EXIT

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORKDIR/package" >"$WORKDIR/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$WORKDIR/cpack.log")"
deb=$(ls "$WORKDIR"/package/velanti_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libfluidsynth3 qt6-qpa-plugins "fluid-soundfont-gm | timgm6mb-soundfont" fonts-ipafont-gothic; do
  grep -q -F "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

installed=yes
apt_locked apt-get install -y -qq --no-install-recommends "$deb" >"$WORKDIR/apt.log" 2>&1 ||
  fail "apt could not install the package: $(cat "$WORKDIR/apt.log")"
[ -x /usr/bin/velanti ] || fail "the package did not install /usr/bin/velanti"
dpkg -L velanti | grep -q -x /usr/share/applications/org.velanti.Velanti.desktop || fail "the package has no desktop entry"

# Started as the desktop entry starts it, with a home of its own.
export HOME="$WORKDIR/home" XDG_CONFIG_HOME=""
mkdir -p "$HOME"
start_x
start_app --xdg-config
# It loads the sound engine the package installed with it.
engine=""
for _ in $(seq 100); do
  engine=$(grep -o '/usr/lib/[^ ]*/sound-engine\.so$' "/proc/$APP_PID/maps" | head -1 || true)
  [ -n "$engine" ] && break
  sleep 0.1
done
[ -n "$engine" ] || fail "the installed program did not load its sound engine: $(cat "$WORKDIR/app.err")"
dpkg -L velanti | grep -q -x -F "$engine" || fail "the program loaded $engine, which is not the package's"
exit_through_toolbar
[ -f "$HOME/.config/velanti/vk.ini" ] || fail "vk.ini is not in ~/.config/velanti"
[ ! -e "$WORKDIR/vk.ini" ] || fail "vk.ini was written in the working directory"

apt_locked apt-get purge -y -qq velanti >"$WORKDIR/apt.log" 2>&1 || fail "apt could not remove the package: $(cat "$WORKDIR/apt.log")"
installed=""
[ ! -e /usr/bin/velanti ] || fail "removing the package left /usr/bin/velanti"
echo "PASS"
