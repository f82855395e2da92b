// The program's own soundfont, cut by the build from the system's one: each
// preset the program plays must sound from it exactly as from the whole
// soundfont it was cut from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/midi_event.h"
#include "platform/sound/fluidsynth_synth.h"
#include "sound/programs_in_use.h"

namespace {

using Samples = std::vector<float>;

constexpr int RATE = 48000;
constexpr int BLOCK = 64;

bool exists(const std::string& path) { return std::filesystem::is_regular_file(path); }

// What the build made, and the soundfont it was made from, as the build
// noted beside it. Where any General MIDI soundfont is installed the build
// can make one: its absence is a fault, not a reason to skip.
struct Soundfonts : ::testing::Test {
  void SetUp() override {
    if (platform::existingSoundfonts().empty()) GTEST_SKIP() << "no General MIDI soundfont is installed";
    ASSERT_TRUE(exists(own)) << own << " was not made although a General MIDI soundfont is installed";
    std::ifstream(own + ".source") >> full;
    ASSERT_TRUE(exists(full)) << "the soundfont " << own << " was cut from is not named beside it";
  }
  std::string own = VELANTI_BUILT_SOUNDFONT;
  std::string full;
};

struct Step {
  uint32_t message;
  double thenSeconds;  // rendered after it
};

// Notes low to high at several velocities, overlapping, a change of volume
// while they sound, then every release with its tail.
const std::vector<Step> PHRASE = {
    {packMessage(0x90, 36, 127), 0.25}, {packMessage(0x90, 60, 64), 0.25}, {packMessage(0x90, 84, 100), 0.2},
    {packMessage(0x90, 96, 30), 0.2},   {packMessage(0xB0, 7, 80), 0.3},  {packMessage(0x80, 36, 64), 0.1},
    {packMessage(0x90, 60, 0), 0.1},    {packMessage(0x80, 84, 64), 0.0}, {packMessage(0x80, 96, 64), 1.5},
};

struct Rendering {
  Samples left, right;
};

Rendering play(const std::string& soundfont, uint8_t program, std::string& problem) {
  platform::SynthOptions options;
  options.soundfont = soundfont;
  options.audioOutput = false;
  options.sampleRate = RATE;
  platform::Synthesizer synth(options);
  Rendering out;
  if (!synth.canPlay() || synth.soundfont() != soundfont) {
    problem = soundfont + ": " + synth.problem();
    return out;
  }
  synth.send(packMessage(0xC0, program));
  for (const Step& step : PHRASE) {
    synth.send(step.message);
    // In blocks, as an audio driver asks for them.
    for (int left = int(step.thenSeconds * RATE); left > 0; left -= BLOCK) {
      const size_t at = out.left.size();
      out.left.resize(at + BLOCK);
      out.right.resize(at + BLOCK);
      synth.render(&out.left[at], &out.right[at], BLOCK);
    }
  }
  return out;
}

double peak(const Samples& x) {
  double p = 0;
  for (float v : x) p = std::max(p, double(std::fabs(v)));
  return p;
}

// The first frame where the two differ, or -1.
long firstDifference(const Samples& a, const Samples& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return long(i);
  return -1;
}

// Bit for bit: the same generators, modulators and sample points go through
// the same arithmetic in the same order, so not even rounding may differ.
TEST_F(Soundfonts, EachProgramSoundsFromTheProgramsOwnExactlyAsFromTheWholeOne) {
  const ProgramSet programs = programsInUse();
  for (size_t i = 0; i < programs.count; ++i) {
    const uint8_t program = programs.programs[i];
    SCOPED_TRACE("program " + std::to_string(program));
    std::string problem;
    const Rendering expected = play(full, program, problem);
    const Rendering got = play(own, program, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    // A silent preset would make the comparison say nothing.
    ASSERT_GT(peak(expected.left) + peak(expected.right), 0.01);
    EXPECT_EQ(firstDifference(got.left, expected.left), -1);
    EXPECT_EQ(firstDifference(got.right, expected.right), -1);
  }
}

// The programs nobody selects are not in it: the other presets' tables and
// samples are what the program's memory is spared.
TEST_F(Soundfonts, HoldsNoOtherProgram) {
  const ProgramSet programs = programsInUse();
  for (uint8_t program : {uint8_t(1), uint8_t(40), uint8_t(126)}) {
    ASSERT_FALSE(programs.holds(program));
    SCOPED_TRACE("program " + std::to_string(program));
    std::string problem;
    const Rendering whole = play(full, program, problem);
    const Rendering cut = play(own, program, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_NE(firstDifference(cut.left, whole.left), -1);
  }
}

// A broken one of its own (the program tries it first) is passed over with
// one line, and the system's one plays.
TEST_F(Soundfonts, ABrokenOwnOneIsPassedOverForTheSystemsOne) {
  const std::filesystem::path broken =
      std::filesystem::temp_directory_path() / ("velanti-own-" + std::to_string(::getpid()) + ".sf2");
  {
    // The real file's head: its header promises all the rest.
    std::ifstream in(own, std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    std::ofstream(broken, std::ios::binary) << head;
  }
  platform::SynthOptions options;
  options.soundfonts = {broken.string(), full};
  options.audioOutput = false;
  ::testing::internal::CaptureStderr();
  platform::Synthesizer synth(options);
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::filesystem::remove(broken);
  ASSERT_TRUE(synth.canPlay()) << synth.problem();
  EXPECT_EQ(synth.soundfont(), full);
  EXPECT_NE(said.find(broken.string()), std::string::npos) << said;
}

}  // namespace
