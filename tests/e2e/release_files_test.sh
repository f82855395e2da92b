#!/usr/bin/env bash
# What comes with the program, installed into a temporary DESTDIR: the manual
# page passes mandoc's lint and documents the files, the keys and the
# environment; the metainfo passes AppStream's pedantic validation and names
# the licence; the desktop icons sit on any panel; the licence's text and
# notice are there.
source "$(dirname "$0")/lib.sh" "$1"
SOURCES=$(cd "$(dirname "$0")/../.." && pwd)
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts
command -v mandoc >/dev/null || { echo "SKIP: mandoc is not installed"; exit $SKIP; }
ROOT="$WORKDIR/root"
DESTDIR="$ROOT" cmake --install "$(dirname "$VELANTI")" --prefix /usr >"$WORKDIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$WORKDIR/install.log")"
TREE="$ROOT/usr/share"

# The manual page: no lint at all, style included; a date mandoc cannot
# read is among them.
zcat "$TREE/man/man6/velanti.6.gz" >"$WORKDIR/velanti.6"
mandoc -T lint -W style "$WORKDIR/velanti.6" >"$WORKDIR/mandoc.log" 2>&1 || fail "mandoc -T lint: $(cat "$WORKDIR/mandoc.log")"
[ ! -s "$WORKDIR/mandoc.log" ] || fail "mandoc -T lint: $(cat "$WORKDIR/mandoc.log")"
MANWIDTH=200 mandoc -T utf8 "$WORKDIR/velanti.6" | col -b -x >"$WORKDIR/manual.txt"
# Each section holds what it is for: a section's text runs to the next heading.
section() { awk -v name="$1" '/^[A-Z]/ {on = ($0 == name)} on' "$WORKDIR/manual.txt"; }
for entry in "FILES|vk_history.txt" "FILES|NAMES=1" "FILES|NAMES=2" "FILES|ANSWER=1" \
  "INSTRUMENTS|MIDI" "INSTRUMENTS|aconnect" "INSTRUMENTS|Velanti:midi_00" "INSTRUMENTS|C4  D4  E4" \
  "ENVIRONMENT|XDG_CONFIG_HOME" "ENVIRONMENT|JACK_DEFAULT_SERVER" "ENVIRONMENT|QT_QPA_PLATFORM"; do
  IFS='|' read -r name text <<<"$entry"
  section "$name" | grep -q -F -- "$text" || fail "the manual's $name section does not mention $text"
done

# The metainfo: pedantic validation leaves one hint, about the id's capital
# letter, which the desktop entry, icon and window class share.
METAINFO="$TREE/metainfo/org.velanti.Velanti.metainfo.xml"
appstreamcli validate --no-net --pedantic "$METAINFO" >"$WORKDIR/appstream.log" 2>&1 ||
  fail "appstreamcli validate --pedantic: $(cat "$WORKDIR/appstream.log")"
hints=$(grep -E '^[EWIP]: ' "$WORKDIR/appstream.log" | grep -v -E '^P: [^ ]+ cid-contains-uppercase-letter ' || true)
[ -z "$hints" ] || fail "appstreamcli: $hints"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$METAINFO" || fail "the metainfo does not name the licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$METAINFO" || fail "the metainfo's own licence is not CC0-1.0"
grep -q -E 'velanti\.org|<url ' "$METAINFO" && fail "the metainfo names an address the project does not own: $(grep -E 'velanti\.org|<url ' "$METAINFO")"

# The desktop icons: the ground round the keys is see-through, the keys
# opaque; the 32 px one is the window's icon and keeps its ground.
alpha() { convert "$1" -format "%[fx:int(255*p{$2,$3}.a+0.5)]" info:; }
for size in 16 24 48 64 128 256; do
  icon="$TREE/icons/hicolor/${size}x${size}/apps/org.velanti.Velanti.png"
  for corner in "0 0" "0 $((size - 1))"; do
    # shellcheck disable=SC2086  # the corner is two numbers
    [ "$(alpha "$icon" $corner)" = 0 ] || fail "the ${size}x${size} icon's corner ($corner) is not see-through"
  done
  [ "$(alpha "$icon" $((size / 2)) $((size / 2)))" = 255 ] || fail "the ${size}x${size} icon's keys are not opaque"
  [ "$(alpha "$icon" $((size - 1)) 0)" = 255 ] || fail "the ${size}x${size} icon's strip is not opaque"
done

# The licence: its text as Debian keeps it, and the notice after the usage.
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$SOURCES/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL-3's text"
fi
grep -q -F 'Version 3, 29 June 2007' "$SOURCES/COPYING" || fail "COPYING is not the GPL, version 3"
help=$(VELANTI_SILENT=1 env -u DISPLAY "$VELANTI" --help)
grep -q -F 'GNU General Public License' <<<"$help" || fail "--help does not name the licence"
grep -q -F 'version 3 or (at your option) any later version' <<<"$help" || fail "--help does not say version 3 or later"
grep -q -F 'GPL-3.0-or-later' "$SOURCES/README.md" || fail "the README does not name the licence"
echo "PASS"
