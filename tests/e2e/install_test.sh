#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR: the program, the desktop entry,
# the icon at every hicolor size, the metainfo and the manual page land where
# a desktop looks for them, name each other by one id, and pass the
# validators.
source "$(dirname "$0")/lib.sh" "$1"
BUILD=$(dirname "$VELANTI")
ROOT="$WORKDIR/root"
PREFIX=/opt/velanti-test  # not /usr: the prefix must be honoured, not assumed
ID=org.velanti.Velanti

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix "$PREFIX" >"$WORKDIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$WORKDIR/install.log")"
TREE="$ROOT$PREFIX"
DESKTOP="$TREE/share/applications/$ID.desktop"
METAINFO="$TREE/share/metainfo/$ID.metainfo.xml"
MANUAL="$TREE/share/man/man6/velanti.6.gz"

expected=(
  bin/velanti
  share/applications/$ID.desktop
  share/metainfo/$ID.metainfo.xml
  share/man/man6/velanti.6.gz
)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$ID.png"); done
# The sound engine the program loads, in a folder of its own under the
# library folder of the machine's architecture.
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
expected+=("lib/${multiarch:+$multiarch/}velanti/sound-engine.so")
for file in "${expected[@]}"; do [ -f "$TREE/$file" ] || fail "$PREFIX/$file is not installed"; done
[ -x "$TREE/bin/velanti" ] || fail "the installed program is not executable"
# Nothing else: no tests, benchmarks or tools in the installed tree.
unexpected=$(cd "$TREE" && find . -type f | sed 's|^\./||' | grep -v -x -F -f <(printf '%s\n' "${expected[@]}") || true)
[ -z "$unexpected" ] || fail "installed besides the expected files: $unexpected"
outside=$(cd "$ROOT" && find . -type f ! -path ".$PREFIX/*")
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

# Every icon has the size its folder promises, and is drawn at that size:
# no two sizes are the same picture scaled.
for size in 16 24 32 48 64 128 256; do
  icon="$TREE/share/icons/hicolor/${size}x${size}/apps/$ID.png"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
cmp -s "$TREE/share/icons/hicolor/32x32/apps/$ID.png" "$(dirname "$0")/../../resources/IDI_KEYBOARD.png" ||
  fail "the 32x32 desktop icon is not the window's icon"
for size in 16 64 256; do
  # Scaled up with no smoothing, 32 px would give blocks of one colour;
  # drawn at its size, the icon has edges that 32 px cannot hold.
  icon="$TREE/share/icons/hicolor/${size}x${size}/apps/$ID.png"
  convert "$TREE/share/icons/hicolor/32x32/apps/$ID.png" -filter point -resize "${size}x${size}" "$WORKDIR/scaled.png"
  differing=$(compare -metric AE "$icon" "$WORKDIR/scaled.png" /dev/null 2>&1 || true)
  [ "${differing%% *}" -gt 0 ] 2>/dev/null || fail "the ${size}x${size} icon is the 32x32 one scaled ($differing pixels differ)"
done

desktop-file-validate "$DESKTOP" >"$WORKDIR/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$WORKDIR/desktop.log")"
[ ! -s "$WORKDIR/desktop.log" ] || fail "desktop-file-validate warns: $(cat "$WORKDIR/desktop.log")"
appstreamcli validate --no-net "$METAINFO" >"$WORKDIR/metainfo.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORKDIR/metainfo.log")"

# One id names the program everywhere; the launcher keeps vk.ini in the
# per-user folder.
desktop_key() { sed -n "s/^$1=//p" "$DESKTOP"; }
[ "$(desktop_key Icon)" = "$ID" ] || fail "the desktop entry's icon is $(desktop_key Icon)"
[ "$(desktop_key StartupWMClass)" = "$ID" ] || fail "the desktop entry's window class is $(desktop_key StartupWMClass)"
[ "$(desktop_key Exec)" = "velanti --xdg-config" ] || fail "the desktop entry runs $(desktop_key Exec)"
grep -q "<id>$ID</id>" "$METAINFO" || fail "the metainfo's id is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "the metainfo does not launch $ID.desktop"
grep -q '<screenshot type="default">' "$METAINFO" || fail "the metainfo has no screenshot"
# The screenshot it names is kept in the sources, at the size it states.
image=$(grep -o '<image type="source"[^<]*' "$METAINFO")
shot="$(dirname "$0")/../../resources/desktop/screenshots/${image##*/}"
[ -f "$shot" ] || fail "the metainfo's screenshot ${image##*/} is not in resources/desktop/screenshots"
size=$(sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/' <<<"$image")
[ "$(identify -format '%wx%h' "$shot")" = "$size" ] || fail "the screenshot is not $size as the metainfo says"
grep -q '<description>' "$METAINFO" || fail "the metainfo has no description"

# The version is the program's everywhere.
version=$(VELANTI_SILENT=1 "$TREE/bin/velanti" --version 2>/dev/null)
[ "$version" = "Velanti $(sed -n 's/^project(velanti VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] ||
  fail "the installed program says '$version'"
grep -q "<release version=\"${version#Velanti }\"" "$METAINFO" || fail "the metainfo's newest release is not ${version#Velanti }"

# The manual is section 6, renders without a warning and documents the options.
zcat "$MANUAL" | head -1 | grep -q '^\.TH VELANTI 6 ' || fail "the manual page is not in section 6"
zcat "$MANUAL" | grep -q "\"${version}\"" || fail "the manual page is not for ${version}"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$MANUAL" >"$WORKDIR/manual.txt" 2>"$WORKDIR/manual.log" ||
  fail "man could not render the manual page: $(cat "$WORKDIR/manual.log")"
[ ! -s "$WORKDIR/manual.log" ] || fail "the manual page renders with warnings: $(cat "$WORKDIR/manual.log")"
for option in --help --version --config-dir --xdg-config vk.ini; do
  grep -q -- "$option" "$WORKDIR/manual.txt" || fail "the manual page does not mention $option"
done
echo "PASS"
