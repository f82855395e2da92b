#include "tools/soundfont_subset/soundfont_subset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <stdexcept>

#include "settings/file_access.h"

namespace soundfont {

namespace {

// The file's own sizes are 32-bit; its indices 16-bit, so no table of the
// preset data can be larger than this.
constexpr uint64_t MAX_RIFF_SIZE = 0xFFFFFFFFull;
// The INFO list and the preset data are read whole into memory, and their sizes come from the
// file, so both are limited before the read: 1 MiB and 32 MiB.
constexpr uint64_t MAX_INFO_SIZE = 1u << 20;
constexpr uint64_t MAX_PRESET_DATA_SIZE = 32u << 20;

// Record sizes in bytes as they are packed in the file. Fields are read at offsets within a
// record, so the compiler's structure padding never matters.
constexpr size_t PRESET_HEADER = 38;
constexpr size_t BAG = 4;
constexpr size_t MODULATOR = 10;
constexpr size_t GENERATOR = 4;
constexpr size_t INSTRUMENT_HEADER = 22;
constexpr size_t SAMPLE_HEADER = 46;
// The length of a name, and so also the offset of the first field after it in instrument and
// sample headers.
constexpr size_t NAME = 20;

// The amounts of these two generators are indices of records in another table, so they must be
// renumbered when records are left out.
constexpr uint16_t GEN_INSTRUMENT = 41;
constexpr uint16_t GEN_SAMPLE_ID = 53;

// The zero sample points every sample is followed by.
constexpr uint32_t SAMPLE_PADDING = 46;
constexpr uint16_t ROM_SAMPLE = 0x8000;
// Version 3 (MuseScore's): the sample's data is an Ogg Vorbis stream, its
// start and end are byte offsets in the sample data, its loop points count
// from its own start, and no padding follows it.
constexpr uint16_t COMPRESSED_SAMPLE = 0x10;
constexpr uint16_t LINKED_TYPES = 2 | 4 | 8;  // right, left, linked

// Carries the reason a file cannot be used; makeSubset passes its text on as the subset's error.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Checked reads: an index the checks above let through by mistake ends in
// a refusal, never in a read outside the table.
uint16_t u16(const std::string& b, size_t at) { return uint16_t(uint8_t(b.at(at)) | uint8_t(b.at(at + 1)) << 8); }
uint32_t u32(const std::string& b, size_t at) { return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16; }
// Writes low byte first and, unlike the reads, without a check: the string must already hold both
// bytes.
void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void put32(std::string& b, size_t at, uint32_t v) {
  put16(b, at, uint16_t(v & 0xFFFF));
  put16(b, at + 2, uint16_t(v >> 16));
}
std::string le32(uint32_t v) {
  std::string b(4, '\0');
  put32(b, 0, v);
  return b;
}

// Offsets count from the start of the file, also for chunks that are read from the copy of the
// preset data in memory.
struct Chunk {
  std::string id;
  uint64_t body;  // offset of the data
  uint64_t size;
};

// A chunk's header at `at` of [.., end): four letters and a size that fits.
template <typename Bytes>
bool chunkStartsAt(const Bytes& readHeader, uint64_t at, uint64_t end) {
  if (at + 8 > end) return false;
  const std::string header = readHeader(at, 8);
  for (size_t i = 0; i < 4; ++i)
    if (header[i] < 0x20 || header[i] > 0x7E) return false;
  return u32(header, 4) <= end - at - 8;
}

// The chunks of [begin, end), each checked to lie inside it. A chunk of odd
// size is followed by a pad byte, but some writers leave it out (MuseScore's
// compressed soundfonts do); FluidSynth reads chunks back to back and plays
// those files, so the next chunk is taken where it stands when no chunk
// starts after the pad byte.
template <typename Bytes>
std::vector<Chunk> chunksIn(const Bytes& readHeader, uint64_t begin, uint64_t end, const char* where) {
  std::vector<Chunk> chunks;
  uint64_t at = begin;
  while (at + 8 <= end) {
    const std::string header = readHeader(at, 8);
    const uint64_t size = u32(header, 4);
    if (size > end - at - 8) throw Refused(std::string("a chunk in ") + where + " runs past its end");
    chunks.push_back({header.substr(0, 4), at + 8, size});
    const uint64_t next = at + 8 + size;
    const bool padMissing =
        (size & 1) && !chunkStartsAt(readHeader, next + 1, end) && chunkStartsAt(readHeader, next, end);
    at = next + ((size & 1) && !padMissing ? 1 : 0);
  }
  return chunks;
}

// One table of the preset data: its records, the last one the terminal one.
struct Table {
  const std::string* bytes = nullptr;
  size_t offset = 0;
  // Includes the terminal record, so the real records are 0 to count - 2.
  size_t count = 0;
  size_t width = 0;
  size_t at(size_t i) const { return offset + i * width; }
};

struct Source {
  Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  uint64_t smplBody = 0, smplBytes = 0, smplPoints = 0;
  uint64_t sm24Body = 0;
  bool hasSm24 = false;
  std::string info;  // the whole INFO list, header and all
  std::string presetData;
};

// `base` is the file offset at which `data` begins; subtracting it turns a chunk's file offset
// into one within the string. The first chunk with the id is used.
Table table(const std::string& data, const std::vector<Chunk>& chunks, uint64_t base, const char* id, size_t width,
            size_t minimum) {
  for (const Chunk& c : chunks) {
    if (c.id != id) continue;
    if (c.size % width != 0) throw Refused(std::string("the ") + id + " table has a partial record");
    Table t{&data, size_t(c.body - base), size_t(c.size / width), width};
    // An empty chunk passes the test for partial records, as 0 is a multiple of any width, and is
    // refused here.
    if (t.count < minimum) throw Refused(std::string("the ") + id + " table lacks its terminal record");
    return t;
  }
  throw Refused(std::string("no ") + id + " table");
}

Source readSource(const ReadAt& read, uint64_t size) {
  auto bytes = [&](uint64_t offset, uint64_t length) {
    std::string b;
    if (!read(offset, length, b) || b.size() != length) throw Refused("the file ends early");
    return b;
  };
  if (size < 12) throw Refused("not a RIFF file");
  const std::string riff = bytes(0, 12);
  if (riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "sfbk") != 0) throw Refused("not a SoundFont");
  const uint64_t riffEnd = 8 + uint64_t(u32(riff, 4));
  if (riffEnd > size) throw Refused("the file is shorter than it says");

