/*
 * Packs named byte strings into a zip and takes the score back out of one, wholly in memory.
 * Writing appends each entry's local header and bytes, remembering where it began, then a
 * directory built from those notes and the end record. Reading goes the other way: the end record
 * is found from the back, the directory is listed from it, and an entry is unpacked by what the
 * directory says of it. Each reading step puts its translated reason in `problem` before returning
 * false, and the caller passes that on unchanged.
 */
#include "sequence/zip_container.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/translation.h"
#include "platform/platform.h"
#include "sequence/staff_file.h"
#include "sequence/xml_document.h"

namespace {

// Signatures as little-endian numbers: 0x04034B50 is written 50 4B 03 04, the "PK\x03\x04" that
// looksLikeZip compares.
constexpr uint32_t LOCAL_HEADER = 0x04034B50;
constexpr uint32_t CENTRAL_HEADER = 0x02014B50;
constexpr uint32_t END_OF_DIRECTORY = 0x06054B50;
constexpr uint16_t STORED = 0;
constexpr uint16_t DEFLATED = 8;
constexpr uint16_t VERSION_NEEDED = 20;
// Flag bit 11 declares the names to be UTF-8, so writeZip must be given names in that encoding.
constexpr uint16_t UTF8_NAMES = 0x0800;
// 1980-01-01 00:00, the earliest date a zip entry can carry: the same staff
// always gives the same bytes.
constexpr uint16_t DOS_DATE = (0 << 9) | (1 << 5) | 1;
constexpr size_t ENTRY_LIMIT = 1000;

// Low byte first whatever the machine's own order, as zip requires; bits above the lowest 16 are
// dropped.
void put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The casts through uint8_t keep a byte such as 0xFF from being sign-extended into the upper bits
// where char is signed. Neither reader checks bounds: the caller must know that `at` + 2 or `at` +
// 4 bytes exist.
uint32_t get16(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8);
}
uint32_t get32(const std::string& s, size_t at) { return get16(s, at) | (get16(s, at + 2) << 16); }

// What the directory needs to know of an entry already written. `entry` points into the caller's
// vector, which must stay unchanged until writeZip returns; `crc` is of the data before
// compression.
struct Stored {
  const ZipEntry* entry;
  std::string bytes;
  uint32_t crc;
  uint32_t offset;
};

// One directory record as the file states it; offset, sizes and CRC are not yet checked against
// the bytes, which is left to unpack.
struct DirectoryEntry {
  std::string name;
  uint16_t flags, method;
  uint32_t crc, compressedSize, size, localOffset;
};

bool readDirectory(const std::string& s, std::vector<DirectoryEntry>& entries, std::string& problem) {
  // The end record lies in the last 22 bytes plus at most a 65535-byte comment.
  if (s.size() < 22) return problem = translated("圧縮されたファイルが壊れています。"), false;
  size_t end = std::string::npos;
  const size_t lowest = s.size() > 22 + 65535 ? s.size() - 22 - 65535 : 0;
  // Searched backwards, so the last signature wins. In a 100-byte file `at` starts at 78, the last
  // place 22 bytes fit, and goes down to 0 inclusive.
  for (size_t at = s.size() - 22 + 1; at-- > lowest;)
    if (get32(s, at) == END_OF_DIRECTORY) {
      end = at;
      break;
    }
  if (end == std::string::npos) return problem = translated("圧縮されたファイルが壊れています。"), false;
  const uint32_t count = get16(s, end + 10);
  const uint32_t size = get32(s, end + 12);
  const uint32_t offset = get32(s, end + 16);
  // All ones in these fields mean that the real value stands in a ZIP64 record, so this comes
  // before the range checks, which would call the file damaged.
  if (count == 0xFFFF || offset == 0xFFFFFFFFu) return problem = translated("ZIP64形式の圧縮ファイルは開けません。"), false;
  // Subtracting from `end`, after `offset` is known not to exceed it, cannot wrap as adding two
  // 32-bit values from the file could.
  if (count > ENTRY_LIMIT || offset > end || size > end - offset)
    return problem = translated("圧縮されたファイルが壊れています。"), false;
  size_t at = offset;
  for (uint32_t i = 0; i < count; ++i) {
    // A record has 46 fixed bytes, then name, extra field and comment. Both bounds use `end`, so
    // no record can run into the end record.
    if (at + 46 > end || get32(s, at) != CENTRAL_HEADER) return problem = translated("圧縮されたファイルが壊れています。"), false;
    DirectoryEntry e;
    e.flags = uint16_t(get16(s, at + 8));
    e.method = uint16_t(get16(s, at + 10));
    e.crc = get32(s, at + 16);
    e.compressedSize = get32(s, at + 20);
    e.size = get32(s, at + 24);
    const uint32_t nameLength = get16(s, at + 28), extra = get16(s, at + 30), comment = get16(s, at + 32);
    e.localOffset = get32(s, at + 42);
    if (at + 46 + nameLength + extra + comment > end) return problem = translated("圧縮されたファイルが壊れています。"), false;
    e.name = s.substr(at + 46, nameLength);
    at += 46 + nameLength + extra + comment;
    entries.push_back(std::move(e));
  }
  return true;
}

