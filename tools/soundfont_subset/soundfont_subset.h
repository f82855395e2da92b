// A SoundFont file cut down to some of its presets: each kept preset with
// its zones, generators and modulators, the instruments it uses with theirs,
// and the samples those use (and their stereo partners), the sample data
// copied unchanged (compressed samples stay compressed). Indices and sample offsets are renumbered; nothing else
// changes, so that a synthesiser plays the kept presets exactly as from the
// whole file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace soundfont {

struct PresetNumber {
  uint16_t bank;
  uint16_t program;
};

// Reads `length` bytes at `offset` of the source into `into`; false when the
// source cannot give them all.
using ReadAt = std::function<bool(uint64_t offset, uint64_t length, std::string& into)>;

struct Subset {
  std::string bytes;  // the new file; empty when it could not be made
  std::string error;  // why not
  // The presets asked for that the source holds, and those it does not.
  std::vector<PresetNumber> kept;
  std::vector<PresetNumber> missing;
};

// The subset of the source, `size` bytes long, read through `read`. Every
// size and index the source states is checked against what holds it, so a
// truncated or hostile file is refused, never read beyond.
Subset makeSubset(const ReadAt& read, uint64_t size, std::span<const PresetNumber> presets);

// The same from a file on disk.
Subset makeSubsetOfFile(const std::string& path, std::span<const PresetNumber> presets);

// The major version a soundfont states: 2 for 16-bit samples, 3 for
// compressed ones (MuseScore's .sf3); 0 when it is no soundfont.
int versionOf(const ReadAt& read, uint64_t size);
int versionOfFile(const std::string& path);

}  // namespace soundfont
