// Makes the program's own soundfont: the presets it ever plays, cut from a
// General MIDI soundfont of the system, so that loading it costs a few tables
// and samples instead of all of them. The source is the best one installed
// for the purpose: a soundfont of 16-bit samples (FluidR3, TimGM6mb, in the
// order the program looks for them) before a compressed one (MuseScore's
// .sf3), whose samples stay compressed in the cut. With no usable soundfont it
// makes none and the build goes on: the program then loads the system's
// soundfont itself.
//   soundfont_subset OUTPUT            from the best soundfont installed
//   soundfont_subset --from FILE OUTPUT
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/fluidsynth_synth.h"
#include "settings/file_access.h"
#include "sound/programs_in_use.h"
#include "tools/soundfont_subset/soundfont_subset.h"

namespace {

// The installed soundfonts, each file once (the default-GM names are links
// to others), those of 16-bit samples first, each kind in the order the
// program looks for them.
std::vector<std::string> soundfontsBestFirst() {
  std::vector<std::string> uncompressed, compressed;
  std::set<std::filesystem::path> files;
  for (const char* place : platform::SOUNDFONT_PLACES) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(place, error);
    if (error || !files.insert(file).second) continue;
    const int version = soundfont::versionOfFile(place);
    if (version == 2) uncompressed.push_back(place);
    if (version == 3) compressed.push_back(place);
  }
  uncompressed.insert(uncompressed.end(), compressed.begin(), compressed.end());
  return uncompressed;
}

std::string readAll(const std::string& path) {
  std::string bytes;
  const int fd = openRegularFileForReading(path);
  if (fd < 0) return bytes;
  char buffer[1 << 16];
  while (const size_t n = readUpTo(fd, buffer, sizeof buffer)) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

// Beside the soundfont, the file it was cut from: the package carries it
// only when the licence in its copyright file is that file's.
std::string sourceNote(const std::string& output) { return output + ".source"; }

bool writeIfChanged(const std::string& path, const std::string& bytes) {
  return readAll(path) == bytes || writeWholeFile(path, bytes) == FileWrite::Written;
}

// None is made: one from an earlier build would be of another soundfont.
int withoutSubset(const std::string& output, const std::string& why) {
  std::printf("soundfont_subset: %s; the program will load the system's soundfont\n", why.c_str());
  ::unlink(output.c_str());
  ::unlink(sourceNote(output).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string output;
  if (argc == 2) {
    output = argv[1];
    sources = soundfontsBestFirst();
  } else if (argc == 4 && std::string(argv[1]) == "--from") {
    sources = {argv[2]};
    output = argv[3];
  } else {
    std::fprintf(stderr, "usage: soundfont_subset [--from SOUNDFONT] OUTPUT\n");
    return 2;
  }
  if (sources.empty()) return withoutSubset(output, "no General MIDI soundfont is installed");

  std::vector<soundfont::PresetNumber> presets;
  const ProgramSet programs = programsInUse();
  for (size_t i = 0; i < programs.count; ++i) presets.push_back({0, programs.programs[i]});
  std::string source, refusals;
  soundfont::Subset subset;
  for (const std::string& candidate : sources) {
    subset = soundfont::makeSubsetOfFile(candidate, presets);
    if (!subset.bytes.empty()) {
      source = candidate;
      break;
    }
    refusals += (refusals.empty() ? "" : "; ") + candidate + ": " + subset.error;
  }
  if (source.empty()) return withoutSubset(output, refusals);
  if (!refusals.empty()) std::printf("soundfont_subset: passed over %s\n", refusals.c_str());
  for (const soundfont::PresetNumber& missing : subset.missing)
    std::printf("soundfont_subset: %s has no program %u\n", source.c_str(), unsigned(missing.program));
  // Written only when it changes, so that what depends on it is not remade.
  const bool changed = readAll(output) != subset.bytes;
  std::error_code error;
  const std::string cutFrom = std::filesystem::canonical(source, error).string();
  if (!writeIfChanged(output, subset.bytes) || !writeIfChanged(sourceNote(output), cutFrom + "\n")) {
    std::fprintf(stderr, "soundfont_subset: %s could not be written\n", output.c_str());
    return 1;
  }
  if (changed)
    std::printf("soundfont_subset: %s, %zu bytes, from %s\n", output.c_str(), subset.bytes.size(), cutFrom.c_str());
  return 0;
}
