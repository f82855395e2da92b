// Checks the languages' catalogues against the texts the program shows:
// every text marked in the sources (translated, translatedIn,
// textToTranslate) and every text of the menu, string and dialog templates
// must have a translation in each catalogue, and no catalogue may keep an
// entry for a text that no longer exists. A translation must also use the
// same %1..%9 values as its source.
//   catalogue_check --ids SOURCE_DIR UI_JSON            lists the texts
//   catalogue_check SOURCE_DIR UI_JSON CATALOGUE.po...  checks; 1 on a fault
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// A text and the context it needs, the catalogues' key.
using Key = std::pair<std::string, std::string>;  // context, source

const char* const MARKERS[] = {"translatedIn(", "translated(", "textToTranslate("};

void skipSpace(const std::string& s, size_t& at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t' || s[at] == '\r')) ++at;
}

// One C string literal at `at`, or several adjacent ones joined; false when
// no literal starts there.
bool readLiteral(const std::string& s, size_t& at, std::string& text) {
  skipSpace(s, at);
  if (at >= s.size() || s[at] != '"') return false;
  text.clear();
  while (at < s.size() && s[at] == '"') {
    for (++at; at < s.size() && s[at] != '"'; ++at) {
      if (s[at] != '\\' || at + 1 >= s.size()) {
        text += s[at];
        continue;
      }
      const char e = s[++at];
      text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++at;
    skipSpace(s, at);
  }
  return true;
}

void scanSource(const std::string& s, std::set<Key>& keys) {
  for (const char* marker : MARKERS) {
    const std::string m = marker;
    for (size_t found = s.find(m); found != std::string::npos; found = s.find(m, found + 1)) {
      // "translatedIn(" also holds no "translated(": the names differ after
      // "translated"; a longer name that ends in a marker is not one.
      if (found > 0 && (std::isalnum(static_cast<unsigned char>(s[found - 1])) || s[found - 1] == '_')) continue;
      size_t at = found + m.size();
      std::string context, source;
      if (m == "translatedIn(") {
        if (!readLiteral(s, at, context) || at >= s.size() || s[at] != ',') continue;
        ++at;
      }
      if (readLiteral(s, at, source)) keys.insert({context, source});
    }
  }
}

void addMenuTexts(const QJsonArray& items, std::set<Key>& keys) {
  for (const QJsonValue item : items) {
    if (item["text"].isString()) keys.insert({"", item["text"].toString().toStdString()});
    if (item["items"].isArray()) addMenuTexts(item["items"].toArray(), keys);
  }
}

bool scanTemplates(const QString& path, std::set<Key>& keys) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonObject strings = root["strings"].toObject();
  for (auto it = strings.begin(); it != strings.end(); ++it) keys.insert({"", it.value().toString().toStdString()});
  const QJsonObject menus = root["menus"].toObject();
  for (auto it = menus.begin(); it != menus.end(); ++it) addMenuTexts(it.value().toObject()["items"].toArray(), keys);
  const QJsonObject dialogs = root["dialogs"].toObject();
  for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
    const QJsonObject dialog = it.value().toObject();
    if (dialog["caption"].isString()) keys.insert({"", dialog["caption"].toString().toStdString()});
    for (const QJsonValue control : dialog["controls"].toArray())
      if (control["text"].isString()) keys.insert({"", control["text"].toString().toStdString()});
  }
  keys.erase({"", ""});
  return true;
}

bool scanSources(const QString& folder, std::set<Key>& keys) {
  static const char* const FOLDERS[] = {"base", "platform", "settings", "sound", "view", "sequence", "control", "input", "shell"};
  bool any = false;
  for (const char* sub : FOLDERS) {
    QDirIterator files(folder + "/" + sub, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) return false;
      scanSource(file.readAll().toStdString(), keys);
      any = true;
    }
  }
  return any;
}

// A .po file's entries; a fuzzy entry counts as untranslated, as msgfmt
// leaves it out.
struct Entry {
  std::string translation;
  bool fuzzy = false;
  int line = 0;
};

bool readPo(const QString& path, std::map<Key, Entry>& entries) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  std::string context, source, translation, *field = nullptr;
  bool fuzzy = false;
  int line = 0, entryLine = 0;
  // An entry ends where the next one's comments or keywords begin.
  auto finish = [&] {
    if (!source.empty()) entries[{context, source}] = {translation, fuzzy, entryLine};
    context.clear(), source.clear(), translation.clear();
    fuzzy = false, entryLine = 0, field = nullptr;
  };
  while (!file.atEnd()) {
    const std::string read = file.readLine().toStdString();
    ++line;
    const std::string l = read.substr(0, read.find_last_not_of("\r\n") + 1);
    const bool afterTranslation = field == &translation;
    size_t at = 0;
    auto starts = [&](const char* word) { return l.rfind(word, 0) == 0 && (at = std::strlen(word), true); };
    if (l.empty() || l[0] == '#') {
      if (afterTranslation) finish();
      if (starts("#,") && l.find("fuzzy") != std::string::npos) fuzzy = true;
      continue;
    }
    if (starts("msgctxt ") || starts("msgid ")) {
      if (afterTranslation) finish();
      if (entryLine == 0) entryLine = line;
      field = l[3] == 'c' ? &context : &source;
    } else if (starts("msgstr ")) {
      field = &translation;
    } else if (l[0] != '"' || !field) {
      continue;
    }
    std::string value;
    if (readLiteral(l, at, value)) *field += value;
  }
  finish();
  return true;
}

std::set<char> placeholders(const std::string& text) {
  std::set<char> found;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[++i]);
  return found;
}

std::string shown(const Key& key) {
  std::string text = key.first.empty() ? key.second : key.first + " | " + key.second;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "\\n");
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const bool listOnly = argc >= 2 && std::string(argv[1]) == "--ids";
  const int first = listOnly ? 2 : 1;
  if (argc < first + 2 || (!listOnly && argc < 4)) {
    std::fprintf(stderr, "usage: catalogue_check [--ids] SOURCE_DIR UI_JSON [CATALOGUE.po...]\n");
    return 2;
  }
  std::set<Key> keys;
  if (!scanSources(QString::fromLocal8Bit(argv[first]), keys) || !scanTemplates(QString::fromLocal8Bit(argv[first + 1]), keys)) {
    std::fprintf(stderr, "catalogue_check: cannot read the sources or the templates\n");
    return 2;
  }
  if (listOnly) {
    for (const Key& key : keys) std::printf("%s\n", shown(key).c_str());
    return 0;
  }
  int faults = 0;
  for (int i = first + 2; i < argc; ++i) {
    std::map<Key, Entry> entries;
    if (!readPo(QString::fromLocal8Bit(argv[i]), entries)) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      ++faults;
      continue;
    }
    for (const Key& key : keys) {
      const auto found = entries.find(key);
      if (found == entries.end() || found->second.translation.empty() || found->second.fuzzy) {
        std::printf("%s: missing: %s\n", argv[i], shown(key).c_str());
        ++faults;
      } else if (placeholders(found->second.translation) != placeholders(key.second)) {
        std::printf("%s:%d: values differ: %s\n", argv[i], found->second.line, shown(key).c_str());
        ++faults;
      }
    }
    for (const auto& [key, entry] : entries) {
      if (keys.count(key)) continue;
      std::printf("%s:%d: stale: %s\n", argv[i], entry.line, shown(key).c_str());
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}