  Source s;
  bool haveSdta = false, havePdta = false;
  std::vector<Chunk> pdtaChunks;
  uint64_t pdtaBody = 0;
  for (const Chunk& list : chunksIn(bytes, 12, riffEnd, "the file")) {
    if (list.id != "LIST" || list.size < 4) continue;
    const std::string type = bytes(list.body, 4);
    const uint64_t inner = list.body + 4, innerEnd = list.body + list.size;
    if (type == "INFO") {
      if (list.size > MAX_INFO_SIZE) throw Refused("the INFO list is too large");
      s.info = bytes(list.body - 8, list.size + 8);
      if (s.info.size() & 1) s.info += '\0';  // as the next chunk starts at an even offset
      bool versionSeen = false;
      for (const Chunk& c : chunksIn(bytes, inner, innerEnd, "INFO")) {
        if (c.id != "ifil" || c.size < 4) continue;
        versionSeen = true;
        const uint16_t major = u16(bytes(c.body, 2), 0);
        if (major != 2 && major != 3) throw Refused("not a SoundFont of version 2 or 3");
      }
      if (!versionSeen) throw Refused("no version in INFO");
    } else if (type == "sdta") {
      haveSdta = true;
      for (const Chunk& c : chunksIn(bytes, inner, innerEnd, "sdta")) {
        if (c.id == "smpl") {
          s.smplBody = c.body;
          s.smplBytes = c.size;
          s.smplPoints = c.size / 2;
        } else if (c.id == "sm24") {
          s.sm24Body = c.body;
          s.hasSm24 = true;
          // The low bytes go with the samples only when they cover them all
          // (a count rounded up to an even one, or not); otherwise they are
          // ignored, as a synthesiser ignores them.
          if (c.size != s.smplPoints && c.size != s.smplPoints + (s.smplPoints & 1)) s.hasSm24 = false;
        }
      }
    } else if (type == "pdta") {
      havePdta = true;
      if (list.size > MAX_PRESET_DATA_SIZE) throw Refused("the preset data is too large");
      pdtaBody = inner;
      s.presetData = bytes(inner, innerEnd - inner);
      auto fromData = [&](uint64_t offset, uint64_t length) { return s.presetData.substr(offset - pdtaBody, length); };
      pdtaChunks = chunksIn(fromData, inner, innerEnd, "pdta");
    }
  }
  if (!haveSdta || s.smplPoints == 0) throw Refused("no sample data");
  if (!havePdta) throw Refused("no preset data");
  if (s.info.empty()) throw Refused("no INFO list");
  const std::string& d = s.presetData;
  s.phdr = table(d, pdtaChunks, pdtaBody, "phdr", PRESET_HEADER, 1);
  s.pbag = table(d, pdtaChunks, pdtaBody, "pbag", BAG, 1);
  s.pmod = table(d, pdtaChunks, pdtaBody, "pmod", MODULATOR, 1);
  s.pgen = table(d, pdtaChunks, pdtaBody, "pgen", GENERATOR, 1);
  s.inst = table(d, pdtaChunks, pdtaBody, "inst", INSTRUMENT_HEADER, 1);
  s.ibag = table(d, pdtaChunks, pdtaBody, "ibag", BAG, 1);
  s.imod = table(d, pdtaChunks, pdtaBody, "imod", MODULATOR, 1);
  s.igen = table(d, pdtaChunks, pdtaBody, "igen", GENERATOR, 1);
  s.shdr = table(d, pdtaChunks, pdtaBody, "shdr", SAMPLE_HEADER, 1);
  return s;
}

// A table being written: its records, then its terminal record on finish.
struct OutTable {
  // The number of records follows from the length, so count() is also the index the next record
  // will get.
  std::string bytes;
  size_t width;
  size_t count() const { return bytes.size() / width; }
  void append(const Table& from, size_t i) { bytes.append(*from.bytes, from.at(i), width); }
};

// One level of headers (the presets, or the instruments) with the tables of
// their zones, and the generator that names a record of the level below.
struct Zones {
  // References, so a Zones must not outlive the tables it was made from.
  const Table& headers;
  const Table& bags;
  const Table& mods;
  const Table& gens;
  size_t bagField;  // where a header's first bag is
  uint16_t linkGenerator;
  const char* what;
};

// `end` is one past the last record, so it may equal `count`, and an empty range is valid.
void checkRange(size_t first, size_t end, size_t count, const char* what) {
  if (first > end || end > count) throw Refused(std::string("the zones of ") + what + " point outside their table");
}

// The records of the level below that a header's zones name, each checked
// to be one before the terminal record.
std::vector<size_t> linkedIndices(const Zones& z, size_t header, size_t linkedCount) {
  const std::string& d = *z.headers.bytes;
  // A header stores only its first bag; its zones end where the next header's begin. `header` must
  // therefore not be the terminal record.
  const size_t firstBag = u16(d, z.headers.at(header) + z.bagField);
  const size_t endBag = u16(d, z.headers.at(header + 1) + z.bagField);
  // One less than the count because the loop also reads bag + 1. With 10 bags, `endBag` is at most
  // 9 and the last read is the terminal bag.
  checkRange(firstBag, endBag, z.bags.count - 1, z.what);
  std::vector<size_t> linked;
  for (size_t bag = firstBag; bag < endBag; ++bag) {
    const size_t firstGen = u16(d, z.bags.at(bag)), endGen = u16(d, z.bags.at(bag + 1));
    // Modulators name no record to collect here, but copyHeader copies these ranges without
    // checking them, so they are checked now.
    const size_t firstMod = u16(d, z.bags.at(bag) + 2), endMod = u16(d, z.bags.at(bag + 1) + 2);
    checkRange(firstGen, endGen, z.gens.count, z.what);
    checkRange(firstMod, endMod, z.mods.count, z.what);
    for (size_t g = firstGen; g < endGen; ++g) {
      // A zone without the link generator adds nothing to the result.
      if (u16(d, z.gens.at(g)) != z.linkGenerator) continue;
      const size_t index = u16(d, z.gens.at(g) + 2);
      // The last record is the terminal one: of 3 records only 0 and 1 can be named.
      if (index + 1 >= linkedCount) throw Refused(std::string("a zone of ") + z.what + " names a missing record");
      linked.push_back(index);
    }
  }
  return linked;
}

struct OutZones {
  // The headers get no default, since their width differs between presets and instruments and has
  // to be given.
  OutTable headers, bags{"", BAG}, mods{"", MODULATOR}, gens{"", GENERATOR};
};

// Copies one header with its zones to the end of the output tables. linkedIndices must have
// accepted the header before, and `newIndex` must hold every record it links to, or `at` throws.
void copyHeader(const Zones& z, size_t header, const std::map<size_t, size_t>& newIndex, OutZones& out) {
  const std::string& d = *z.headers.bytes;
  const size_t firstBag = u16(d, z.headers.at(header) + z.bagField);
  const size_t endBag = u16(d, z.headers.at(header + 1) + z.bagField);
  out.headers.append(z.headers, header);
  // The header's first bag is the next one to be written, so this has to happen before the loop
  // adds any.
  put16(out.headers.bytes, out.headers.bytes.size() - z.headers.width + z.bagField, uint16_t(out.bags.count()));
  for (size_t bag = firstBag; bag < endBag; ++bag) {
    std::string record(BAG, '\0');
    // In the same way a bag points at the current ends of the generators and modulators, before
    // its own are appended.
    put16(record, 0, uint16_t(out.gens.count()));
    put16(record, 2, uint16_t(out.mods.count()));
    out.bags.bytes += record;
    for (size_t g = u16(d, z.bags.at(bag)); g < u16(d, z.bags.at(bag + 1)); ++g) {
      out.gens.append(z.gens, g);
      // The index is in the last two bytes of the copy just appended. If instruments 3, 7 and 9
      // are kept, a link to 7 becomes 1.
      if (u16(d, z.gens.at(g)) == z.linkGenerator)
        put16(out.gens.bytes, out.gens.bytes.size() - 2, uint16_t(newIndex.at(u16(d, z.gens.at(g) + 2))));
    }
    for (size_t m = u16(d, z.bags.at(bag) + 2); m < u16(d, z.bags.at(bag + 1) + 2); ++m) out.mods.append(z.mods, m);
  }
}

// Call it once, after the last copyHeader: the terminal header and bag hold the final counts,
// which is how a reader finds where the last real header's zones end.
void finish(OutZones& out, const char* terminalName) {
  std::string header(out.headers.width, '\0');
  std::memcpy(header.data(), terminalName, std::strlen(terminalName));
  // The header's width tells the level: the first bag is at 24 in a preset and at 20 in an
  // instrument.
  put16(header, out.headers.width == PRESET_HEADER ? 24 : NAME, uint16_t(out.bags.count()));
  out.headers.bytes += header;
  std::string bag(BAG, '\0');
  put16(bag, 0, uint16_t(out.gens.count()));
  put16(bag, 2, uint16_t(out.mods.count()));
  out.bags.bytes += bag;
  out.gens.bytes += std::string(GENERATOR, '\0');
  out.mods.bytes += std::string(MODULATOR, '\0');
}

// Maps an old index to its place among the kept ones: 3, 7, 9 become 0, 1, 2. The input must be
// free of duplicates, or numbers would be skipped.
std::map<size_t, size_t> numbered(const std::vector<size_t>& sortedIndices) {
  std::map<size_t, size_t> result;
  for (size_t i = 0; i < sortedIndices.size(); ++i) result[sortedIndices[i]] = i;
  return result;
}

// Sorting brings equal indices together, which std::unique needs, and keeps the records in the
// source file's order.
std::vector<size_t> sortedUnique(std::vector<size_t> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// The size field leaves out the pad byte: a body of 5 bytes is stored with size 5 and takes 14
// bytes in all.
std::string chunk(const char* id, const std::string& body) {
  std::string c = std::string(id, 4) + le32(uint32_t(body.size())) + body;
  if (body.size() & 1) c += '\0';
  return c;
}

std::string list(const char* type, const std::string& body) { return chunk("LIST", std::string(type, 4) + body); }

Subset build(const ReadAt& read, uint64_t size, std::span<const PresetNumber> presets) {
  if (size > MAX_RIFF_SIZE + 8) throw Refused("the file is too large for a SoundFont");
  const Source s = readSource(read, size);
  const std::string& d = s.presetData;
  Subset result;

  // The presets asked for, in the file's order (two with one number stay as
  // the file has them).
  std::vector<size_t> presetIndices;
  for (const PresetNumber& p : presets) {
    bool found = false;
    for (size_t i = 0; i + 1 < s.phdr.count; ++i)
      if (u16(d, s.phdr.at(i) + 20) == p.program && u16(d, s.phdr.at(i) + 22) == p.bank) {
        presetIndices.push_back(i);
        found = true;
      }
    (found ? result.kept : result.missing).push_back(p);
  }
  presetIndices = sortedUnique(presetIndices);
  if (presetIndices.empty()) throw Refused("none of the presets is in the file");

  const Zones presetZones{s.phdr, s.pbag, s.pmod, s.pgen, 24, GEN_INSTRUMENT, "a preset"};
  const Zones instrumentZones{s.inst, s.ibag, s.imod, s.igen, NAME, GEN_SAMPLE_ID, "an instrument"};
  std::vector<size_t> instruments, samples;
  for (size_t p : presetIndices)
    for (size_t i : linkedIndices(presetZones, p, s.inst.count)) instruments.push_back(i);
  instruments = sortedUnique(instruments);
  for (size_t i : instruments)
    for (size_t sample : linkedIndices(instrumentZones, i, s.shdr.count)) samples.push_back(sample);
  // A stereo sample's partner comes along, so that its link stays true.
  for (size_t i = 0, n = samples.size(); i < n; ++i) {
    const size_t at = s.shdr.at(samples[i]);
    const uint16_t type = u16(d, at + 44);
    if (!(type & ROM_SAMPLE) && (type & LINKED_TYPES)) {
      const size_t partner = u16(d, at + 42);
      if (partner + 1 >= s.shdr.count) throw Refused("a sample's stereo link names a missing sample");
      samples.push_back(partner);
    }
  }
  samples = sortedUnique(samples);
  if (samples.empty()) throw Refused("the presets play no sample");
  const std::map<size_t, size_t> newInstrument = numbered(instruments), newSample = numbered(samples);

  OutZones presetOut{{"", PRESET_HEADER}}, instrumentOut{{"", INSTRUMENT_HEADER}};
  for (size_t p : presetIndices) copyHeader(presetZones, p, newInstrument, presetOut);
  finish(presetOut, "EOP");
  for (size_t i : instruments) copyHeader(instrumentZones, i, newSample, instrumentOut);
  finish(instrumentOut, "EOI");

  // Each sample's points from its start to the padding after its end, and
  // the same span of the low bytes; offsets move with them. A compressed
  // sample's bytes are copied as they are.
  std::string smpl, sm24;
  OutTable sampleOut{"", SAMPLE_HEADER};
  for (size_t i : samples) {
    sampleOut.append(s.shdr, i);
    std::string& h = sampleOut.bytes;
    const size_t at = h.size() - SAMPLE_HEADER;
    const uint16_t type = u16(h, at + 44);
    if (type & ROM_SAMPLE) continue;  // its points are in a ROM, not here
    if (type & LINKED_TYPES) put16(h, at + 42, uint16_t(newSample.at(u16(h, at + 42))));
    const uint32_t start = u32(h, at + NAME), end = u32(h, at + NAME + 4);
    if (type & COMPRESSED_SAMPLE) {
      if (start > end || end > s.smplBytes) throw Refused("a sample lies outside the sample data");
      if (smpl.size() + (end - start) > 0x7FFFFFFF) throw Refused("the samples are too large");
      std::string stream;
      if (!read(s.smplBody + start, end - start, stream) || stream.size() != end - start)
        throw Refused("the file ends early");
      put32(h, at + NAME, uint32_t(smpl.size()));
      put32(h, at + NAME + 4, uint32_t(smpl.size() + stream.size()));
      smpl += stream;
      continue;
    }
    // Points are counted in pairs of bytes, from the data's start.
    if (smpl.size() & 1) smpl += '\0';
    if (start > end || end > s.smplPoints) throw Refused("a sample lies outside the sample data");
    const uint64_t copied = std::min<uint64_t>(uint64_t(end) + SAMPLE_PADDING, s.smplPoints) - start;
    const uint64_t newStart = smpl.size() / 2;
    if (newStart + (end - start) + SAMPLE_PADDING > 0x7FFFFFFF) throw Refused("the samples are too large");
    std::string points;
    if (!read(s.smplBody + uint64_t(start) * 2, copied * 2, points) || points.size() != copied * 2)
      throw Refused("the file ends early");
    points.resize(size_t(end - start + SAMPLE_PADDING) * 2, '\0');
    smpl += points;
    if (s.hasSm24) {
      sm24.resize(size_t(newStart), '\0');  // level with the points, whatever came before
      std::string low;
      if (!read(s.sm24Body + start, copied, low) || low.size() != copied) throw Refused("the file ends early");
      low.resize(size_t(end - start + SAMPLE_PADDING), '\0');
      sm24 += low;
    }
    // Loop points are absolute too; a loop outside the sample stays as far
    // outside it, for the synthesiser to judge as before.
    for (size_t field = 0; field < 4; ++field) {
      const uint32_t old = u32(h, at + NAME + 4 * field);
      put32(h, at + NAME + 4 * field, uint32_t(int64_t(old) - int64_t(start) + int64_t(newStart)));
    }
  }
  std::string terminal(SAMPLE_HEADER, '\0');
  std::memcpy(terminal.data(), "EOS", 3);
  sampleOut.bytes += terminal;

  std::string sdta = chunk("smpl", smpl);
  if (s.hasSm24) sdta += chunk("sm24", sm24 + std::string(sm24.size() & 1, '\0'));
  const std::string pdta = chunk("phdr", presetOut.headers.bytes) + chunk("pbag", presetOut.bags.bytes) +
                           chunk("pmod", presetOut.mods.bytes) + chunk("pgen", presetOut.gens.bytes) +
                           chunk("inst", instrumentOut.headers.bytes) + chunk("ibag", instrumentOut.bags.bytes) +
                           chunk("imod", instrumentOut.mods.bytes) + chunk("igen", instrumentOut.gens.bytes) +
                           chunk("shdr", sampleOut.bytes);
  std::string body = "sfbk" + s.info + list("sdta", sdta) + list("pdta", pdta);
  result.bytes = "RIFF" + le32(uint32_t(body.size())) + body;
  return result;
}

}  // namespace

// Either `bytes` is filled or `error` says why not. What was found before a failure is dropped
// with the unfinished result.
Subset makeSubset(const ReadAt& read, uint64_t size, std::span<const PresetNumber> presets) {
  try {
    return build(read, size, presets);
  } catch (const Refused& refused) {
    Subset result;
    result.error = refused.what();
    return result;
  } catch (const std::out_of_range&) {
    // Comes from a checked read or from a lookup of a record that was not collected.
    Subset result;
    result.error = "a record lies outside its table";
    return result;
  }
}

int versionOf(const ReadAt& read, uint64_t size) {
  auto bytes = [&](uint64_t offset, uint64_t length) {
    std::string b;
    if (!read(offset, length, b) || b.size() != length) throw Refused("the file ends early");
    return b;
  };
  try {
    if (size < 12) return 0;
    const std::string riff = bytes(0, 12);
    if (riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "sfbk") != 0) return 0;
    const uint64_t end = std::min<uint64_t>(size, 8 + uint64_t(u32(riff, 4)));
    // The INFO list comes first, so only its chunks are read.
    if (!chunkStartsAt(bytes, 12, end)) return 0;
    const std::string list = bytes(12, 12);
    if (list.compare(0, 4, "LIST") != 0 || list.compare(8, 4, "INFO") != 0) return 0;
    const uint64_t listEnd = 20 + uint64_t(u32(list, 4));
    for (const Chunk& c : chunksIn(bytes, 24, listEnd, "INFO"))
      if (c.id == "ifil" && c.size >= 4) return u16(bytes(c.body, 2), 0);
  } catch (const Refused&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}

namespace {

// Reads the file through `use`, with its size; `failed` when it cannot be
// read at all.
template <typename Result, typename Use>
Result withFile(const std::string& path, Result failed, Use use) {
  const int fd = openRegularFileForReading(path);
  if (fd < 0) return failed;
  struct stat info {};
  Result result = failed;
  if (::fstat(fd, &info) == 0) {
    auto read = [fd](uint64_t offset, uint64_t length, std::string& into) {
      into.resize(length);
      size_t done = 0;
      while (done < length) {
        const ssize_t n = ::pread(fd, into.data() + done, length - done, off_t(offset + done));
        if (n <= 0) return false;
        done += size_t(n);
      }
      return true;
    };
    result = use(ReadAt(read), uint64_t(info.st_size));
  }
  ::close(fd);
  return result;
}

}  // namespace

Subset makeSubsetOfFile(const std::string& path, std::span<const PresetNumber> presets) {
  return withFile(path, Subset{{}, "cannot be read", {}, {}},
                  [&](const ReadAt& read, uint64_t size) { return makeSubset(read, size, presets); });
}

int versionOfFile(const std::string& path) {
  return withFile(path, 0, [](const ReadAt& read, uint64_t size) { return versionOf(read, size); });
}

}  // namespace soundfont
