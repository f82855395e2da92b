#!/bin/bash
# The catalogues' check finds each fault a change can leave behind: a new
# text with no translation, an entry for a text that is gone, a fuzzy
# entry, and a translation that drops or adds a value.
# Usage: catalogue_faults_test.sh CATALOGUE_CHECK
set -u
CHECK=$1
WORKDIR=$(mktemp -d)
trap 'rm -rf "$WORKDIR"' EXIT
mkdir -p "$WORKDIR/base" "$WORKDIR/shell"
cat >"$WORKDIR/base/texts.cpp" <<'CPP'
const char* a() { return translated("新しい文"); }
const char* b() { return translated("古い" "文"); }
const char* c() { return textToTranslate("%1回"); }
const char* d() { return translatedIn("menu", "開く"); }
const char* e() { return untranslated("無視"); }
CPP
cat >"$WORKDIR/shell/more.h" <<'CPP'
std::string f() { return filledIn(translated("%1から%2"), {x, y}); }
CPP
cat >"$WORKDIR/ui.json" <<'JSON'
{ "strings": { "1": "全音符" },
  "menus": { "M": { "items": [ { "text": "譜表", "items": [ { "text": "大譜表", "command": 1 } ] } ] } },
  "dialogs": { "D": { "caption": "結果", "controls": [ { "type": "button", "text": "閉じる" } ] } } }
JSON
cat >"$WORKDIR/xx.po" <<'PO'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "古い文"
msgstr "Old sentence"

msgid "%1回"
msgstr "once"

msgctxt "menu"
msgid "開く"
msgstr "Open..."

msgid "%1から%2"
msgstr "from %1 to %2"

msgid "全音符"
msgstr ""
"Whole "
"note"

#, fuzzy
msgid "譜表"
msgstr "Staff"

msgid "大譜表"
msgstr "Grand staff"

msgid "結果"
msgstr ""

msgid "閉じる"
msgstr "Close"

msgid "開く"
msgstr "Open"

msgid "消えた文"
msgstr "Gone"
PO
"$CHECK" "$WORKDIR" "$WORKDIR/ui.json" "$WORKDIR/xx.po" >"$WORKDIR/out.txt"
status=$?
sed "s|$WORKDIR/||" "$WORKDIR/out.txt" | sort >"$WORKDIR/found.txt"
sort >"$WORKDIR/expected.txt" <<'OUT'
xx.po: missing: 新しい文
xx.po: missing: 結果
xx.po: missing: 譜表
xx.po:35: stale: 開く
xx.po:38: stale: 消えた文
xx.po:7: values differ: %1回
OUT
if [ "$status" -ne 1 ] || ! diff -u "$WORKDIR/expected.txt" "$WORKDIR/found.txt"; then
  echo "FAIL: the check said (status $status):"
  cat "$WORKDIR/out.txt"
  exit 1
fi
# With every fault put right the same tree passes.
cat >"$WORKDIR/ok.po" <<'PO'
msgid "新しい文"
msgstr "New sentence"
msgid "古い文"
msgstr "Old sentence"
msgid "%1回"
msgstr "%1 times"
msgctxt "menu"
msgid "開く"
msgstr "Open..."
msgid "%1から%2"
msgstr "from %1 to %2"
msgid "全音符"
msgstr "Whole note"
msgid "譜表"
msgstr "Staff"
msgid "大譜表"
msgstr "Grand staff"
msgid "結果"
msgstr "Results"
msgid "閉じる"
msgstr "Close"
PO
if ! "$CHECK" "$WORKDIR" "$WORKDIR/ui.json" "$WORKDIR/ok.po"; then
  echo "FAIL: a complete catalogue was refused"
  exit 1
fi
echo "PASS"
