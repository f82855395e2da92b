// The zip container of compressed MusicXML: entries stored or deflated, read
// with every size and offset checked against the file before it is used.
#pragma once

#include <string>
#include <vector>

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflated;  // compressed, or stored as it is
};

// The container's bytes; empty when an entry could not be compressed.
std::string writeZip(const std::vector<ZipEntry>& entries);

bool looksLikeZip(const std::string& bytes);

// The score a compressed MusicXML file holds: the root file its
// META-INF/container.xml names, or else its first .xml or .musicxml entry
// outside META-INF. False, with why in `problem`, when there is none or the
// container is damaged, encrypted or would unpack to more than the readers take.
bool readMusicXmlFromZip(const std::string& bytes, std::string& score, std::string& problem);

uint32_t crc32Of(const std::string& data);
