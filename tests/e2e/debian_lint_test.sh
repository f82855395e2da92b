#!/usr/bin/env bash
# The Debian package as a Debian maintainer checks it: lintian finds nothing
# (pedantic and informational tags included), the package carries a
# machine-readable copyright file and a changelog that agrees with its
# control fields, and nothing in it names an address the project does not own.
source "$(dirname "$0")/lib.sh" /usr/bin/true
BUILD=$(dirname "$(readlink -f "$1")")
SKIP=77  # CTest's SKIP_RETURN_CODE for these scripts
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit $SKIP; }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORKDIR/package" >"$WORKDIR/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$WORKDIR/cpack.log")"
deb=$(ls "$WORKDIR"/package/velanti_*.deb)

# Every tag counts, down to the informational ones (hardening, unneeded
# sections); an override shipped in the package says why it does not apply.
lintian --pedantic --display-info --display-experimental "$deb" >"$WORKDIR/lintian.txt" 2>&1 ||
  fail "lintian failed: $(cat "$WORKDIR/lintian.txt")"
tree="$WORKDIR/tree"
dpkg-deb -x "$deb" "$tree"
# Lintian reads the program's machine code as text too, and any build may hold
# bytes that spell a misspelt word there: a misspelling counts only where the
# program's own texts (its read-only data) hold it.
texts=$(objcopy -O binary --only-section=.rodata "$tree/usr/bin/velanti" /dev/stdout | strings -n 3)
tags=$(grep -E '^[EWIPX]: ' "$WORKDIR/lintian.txt" | while IFS= read -r tag; do
  if [[ $tag =~ ^[EWIPX]:\ velanti:\ spelling-error-in-binary\ ([^ ]+)\ .*\[usr/bin/velanti\]$ ]] &&
    ! grep -q -w -F -- "${BASH_REMATCH[1]}" <<<"$texts"; then
    continue
  fi
  printf '%s\n' "$tag"
done || true)
[ -z "$tags" ] || fail "lintian: $tags"
doc="$tree/usr/share/doc/velanti"
copyright="$doc/copyright"
[ -f "$copyright" ] || fail "the package has no copyright file"
head -1 "$copyright" | grep -q -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# Every file falls under a Files: * paragraph, and every licence named has a
# paragraph of its own with its text.
grep -q -x 'Files: \*' "$copyright" || fail "the copyright file does not cover every file"
with_text=$(awk 'BEGIN {RS = ""} /^License: / {split($0, line, "\n"); print substr(line[1], 10)}' "$copyright")
while read -r licence; do
  grep -q -x -F "$licence" <<<"$with_text" || fail "the copyright file names $licence without its text"
done < <(sed -n 's/^License: //p' "$copyright" | sort -u)
grep -q -x 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file does not give the GPL-3.0-or-later"

# The changelog's newest entry is this package's version, signed by its maintainer.
version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
changelog=$(zcat "$doc/changelog.Debian.gz")
head -1 <<<"$changelog" | grep -q -F "velanti ($version) " || fail "the changelog's first entry is not $version: $(head -1 <<<"$changelog")"
grep -q -F -- " -- $maintainer  " <<<"$changelog" || fail "the changelog is not signed by the maintainer $maintainer"

# No invented address: none on a domain the project does not own, in the
# control fields or in any file of the package.
dpkg-deb -f "$deb" Homepage | grep -q . && fail "the package names a homepage: $(dpkg-deb -f "$deb" Homepage)"
[[ "$maintainer" == *'@'*.invalid'>' ]] || fail "the default maintainer names a real address: $maintainer"
# The program's own strings count too: its help page is inside it. The
# addresses of standards it follows are no contact: MusicXML's document type
# names its DTD at musicxml.org, as every MusicXML file does.
owned_nowhere=$( (dpkg-deb -I "$deb"; find "$tree" -type f ! -name '*.gz' ! -name '*.png' -exec strings -n 6 {} +
  zcat "$tree"/usr/share/man/man6/*.gz) | grep -o -E '[a-z0-9.-]+\.(org|com|net)\b' | grep -v -x -E '(www\.)?(debian|gnu|freedesktop|musicxml)\.org' | sort -u || true)
[ -z "$owned_nowhere" ] || fail "the package names addresses the project does not own: $owned_nowhere"
grep -q -x 'Recommends: qt6-wayland' <(dpkg-deb -f "$deb" Recommends | sed 's/^/Recommends: /') ||
  fail "the package does not recommend qt6-wayland"
echo "PASS"
