// The texts a user reads, in the interface's language. The Japanese texts
// written in the program are the keys of every catalogue (gettext's compiled
// .mo form); with no catalogue in use they are shown as they are.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>

// Marks a text that is looked up later, where it is shown (a table's
// entries, say), so that the catalogues' extractor finds it.
constexpr const char* textToTranslate(const char* source) { return source; }

// The current catalogue's text for `source`, or `source` itself when the
// catalogue has none (or no catalogue is in use). The text stays valid for
// the whole run, whatever catalogue is used later.
const char* translated(const char* source);
// The same for a text that needs a translation of its own in `context`.
const char* translatedIn(const char* context, const char* source);

// `pattern` with %1 to %9 replaced by the values in order (a translation may
// place them elsewhere); "%%" is a percent sign.
std::string filledIn(const std::string& pattern, std::initializer_list<std::string> values);

// Makes the catalogue of `language` (its compiled bytes) the one in use;
// false, and the source texts in use, when the bytes are not a catalogue.
// Each language's catalogue is read once and kept.
bool useCatalogue(const std::string& language, const std::string& compiled);
// Shows the source texts again.
void useSourceTexts();
// The language of the catalogue in use; empty while the source texts are shown.
const std::string& catalogueLanguage();

// The texts of one compiled catalogue, by key ("context\4source" for a text
// with a context); the header entry (the empty key) is left out.
bool readCompiledCatalogue(const std::string& compiled, std::map<std::string, std::string>& texts);
