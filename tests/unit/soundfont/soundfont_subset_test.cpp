// The soundfont cutter against small soundfonts written here from their
// parts: what it keeps, how it renumbers, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/soundfont_writer.h"
#include "tools/soundfont_subset/soundfont_subset.h"

namespace {

using soundfont::PresetNumber;

using namespace fixture;

// Reads from `bytes` as a file would, and keeps how far any read reached.
struct MemoryFile {
  const std::string& bytes;
  uint64_t reach = 0;
  soundfont::Subset cut(std::span<const PresetNumber> presets) {
    auto read = [this](uint64_t offset, uint64_t length, std::string& into) {
      reach = std::max(reach, offset + length);
      if (offset > bytes.size() || length > bytes.size() - offset) return false;
      into = bytes.substr(offset, length);
      return true;
    };
    return soundfont::makeSubset(read, bytes.size(), presets);
  }
};

std::vector<int16_t> points(int16_t first, size_t n) {
  std::vector<int16_t> p;
  for (size_t i = 0; i < n; ++i) p.push_back(int16_t(first + int16_t(i * 7)));
  return p;
}

const Modulator VELOCITY_TO_FILTER{0x0502, 8, -2400, 0, 0};

// Three presets: an unrelated one, the piano (a global zone, then two zones
// of one instrument), a drum kit with the piano's number in bank 128. The
// piano's instrument uses a mono sample and the left half of a stereo pair
// whose right half no zone names.
Font source(bool lowBytes) {
  Font f;
  f.lowBytes = lowBytes;
  f.presets = {
      {"Other", 5, 0, {{{{INSTRUMENT, 0}}, {}}}},
      {"Piano", 0, 0, {{{{PAN, 100}}, {VELOCITY_TO_FILTER}}, {{{ATTENUATION, 30}, {INSTRUMENT, 1}}, {}}}},
      {"Kit", 0, 128, {{{{INSTRUMENT, 0}}, {}}}},
  };
  f.instruments = {
      {"Unused", 0, 0, {{{{SAMPLE_ID, 0}}, {}}}},
      {"Used", 0, 0, {{{{PAN, 7}, {SAMPLE_ID, 2}}, {VELOCITY_TO_FILTER}}, {{{SAMPLE_ID, 1}}, {}}}},
  };
  f.samples = {
      {"unused", points(-500, 40), 5, 30, 0, 1, 3},
      {"mono", points(100, 25), 2, 20, 0, 1, 0},
      {"left", points(-100, 31), 4, 28, 3, 4, 9},
      {"right", points(300, 31), 4, 28, 2, 2, 1},
  };
  return f;
}

// What the piano alone must come to: the same zones and points, numbered
// anew, every sample packed after the one before it.
Font pianoAlone(bool lowBytes) {
  const Font s = source(lowBytes);
  Font f;
  f.lowBytes = lowBytes;
  f.presets = {s.presets[1]};
  f.presets[0].zones[1].generators[1].amount = 0;
  f.instruments = {s.instruments[1]};
  f.instruments[0].zones[0].generators[1].amount = 1;
  f.instruments[0].zones[1].generators[0].amount = 0;
  f.samples = {s.samples[1], s.samples[2], s.samples[3]};
  f.samples[1].link = 2;
  f.samples[2].link = 1;
  for (Sample& sample : f.samples) sample.gapBefore = 0;
  return f;
}

// The same font with compressed samples (MuseScore's version 3): each
// sample's stream of a length of its own, the loop points unchanged. With
// `padMissing` the odd-sized sample data is not padded, as in MuseScore's
// files, which FluidSynth reads.
Font compressed(Font f, bool padMissing) {
  f.version = 3;
  f.padMissing = padMissing;
  for (Sample& s : f.samples) {
    s.type |= COMPRESSED;
    s.stream = "OggS" + s.name + std::string(s.points.size(), char(s.name[0]));
  }
  return f;
}

TEST(SoundfontSubset, KeepsThePresetsAskedForWithAllTheyUseNumberedAnew) {
  const PresetNumber asked[] = {{0, 0}, {0, 9}};
  for (bool lowBytes : {false, true}) {
    SCOPED_TRACE(lowBytes ? "with sm24" : "16-bit");
    const std::string file = write(source(lowBytes));
    MemoryFile in{file};
    const soundfont::Subset subset = in.cut(asked);
    ASSERT_EQ(subset.error, "");
    EXPECT_EQ(subset.bytes, write(pianoAlone(lowBytes)));
    ASSERT_EQ(subset.kept.size(), 1u);
    EXPECT_EQ(subset.kept[0].program, 0);
    ASSERT_EQ(subset.missing.size(), 1u);
    EXPECT_EQ(subset.missing[0].program, 9);
  }
}

TEST(SoundfontSubset, CompressedSamplesAreCopiedAsTheyAreEvenWithoutThePadByte) {
  const PresetNumber asked[] = {{0, 0}};
  for (bool padMissing : {false, true}) {
    SCOPED_TRACE(padMissing ? "the pad byte left out" : "padded");
    Font font = compressed(source(false), padMissing);
    // One gap of an odd length: the sample data ends at an odd size.
    font.samples[0].gapBefore = 3;
    const std::string file = write(font);
    ASSERT_EQ(file.find("LIST", file.find("smpl")) % 2, padMissing ? 1u : 0u);
    MemoryFile in{file};
    const soundfont::Subset subset = in.cut(asked);
    ASSERT_EQ(subset.error, "");
    EXPECT_EQ(subset.bytes, write(compressed(pianoAlone(false), false)));
  }
}

TEST(SoundfontSubset, TellsTheVersionOfAFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int version;
  };
  const Case cases[] = {
      {"16-bit samples", write(source(false)), 2},
      {"compressed samples", write(compressed(source(false), true)), 3},
      {"no soundfont", "RIFF\x04\0\0\0WAVE", 0},
      {"a truncated head", write(source(false)).substr(0, 30), 0},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = [&](uint64_t offset, uint64_t length, std::string& into) {
      if (offset > c.bytes.size() || length > c.bytes.size() - offset) return false;
      into = c.bytes.substr(offset, length);
      return true;
    };
    EXPECT_EQ(soundfont::versionOf(read, c.bytes.size()), c.version);
  }
}