bool unpack(const std::string& s, const DirectoryEntry& e, std::string& out, std::string& problem) {
  if (e.flags & 0x0001) return problem = translated("暗号化された圧縮ファイルは開けません。"), false;
  if (e.size > STAFF_FILE_READ_LIMIT) return problem = translated("ファイルが大きすぎます。"), false;
  // The local header is used only for its signature and its own name and extra lengths, which may
  // differ from the directory's. With lengths 5 and 0 the data begins 35 bytes after the header's
  // start.
  const size_t at = e.localOffset;
  if (at > s.size() || s.size() - at < 30 || get32(s, at) != LOCAL_HEADER)
    return problem = translated("圧縮されたファイルが壊れています。"), false;
  const size_t data = at + 30 + get16(s, at + 26) + get16(s, at + 28);
  if (data > s.size() || e.compressedSize > s.size() - data) return problem = translated("圧縮されたファイルが壊れています。"), false;
  const std::string packed = s.substr(data, e.compressedSize);
  if (e.method == STORED) {
    out = packed;
  } else if (e.method == DEFLATED) {
    // The size was held to the limit above before being passed on here, and the result must match
    // it exactly.
    if (!platform::inflateRaw(packed, e.size, out) || out.size() != e.size)
      return problem = translated("圧縮されたファイルが壊れています。"), false;
  } else {
    return problem = translated("この圧縮方式のファイルは開けません。"), false;
  }
  if (crc32Of(out) != e.crc) return problem = translated("圧縮されたファイルが壊れています（CRCが合いません）。"), false;
  return true;
}

// The container's elements the reader looks at.
bool containerElement(const std::string& name) { return name == "rootfiles" || name == "rootfile"; }

// The length test comes first because the subtraction would wrap for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const char* suffix) {
  const std::string t = suffix;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

uint32_t crc32Of(const std::string& data) { return platform::crc32(data); }

std::string writeZip(const std::vector<ZipEntry>& entries) {
  std::vector<Stored> stored;
  std::string out;
  for (const ZipEntry& e : entries) {
    // The offset is taken before the header is appended. A first entry stored as "a.xml" with 10
    // bytes takes 30 + 5 + 10, so the second has offset 45.
    Stored s{&e, e.data, crc32Of(e.data), uint32_t(out.size())};
    // Compression replaces the copy in `s.bytes`; one failure gives up the whole container, so no
    // partial one is returned.
    if (e.deflated && !platform::deflateRaw(e.data, s.bytes)) return {};
    put32(out, LOCAL_HEADER);
    put16(out, VERSION_NEEDED);
    put16(out, UTF8_NAMES);
    put16(out, e.deflated ? DEFLATED : STORED);
    // The time, midnight; the date follows it.
    put16(out, 0);
    put16(out, DOS_DATE);
    put32(out, s.crc);
    // Compressed size first, then the original one; for a stored entry they are equal.
    put32(out, uint32_t(s.bytes.size()));
    put32(out, uint32_t(e.data.size()));
    put16(out, uint32_t(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += s.bytes;
    stored.push_back(std::move(s));
  }
  const uint32_t directory = uint32_t(out.size());
  // Same order as the local headers, and method, CRC and sizes must repeat what was written there.
  for (const Stored& s : stored) {
    put32(out, CENTRAL_HEADER);
    put16(out, VERSION_NEEDED);
    put16(out, VERSION_NEEDED);
    put16(out, UTF8_NAMES);
    put16(out, s.entry->deflated ? DEFLATED : STORED);
    put16(out, 0);
    put16(out, DOS_DATE);
    put32(out, s.crc);
    put32(out, uint32_t(s.bytes.size()));
    put32(out, uint32_t(s.entry->data.size()));
    put16(out, uint32_t(s.entry->name.size()));
    // No extra field, comment, disk number or attributes; the offset after them leads back to the
    // local header.
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, s.offset);
    out += s.entry->name;
  }
  const uint32_t directorySize = uint32_t(out.size()) - directory;
  put32(out, END_OF_DIRECTORY);
  put16(out, 0);
  put16(out, 0);
  // Entries on this disk, then in total: the same, as there is only one disk.
  put16(out, uint32_t(stored.size()));
  put16(out, uint32_t(stored.size()));
  put32(out, directorySize);
  put32(out, directory);
  put16(out, 0);
  return out;
}

bool looksLikeZip(const std::string& bytes) { return bytes.compare(0, 4, "PK\x03\x04") == 0; }

bool readMusicXmlFromZip(const std::string& bytes, std::string& score, std::string& problem) {
  std::vector<DirectoryEntry> entries;
  if (!readDirectory(bytes, entries, problem)) return false;
  std::string rootName;
  // The first container.xml alone: a directory naming it again and again
  // would have the same entry unpacked a thousand times.
  const auto container = std::find_if(entries.begin(), entries.end(),
                                      [](const DirectoryEntry& e) { return e.name == "META-INF/container.xml"; });
  if (container != entries.end()) {
    std::string text;
    // A container.xml that cannot be unpacked ends the reading, while one that is not well formed
    // leaves `rootName` empty and the search by suffix takes over.
    if (!unpack(bytes, *container, text, problem)) return false;
    const XmlReading xml = parseXml(text, containerElement);
    if (xml.root)
      if (const XmlElement* rootfiles = xml.root->child("rootfiles"))
        if (const XmlElement* rootfile = rootfiles->child("rootfile")) rootName = rootfile->attribute("full-path");
  }
  for (const DirectoryEntry& e : entries) {
    // rfind from position 0 can match only at the start, so this tests a prefix. Once a root file
    // is named, only that exact name will do, with no falling back to another entry.
    const bool chosen = rootName.empty() ? (e.name.rfind("META-INF/", 0) != 0 &&
                                            (endsWith(e.name, ".xml") || endsWith(e.name, ".musicxml")))
                                         : e.name == rootName;
    // The first match decides, even when it fails to unpack; later entries are not tried.
    if (chosen) return unpack(bytes, e, score, problem);
  }
  problem = translated("圧縮されたファイルに楽譜がありません。");
  return false;
}
