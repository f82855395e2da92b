#!/usr/bin/env bash
# The desktop entry and the metainfo as installed speak Japanese too: every
# text a software centre or a menu shows in English has its ja translation
# beside it.
source "$(dirname "$0")/lib.sh" "$1"
ROOT="$WORKDIR/root"
ID=org.velanti.Velanti
DESTDIR="$ROOT" cmake --install "$(dirname "$VELANTI")" --prefix /usr >"$WORKDIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$WORKDIR/install.log")"
DESKTOP="$ROOT/usr/share/applications/$ID.desktop"
METAINFO="$ROOT/usr/share/metainfo/$ID.metainfo.xml"

# The desktop entry: each text the menu shows, in Japanese as well.
for key in GenericName Comment Keywords; do
  grep -q "^$key=." "$DESKTOP" || fail "the desktop entry has no $key"
  grep -q -P "^$key\[ja\]=.*[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]" "$DESKTOP" ||
    fail "the desktop entry's $key has no Japanese translation"
done

# The metainfo: the summary, and each paragraph and item of the description
# followed by its own ja translation, in Japanese script, not a copy.
python3 - "$METAINFO" <<'PY' || fail "the metainfo's translation is incomplete"
import re, sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
japanese = re.compile("[\u3040-\u30ff\u4e00-\u9fff]")
component = ET.parse(sys.argv[1]).getroot()
problems = []

def check_pairs(elements, where):
    elements = list(elements)
    english = [e for e in elements if e.get(LANG) is None]
    if not english:
        problems.append(f"{where}: nothing in English")
    for i, e in enumerate(elements):
        if e.get(LANG) is not None:
            continue
        after = elements[i + 1] if i + 1 < len(elements) else None
        text = "".join(e.itertext()).strip()
        if after is None or after.tag != e.tag or after.get(LANG) != "ja":
            problems.append(f"{where}: no ja translation after {text[:40]!r}")
        elif not japanese.search("".join(after.itertext())):
            problems.append(f"{where}: the ja translation of {text[:40]!r} is not Japanese")

check_pairs(component.findall("summary"), "summary")
description = component.find("description")
check_pairs([e for e in description if e.tag == "p"], "description")
for ul in description.findall("ul"):
    check_pairs(list(ul), "description's list")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

echo "PASS"
