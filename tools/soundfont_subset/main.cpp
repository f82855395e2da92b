// Makes the program's own soundfont: the presets it ever plays, cut from the
// system's General MIDI soundfont (the first one found where the program
// looks), so that loading it costs a few tables and samples instead of all
// of them. With no usable soundfont it makes none and the build goes on: the
// program then loads the system's soundfont itself.
//   soundfont_subset OUTPUT            from the first soundfont found
//   soundfont_subset --from FILE OUTPUT
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/fluidsynth_synth.h"
#include "settings/file_access.h"
#include "sound/programs_in_use.h"
#include "tools/soundfont_subset/soundfont_subset.h"

namespace {

std::string firstSoundfont() {
  for (const char* place : platform::SOUNDFONT_PLACES) {
    const int fd = openRegularFileForReading(place);
    if (fd < 0) continue;
    ::close(fd);
    return place;
  }
  return {};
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
  std::string source, output;
  if (argc == 2) {
    output = argv[1];
    source = firstSoundfont();
  } else if (argc == 4 && std::string(argv[1]) == "--from") {
    source = argv[2];
    output = argv[3];
  } else {
    std::fprintf(stderr, "usage: soundfont_subset [--from SOUNDFONT] OUTPUT\n");
    return 2;
  }
  if (source.empty()) return withoutSubset(output, "no General MIDI soundfont is installed");

  std::vector<soundfont::PresetNumber> presets;
  const ProgramSet programs = programsInUse();
  for (size_t i = 0; i < programs.count; ++i) presets.push_back({0, programs.programs[i]});
  const soundfont::Subset subset = soundfont::makeSubsetOfFile(source, presets);
  if (subset.bytes.empty()) return withoutSubset(output, source + ": " + subset.error);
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
