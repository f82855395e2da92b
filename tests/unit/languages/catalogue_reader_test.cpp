// The compiled catalogues as gettext's msgfmt writes them, read back; the
// English one embedded in the program; switching between languages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/translation.h"
#include "platform/platform.h"
#include "tests/support/compiled_catalogue.h"

namespace {

using test_catalogue::compiled;
using test_catalogue::Pairs;
using test_catalogue::putWord;

// Expected reader input in gettext's conventions: the empty source text carries the header, \4
// joins a context to its text, and a NUL parts plural forms. The explicit 16 counts 7 bytes of "%1
// time", the NUL and 8 bytes of "%1 times"; built from the bare literal, the string would stop at
// the NUL and lose the second form.
const Pairs SAMPLE = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"全音符", "Whole note"},
    {"menu\4開く", "Open..."},
    {"%1回", std::string("%1 time\0%1 times", 16)},
};

class CatalogueReader : public ::testing::Test {
 protected:
  // The chosen catalogue is shared state that translated() reads without being handed it, so a
  // test that left one selected would change what later tests see.
  void TearDown() override { useSourceTexts(); }
};

TEST_F(CatalogueReader, ReadsBothByteOrdersAndLeavesTheHeaderOut) {
  for (bool bigEndian : {false, true}) {
    std::map<std::string, std::string> texts;
    ASSERT_TRUE(readCompiledCatalogue(compiled(SAMPLE, bigEndian), texts)) << bigEndian;
    // A plural entry gives its first form.
    const std::map<std::string, std::string> expected = {
        {"全音符", "Whole note"}, {"menu\4開く", "Open..."}, {"%1回", "%1 time"}};
    EXPECT_EQ(texts, expected) << bigEndian;
  }
}

TEST_F(CatalogueReader, RefusesBytesThatAreNoCatalogue) {
  const std::string good = compiled(SAMPLE);
  std::string wrongMagic = good;
  wrongMagic[0] = 'x';
  std::string textPastTheEnd = good;
  // The header is seven 4-byte words, 28 bytes, and a table entry is a length followed by an
  // offset. Adding 4 therefore hits the first entry's offset, which now points just behind the
  // last byte.
  putWord(textPastTheEnd, 28 + 4, uint32_t(good.size()), false);
  std::string hugeCount = good;
  // The word at 8 is the entry count. At 8 bytes an entry, 0x7fffffff entries need 0x3FFFFFFF8
  // bytes; cut to 32 bits and added to 28 that wraps to 20, so a bounds check done in 32 bits
  // would wrongly pass.
  putWord(hugeCount, 8, 0x7fffffff, false);
  std::string laterRevision = good;
  // The major revision sits in the upper 16 bits of the word at 4, so this value means revision
  // 2.0.
  putWord(laterRevision, 4, 0x00020000, false);
  // The cuts aim at different checks: 20 bytes end inside the 28-byte header, while 40 bytes hold
  // the header but only one and a half of the first table's four 8-byte entries.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"header cut short", good.substr(0, 20)},
      {"wrong magic", wrongMagic},
      {"a text's offset past the end", textPastTheEnd},
      {"more entries than bytes", hugeCount},
      {"a later major revision", laterRevision},
      {"tables cut off", good.substr(0, 40)},
      {"last text without its NUL", good.substr(0, good.size() - 1)},
  };
  for (const auto& [name, bytes] : cases) {
    std::map<std::string, std::string> texts;
    EXPECT_FALSE(readCompiledCatalogue(bytes, texts)) << name;
  }
}

TEST_F(CatalogueReader, LooksUpByTextAndContextAndFallsBackToTheSource) {
  ASSERT_TRUE(useCatalogue("xx-sample", compiled(SAMPLE)));
  EXPECT_STREQ(translated("全音符"), "Whole note");
  EXPECT_STREQ(translatedIn("menu", "開く"), "Open...");
  // Without its context the text is another one, which has no entry.
  EXPECT_STREQ(translated("開く"), "開く");
  EXPECT_STREQ(translated("２分音符"), "２分音符");
  EXPECT_EQ(catalogueLanguage(), "xx-sample");
  useSourceTexts();
  EXPECT_STREQ(translated("全音符"), "全音符");
  EXPECT_EQ(catalogueLanguage(), "");
}

