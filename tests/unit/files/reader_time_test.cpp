// Every reader takes time in proportion to its input: files built so that a
// reader doing more work per byte as the file grows would take minutes are
// read, or refused, within a budget per megabyte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "tests/support/time_scale.h"
#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "sequence/xml_document.h"
#include "sequence/zip_container.h"

namespace {

// Seconds a reader may take for each MiB it is given. A linear reader takes
// a few hundredths; the quadratic ones these files were built against took
// ten seconds and more for the first MiB. Slower builds scale it.
double budgetPerMiB() { return 0.5 * test_support::timeScale(); }

std::string repeated(const std::string& piece, size_t bytes) {
  std::string s;
  s.reserve(bytes + piece.size());
  while (s.size() < bytes) s += piece;
  return s;
}

constexpr size_t TWO_MIB = size_t(2) << 20;

std::string scoreAround(const std::string& measureContent) {
  return "<score-partwise><part id=\"P1\"><measure>" + measureContent + "</measure></part></score-partwise>";
}

std::string midiTrack(const std::string& events) {
  std::string chunk = "MTrk";
  const uint32_t n = uint32_t(events.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk += char((n >> shift) & 0xFF);
  return chunk + events;
}

std::string midiHeader(uint16_t tracks) {
  return std::string("MThd\0\0\0\x06\0\x01", 10) + char(tracks >> 8) + char(tracks & 0xFF) + "\x01\xE0";
}

// 65535 tracks of nothing but their end, then no notes at all.
std::string emptyMidiTracks() {
  std::string file = midiHeader(0xFFFF);
  const std::string track = midiTrack(std::string("\0\xFF\x2F\0", 4));
  while (file.size() + track.size() <= TWO_MIB && file.size() < size_t(65535) * track.size()) file += track;
  return file;
}

// A note struck and released again and again in one track, with running status.
std::string busyMidiTrack() {
  std::string events("\0\x90", 2);
  events += repeated(std::string("\x3C\x40\x00\x3C\x00\x00", 6), TWO_MIB - 64);
  events += std::string("\0\xFF\x2F\0", 4);
  return midiHeader(1) + midiTrack(events);
}

// A zip whose directory names container.xml many times over, each time the
// same large entry.
std::string zipOfRepeatedContainers() {
  std::string zip = writeZip({{"META-INF/container.xml", repeated("<a>", TWO_MIB), true}});
  // The one directory entry, copied as often as the container allows.
  const size_t endRecord = zip.size() - 22;
  const uint32_t directory = uint8_t(zip[endRecord + 16]) | uint32_t(uint8_t(zip[endRecord + 17])) << 8 |
                             uint32_t(uint8_t(zip[endRecord + 18])) << 16 |
                             uint32_t(uint8_t(zip[endRecord + 19])) << 24;
  const std::string entry = zip.substr(directory, endRecord - directory);
  const std::string entries = repeated(entry, entry.size() * 1000);
  std::string end = zip.substr(endRecord);
  end[8] = end[10] = char(1000 & 0xFF);
  end[9] = end[11] = char(1000 >> 8);
  const uint32_t size = uint32_t(entries.size());
  for (int k = 0; k < 4; ++k) end[12 + k] = char((size >> (8 * k)) & 0xFF);
  return zip.substr(0, directory) + entries + end;
}

struct TimedCase {
  const char* name;
  std::string bytes;
};

}  // namespace

TEST(ReaderTime, FilesBuiltAgainstEachReaderAreReadWithinABudgetPerMegabyte) {
  const std::string ampersands = repeated("&", TWO_MIB);
  TimedCase cases[] = {
      {"text of ampersands", scoreAround("<note>" + ampersands + "</note>")},
      {"an attribute of ampersands", scoreAround("<note a=\"" + ampersands + "\"/>")},
      {"unfinished entities", scoreAround("<note>" + repeated("&lt", TWO_MIB) + "</note>")},
      {"entities in elements not kept", scoreAround("<words>" + repeated("&amp;&#x41;&", TWO_MIB) + "</words>")},
      {"compressed ampersands", writeZip({{"score.xml", scoreAround("<note>" + ampersands + "</note>"), true}})},
      {"notes ending ties that began nowhere",
       scoreAround(repeated("<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration>"
                            "<tie type=\"stop\"/></note><note><pitch><step>D</step><octave>4</octave></pitch>"
                            "<duration>1</duration><tie type=\"stop\"/></note>",
                            TWO_MIB))},
      {"chords of one note", scoreAround(repeated("<note><chord/><pitch><step>C</step><octave>5</octave></pitch>"
                                                  "<duration>1</duration></note>",
                                                  TWO_MIB))},
      {"many empty parts", "<score-partwise>" + repeated("<part><measure/></part>", TWO_MIB) + "</score-partwise>"},
      {"comments and instructions", scoreAround(repeated("<!-- - --><?a ?><![CDATA[ ]]>", TWO_MIB))},
      {"65535 empty MIDI tracks", emptyMidiTracks()},
      {"a busy MIDI track", busyMidiTrack()},
      {"a zip naming its container 1000 times", zipOfRepeatedContainers()},
  };
  for (const TimedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto begin = std::chrono::steady_clock::now();
    const StaffFileReading read = readStaffFile(c.bytes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(read.ok || !read.problem.empty());
    if (std::getenv("VELANTI_PRINT_TIMES")) std::printf("%-45s %9zu bytes %8.3f s\n", c.name, c.bytes.size(), seconds);
    const double mebibytes = std::max(1.0, double(c.bytes.size()) / double(1 << 20));
    EXPECT_LT(seconds / mebibytes, budgetPerMiB()) << seconds << " s for " << c.bytes.size() << " bytes";
  }
}

// The entity decoding still reads what it always read, whatever surrounds it.
TEST(ReaderTime, EntitiesAreDecodedAsBeforeWhereverTheyStand) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"a &lt; b &gt; c", "a < b > c"},
      {"&amp;&quot;&apos;", "&\"'"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&& &;", "&& &;"},
      {"&unknown; stays", "&unknown; stays"},
      {"&lt", "&lt"},
      {"&averyveryverylongname;", "&averyveryverylongname;"},
      {"&#00000000065;", "&#00000000065;"},
      {"&#0000000065;", "A"},
      {"&lt&gt;", "&lt&gt;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const XmlReading xml = parseXml(std::string("<a b=\"") + c.text + "\">" + c.text + "</a>");
    ASSERT_TRUE(xml.root) << xml.problem;
    EXPECT_EQ(xml.root->text, c.decoded);
    EXPECT_EQ(xml.root->attribute("b"), c.decoded);
  }
}