TEST(SoundfontSubset, AnInstrumentOrSampleTwoPresetsShareIsKeptOnce) {
  Font f = source(false);
  f.presets[0].zones[0].generators[0].amount = 1;  // "Other" plays "Used" too
  const std::string file = write(f);
  const PresetNumber asked[] = {{0, 5}, {0, 0}};
  MemoryFile in{file};
  const soundfont::Subset subset = in.cut(asked);
  ASSERT_EQ(subset.error, "");
  Font expected = pianoAlone(false);
  expected.presets.insert(expected.presets.begin(), f.presets[0]);
  expected.presets[0].zones[0].generators[0].amount = 0;
  EXPECT_EQ(subset.bytes, write(expected));
}

TEST(SoundfontSubset, ItsOutputCutAgainIsTheSame) {
  const std::string file = write(source(true));
  const PresetNumber asked[] = {{0, 0}};
  MemoryFile in{file};
  const std::string once = in.cut(asked).bytes;
  MemoryFile again{once};
  EXPECT_EQ(again.cut(asked).bytes, once);
}

// Each file states something the file does not hold; each is refused.
TEST(SoundfontSubset, RefusesWhatTheFileCannotHold) {
  struct Case {
    const char* what;
    void (*change)(Font&);
    const char* error;
  };
  const Case cases[] = {
      {"an instrument past the table", [](Font& f) { f.presets[1].zones[1].generators[1].amount = 2; },
       "names a missing record"},
      {"a sample past the table", [](Font& f) { f.instruments[1].zones[1].generators[0].amount = 4; },
       "names a missing record"},
      {"a stereo link past the table", [](Font& f) { f.samples[2].link = 9; }, "stereo link"},
      {"a version after 3", [](Font& f) { f.version = 4; }, "version"},
      {"none of the presets", [](Font& f) { f.presets[1].program = 1; }, "none of the presets"},
  };
  const PresetNumber asked[] = {{0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Font f = source(false);
    c.change(f);
    const std::string file = write(f);
    MemoryFile in{file};
    const soundfont::Subset subset = in.cut(asked);
    EXPECT_TRUE(subset.bytes.empty());
    EXPECT_NE(subset.error.find(c.error), std::string::npos) << subset.error;
  }
}

// Sizes and offsets in the bytes themselves, changed one at a time.
TEST(SoundfontSubset, RefusesSizesAndOffsetsOutsideTheFile) {
  const std::string good = write(source(false));
  auto at = [&](const char* id) { return good.find(id); };
  auto put32 = [](std::string b, size_t offset, uint32_t v) {
    b.replace(offset, 4, le(v, 4));
    return b;
  };
  const size_t shdr = at("shdr") + 8;
  // Past the sample data but still inside the file: the preset data follows.
  const uint32_t pastTheData = uint32_t(uint8_t(good[at("smpl") + 4]) | uint8_t(good[at("smpl") + 5]) << 8) / 2 + 8;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"the RIFF longer than the file", put32(good, 4, uint32_t(good.size()))},
      {"a table longer than its list", put32(good, at("igen") + 4, 0x10000)},
      {"a table of partial records", put32(good, at("shdr") + 4, 46 * 5 - 1)},
      {"a sample ending past the data", put32(good, shdr + 46 + 24, pastTheData)},
      {"a sample ending before its start", put32(good, shdr + 46 + 20, 0x1000)},
      {"a preset's zones past the bags", put32(good, at("phdr") + 8 + 38 + 24, 0xFFFF)},
      {"a truncated file", good.substr(0, good.size() / 2)},
      {"no file", ""},
  };
  const PresetNumber asked[] = {{0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile in{c.bytes};
    const soundfont::Subset subset = in.cut(asked);
    EXPECT_TRUE(subset.bytes.empty());
    EXPECT_FALSE(subset.error.empty());
    EXPECT_LE(in.reach, c.bytes.size());
  }
}

// Whatever a byte of the file says, nothing is read outside it, and what
// comes out is a soundfont that can be cut again.
TEST(SoundfontSubset, AnyByteChangedNeverLeadsOutsideTheFile) {
  const PresetNumber asked[] = {{0, 0}};
  for (const std::string& good : {write(source(true)), write(compressed(source(false), true))}) {
    for (size_t i = 0; i < good.size(); ++i)
      for (char value : {'\0', '\x01', '\x7F', '\xFF'}) {
        std::string bytes = good;
        bytes[i] = value;
        MemoryFile in{bytes};
        const soundfont::Subset subset = in.cut(asked);
        ASSERT_LE(in.reach, bytes.size()) << "byte " << i;
        if (subset.bytes.empty()) continue;
        MemoryFile out{subset.bytes};
        ASSERT_EQ(out.cut(asked).error, "") << "byte " << i;
      }
  }
}

TEST(SoundfontSubset, AFileThatIsNoRegularFileIsRefused) {
  const PresetNumber asked[] = {{0, 0}};
  for (const char* path : {"/nonexistent/none.sf2", "/tmp", "/dev/zero"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(soundfont::makeSubsetOfFile(path, asked).error.empty());
  }
}

}  // namespace