TEST_F(CatalogueReader, ADamagedCatalogueLeavesTheSourceTexts) {
  ASSERT_TRUE(useCatalogue("xx-sample", compiled(SAMPLE)));
  // A failed switch does not keep the catalogue chosen before it: the sample was active, yet
  // afterwards the source text and an empty language code come back.
  EXPECT_FALSE(useCatalogue("xx-damaged", "not a catalogue"));
  EXPECT_STREQ(translated("全音符"), "全音符");
  EXPECT_EQ(catalogueLanguage(), "");
}

TEST_F(CatalogueReader, ATextHandedOutOutlivesTheSwitchToAnotherLanguage) {
  ASSERT_TRUE(useCatalogue("xx-sample", compiled(SAMPLE)));
  // Callers may hold this pointer across a switch, so changing languages must not free or
  // overwrite the texts of the earlier catalogue.
  const char* shown = translated("全音符");
  ASSERT_TRUE(useCatalogue("xx-other", compiled({{"全音符", "Semibreve"}})));
  EXPECT_STREQ(translated("全音符"), "Semibreve");
  EXPECT_STREQ(shown, "Whole note");
  // Back to the first: read once, the same texts.
  ASSERT_TRUE(useCatalogue("xx-sample", ""));
  // Both sides are const char*, so EXPECT_EQ compares addresses, not characters: the very same
  // stored text must come back.
  EXPECT_EQ(translated("全音符"), shown);
}

TEST_F(CatalogueReader, TheEmbeddedEnglishCatalogueTranslatesTheToolbarAndTheFileMessages) {
  const std::string english = platform::catalogueBytes("en");
  ASSERT_FALSE(english.empty());
  ASSERT_TRUE(useCatalogue("en", english));
  EXPECT_STREQ(translated("全音符"), "Whole note");
  EXPECT_STREQ(translated("ドレミ"), "Do Re Mi");
  EXPECT_STREQ(translated("ファイルが空です。"), "The file is empty.");
  // The language names stay in their own script.
  EXPECT_STREQ(translated("日本語"), "日本語");
  // The source texts are themselves Japanese, so "ja" has no catalogue. A code holding a path
  // yields no bytes either, even though "en" exists.
  EXPECT_TRUE(platform::catalogueBytes("ja").empty());
  EXPECT_TRUE(platform::catalogueBytes("../en").empty());
}

TEST(FilledIn, PlacesTheValuesWhereThePatternSays) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
  } cases[] = {
      {"%1から%2", {"C4", "A5"}, "C4からA5"},
      {"%2 after %1", {"first", "second"}, "second after first"},
      {"%1 and %1", {"x"}, "x and x"},
      {"100%% of %1", {"notes"}, "100% of notes"},
      // A value that holds a marker is not filled in again.
      {"%1 / %2", {"%2", "b"}, "%2 / b"},
      // A marker with no value, and a lone percent, stay as written.
      {"%3 left, 50%", {"a"}, "%3 left, 50%"},
      {"ends with %", {}, "ends with %"},
  };
  for (const Case& c : cases) {
    std::string filled;
    // The values are passed as braced lists, whose length is fixed where they are written, so the
    // count picks the call. The default branch passes exactly two; a case with three values needs
    // a branch of its own.
    switch (c.values.size()) {
      case 0: filled = filledIn(c.pattern, {}); break;
      case 1: filled = filledIn(c.pattern, {c.values[0]}); break;
      default: filled = filledIn(c.pattern, {c.values[0], c.values[1]}); break;
    }
    EXPECT_EQ(filled, c.filled) << c.pattern;
  }
}

}  // namespace
