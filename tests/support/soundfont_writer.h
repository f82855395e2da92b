// Small soundfonts written from their parts, for the tests of the cutter and
// of the synthesiser: presets, instruments and samples as the format lays
// them out, each table closed by its terminal record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using namespace std::string_literals;

struct Generator {
  uint16_t op;
  uint16_t amount;
};
struct Modulator {
  uint16_t source, destination;
  int16_t amount;
  uint16_t amountSource, transform;
};
struct Zone {
  std::vector<Generator> generators;
  std::vector<Modulator> modulators;
};
struct Header {
  std::string name;
  uint16_t program = 0, bank = 0;  // presets only
  std::vector<Zone> zones;
};
struct Sample {
  std::string name;
  std::vector<int16_t> points;
  uint32_t loopStart = 0, loopEnd = 0;  // from the sample's start
  uint16_t link = 0, type = 1;
  uint32_t gapBefore = 0;  // unrelated points (or bytes) before it in the data
  // A compressed sample's stream (type has bit 0x10): its bytes stand in the
  // data in place of points, with no padding after them.
  std::string stream;
};
struct Font {
  std::vector<Header> presets, instruments;
  std::vector<Sample> samples;
  bool lowBytes = false;  // an sm24 chunk
  uint16_t version = 2;
  // The pad byte after an odd-sized sample data chunk left out, as
  // MuseScore's compressed soundfonts leave it out.
  bool padMissing = false;
};

constexpr uint16_t INSTRUMENT = 41, SAMPLE_ID = 53, PAN = 17, ATTENUATION = 48;
constexpr uint16_t COMPRESSED = 0x10;

inline std::string le(uint64_t v, int bytes) {
  std::string b;
  for (int i = 0; i < bytes; ++i) b += char((v >> (8 * i)) & 0xFF);
  return b;
}
inline std::string name20(const std::string& n) { return (n + std::string(20, '\0')).substr(0, 20); }
inline std::string chunk(const std::string& id, const std::string& body, bool pad = true) {
  return id + le(body.size(), 4) + body + (pad && body.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string list(const std::string& type, const std::string& body, bool pad = true) {
  return chunk("LIST", type + body, pad);
}

// The low byte of a sample's point: something to tell points apart by.
inline uint8_t lowByte(const Sample& s, size_t i) { return uint8_t(s.name[0] + i); }

// The file, laid out as the format says: each sample followed by 46 zero
// points (a compressed one by nothing), the tables each closed by their
// terminal record.
inline std::string write(const Font& f) {
  std::string smpl, sm24, shdr;
  for (const Sample& s : f.samples) {
    if (s.type & COMPRESSED) {
      smpl += std::string(s.gapBefore, '\x55');
      const uint32_t start = uint32_t(smpl.size());
      smpl += s.stream;
      shdr += name20(s.name) + le(start, 4) + le(smpl.size(), 4) + le(s.loopStart, 4) + le(s.loopEnd, 4) +
              le(44100, 4) + char(60) + char(0) + le(s.link, 2) + le(s.type, 2);
      continue;
    }
    smpl += std::string(smpl.size() % 2, '\0');
    smpl += std::string(2 * s.gapBefore, '\x55');
    sm24 += std::string(s.gapBefore, '\x66');
    const uint32_t start = uint32_t(smpl.size() / 2);
    sm24.resize(start, '\0');
    for (size_t i = 0; i < s.points.size(); ++i) {
      smpl += le(uint16_t(s.points[i]), 2);
      sm24 += char(lowByte(s, i));
    }
    smpl += std::string(2 * 46, '\0');
    sm24 += std::string(46, '\0');
    shdr += name20(s.name) + le(start, 4) + le(start + s.points.size(), 4) + le(start + s.loopStart, 4) +
            le(start + s.loopEnd, 4) + le(44100, 4) + char(60) + char(0) + le(s.link, 2) + le(s.type, 2);
  }
  shdr += name20("EOS") + std::string(26, '\0');
  sm24 += std::string(sm24.size() % 2, '\0');  // an even count of low bytes
  auto zones = [](const std::vector<Header>& headers, bool presets, std::string& hdr, std::string& bag,
                  std::string& mod, std::string& gen) {
    size_t bags = 0, gens = 0, mods = 0;
    for (const Header& h : headers) {
      hdr += name20(h.name) + (presets ? le(h.program, 2) + le(h.bank, 2) : "") + le(bags, 2) +
             (presets ? std::string(12, '\0') : "");
      for (const Zone& z : h.zones) {
        bag += le(gens, 2) + le(mods, 2);
        ++bags;
        for (const Generator& g : z.generators) gen += le(g.op, 2) + le(g.amount, 2), ++gens;
        for (const Modulator& m : z.modulators)
          mod += le(m.source, 2) + le(m.destination, 2) + le(uint16_t(m.amount), 2) + le(m.amountSource, 2) +
                 le(m.transform, 2),
              ++mods;
      }
    }
    hdr += name20(presets ? "EOP" : "EOI") + (presets ? std::string(4, '\0') : "") + le(bags, 2) +
           (presets ? std::string(12, '\0') : "");
    bag += le(gens, 2) + le(mods, 2);
    gen += std::string(4, '\0');
    mod += std::string(10, '\0');
  };
  std::string phdr, pbag, pmod, pgen, inst, ibag, imod, igen;
  zones(f.presets, true, phdr, pbag, pmod, pgen);
  zones(f.instruments, false, inst, ibag, imod, igen);
  const std::string info = list("INFO", chunk("ifil", le(f.version, 2) + le(1, 2)) + chunk("INAM", "Fixture\0"s));
  const std::string sdta =
      list("sdta", chunk("smpl", smpl, !f.padMissing) + (f.lowBytes ? chunk("sm24", sm24) : ""), !f.padMissing);
  const std::string pdta =
      list("pdta", chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", pmod) + chunk("pgen", pgen) +
                       chunk("inst", inst) + chunk("ibag", ibag) + chunk("imod", imod) + chunk("igen", igen) +
                       chunk("shdr", shdr));
  return chunk("RIFF", "sfbk" + info + sdta + pdta);
}

}  // namespace fixture
