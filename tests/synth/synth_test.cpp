// The real synthesiser with the installed soundfont, rendered offline (no
// audio device): the messages the program sends must be heard as meant.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

#include "base/midi_event.h"
#include "tests/support/soundfont_writer.h"
#include "platform/sound/fluidsynth_synth.h"

namespace {

using Samples = std::vector<float>;

constexpr int RATE = 48000;
constexpr double C4_HZ = 261.63;
constexpr uint32_t C4_ON = packMessage(0x90, 60, 127);

double rms(const Samples& x, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < x.size(); ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(x.size() - from));
}

// The level of the last 50 ms.
double tailLevel(const Samples& x) { return rms(x, x.size() - RATE / 20); }

// Energy at one frequency, by the Goertzel recurrence.
double energyAt(const Samples& x, double hz) {
  const double c = 2 * std::cos(2 * M_PI * hz / RATE);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// How much of the energy of the first eight harmonics lies above the
// fundamental: a piano is rich in overtones, a vibraphone nearly pure.
double overtoneShare(const Samples& x, double fundamental) {
  std::vector<double> e;
  for (int k = 1; k <= 8; ++k) e.push_back(energyAt(x, k * fundamental));
  return 1.0 - e[0] / std::accumulate(e.begin(), e.end(), 0.0);
}

struct Synth : ::testing::Test {
  void SetUp() override { remake(); }

  void remake() {
    platform::SynthOptions options;
    options.soundfont = platform::findSoundfont();
    ASSERT_FALSE(options.soundfont.empty()) << "no General MIDI soundfont installed";
    options.audioOutput = false;
    options.sampleRate = RATE;
    synth = std::make_unique<platform::Synthesizer>(options);
    ASSERT_TRUE(synth->canPlay()) << synth->problem();
  }

  void send(uint32_t message) { synth->send(message); }

  // The next `seconds` of output, left and right mixed.
  Samples render(double seconds) {
    const size_t n = size_t(seconds * RATE);
    Samples left(n), right(n), mix(n);
    synth->render(left.data(), right.data(), int(n));
    for (size_t i = 0; i < n; ++i) mix[i] = 0.5f * (left[i] + right[i]);
    return mix;
  }

  // The level of a C4 struck after `setup`, over its first half second.
  double c4Level(std::initializer_list<uint32_t> setup) {
    remake();
    for (uint32_t m : setup) send(m);
    send(C4_ON);
    return rms(render(0.5));
  }

  std::unique_ptr<platform::Synthesizer> synth;
};

TEST_F(Synth, ANoteSoundsUntilReleasedAndIsSilentASecondAfter) {
  struct Case {
    const char* what;
    uint32_t release;
  };
  const Case cases[] = {
      {"note-on with velocity 0", packMessage(0x90, 60, 0)},
      {"note-off", packMessage(0x80, 60, 127)},
      {"all notes off", packMessage(0xB0, 123, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remake();
    EXPECT_LT(rms(render(0.1)), 1e-6);
    send(C4_ON);
    const double sounding = rms(render(0.5));
    EXPECT_GT(sounding, 1e-3);
    // Held on, the note is still well heard a second later.
    Samples held = render(1.0);
    EXPECT_GT(tailLevel(held), sounding / 100);
    send(c.release);
    EXPECT_LT(tailLevel(render(1.0)), sounding / 1000);
  }
}

TEST_F(Synth, AllNotesOffSilencesAChord) {
  for (uint8_t note : {60, 64, 67}) send(packMessage(0x90, note, 127));
  const double sounding = rms(render(0.5));
  ASSERT_GT(sounding, 1e-3);
  send(packMessage(0xB0, 123, 0));
  EXPECT_LT(tailLevel(render(1.0)), sounding / 1000);
}

TEST_F(Synth, OnlyChannelOneIsPlayed) {
  send(packMessage(0x91, 60, 127));
  send(packMessage(0x99, 38, 127));
  EXPECT_LT(rms(render(0.5)), 1e-6);
}

TEST_F(Synth, ChannelVolumeChangesTheLevel) {
  const double loud = c4Level({packMessage(0xB0, 7, 100)});
  const double soft = c4Level({packMessage(0xB0, 7, 25)});
  const double none = c4Level({packMessage(0xB0, 7, 0)});
  EXPECT_GT(loud, 4 * soft);
  EXPECT_GT(soft, 1e-5);
  EXPECT_LT(none, 1e-6);
}

TEST_F(Synth, AProgramChangeChangesTheTimbre) {
  auto share = [&](uint8_t program) {
    remake();
    send(packMessage(0xC0, program));
    send(C4_ON);
    render(0.05);  // past the attack
    return overtoneShare(render(0.5), C4_HZ);
  };
  const double piano = share(0);
  const double vibraphone = share(11);
  EXPECT_GT(piano, 0.05);
  EXPECT_LT(vibraphone, piano / 5);
  // And back: program 0 is the piano again after another program.
  remake();
  send(packMessage(0xC0, 11));
  send(packMessage(0xC0, 0));
  send(C4_ON);
  render(0.05);
  EXPECT_NEAR(overtoneShare(render(0.5), C4_HZ), piano, piano / 4);
}

TEST(SynthPlaces, TheSoundfontIsFoundWhereTheSystemInstallsIt) {
  const std::string found = platform::findSoundfont();
  EXPECT_FALSE(found.empty());
  bool listed = false;
  for (const char* place : platform::SOUNDFONT_PLACES) listed = listed || found == place;
  EXPECT_TRUE(listed);
}

TEST(SynthPlaces, AMissingSoundfontLeavesASilentSynthesiserThatSaysWhy) {
  platform::SynthOptions options;
  options.soundfont = "/nonexistent/none.sf2";
  options.audioOutput = false;
  platform::Synthesizer synth(options);
  EXPECT_FALSE(synth.canPlay());
  EXPECT_NE(synth.problem().find("/nonexistent/none.sf2"), std::string::npos);
  synth.send(C4_ON);  // harmless
}

// A soundfont of the list that exists but cannot be loaded is passed over
// with one line naming it, and the next one plays.
struct BrokenSoundfont : ::testing::Test {
  void SetUp() override {
    real = platform::findSoundfont();
    ASSERT_FALSE(real.empty()) << "no General MIDI soundfont installed";
    // The program's own port (MidiOut is linked in) builds its synthesiser
    // on a thread, holding standard error back while it loads: over before
    // standard error is captured here.
    platform::midiPortSynthesizer();
    folder = std::filesystem::temp_directory_path() / ("velanti-sf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // The real soundfont's first `bytes`: its header promises far more.
  std::string truncated(size_t bytes) {
    std::ifstream in(real, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), std::streamsize(bytes));
    return head;
  }

  std::string real;
  std::filesystem::path folder;
};

TEST_F(BrokenSoundfont, IsSkippedWithOneLineAndTheNextOnePlays) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not a soundfont", std::string(4096, 'x')},
      {"truncated", truncated(64 * 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string broken = write("broken.sf2", c.bytes);
    platform::SynthOptions options;
    options.soundfonts = {broken, real};
    options.audioOutput = false;
    ::testing::internal::CaptureStderr();
    platform::Synthesizer synth(options);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(synth.canPlay()) << synth.problem();
    EXPECT_EQ(synth.soundfont(), real);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(broken), std::string::npos) << said;
    synth.send(C4_ON);
    Samples left(RATE / 2), right(RATE / 2);
    synth.render(left.data(), right.data(), RATE / 2);
    EXPECT_GT(rms(left), 1e-3);
  }
}

TEST_F(BrokenSoundfont, WhenNoneLoadsTheSynthesiserIsSilentAndSaysWhy) {
  platform::SynthOptions options;
  options.soundfonts = {write("a.sf2", "RIFF"), write("b.sf2", std::string(100, '\0'))};
  options.audioOutput = false;
  ::testing::internal::CaptureStderr();
  platform::Synthesizer synth(options);
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(synth.canPlay());
  EXPECT_NE(synth.problem().find("b.sf2"), std::string::npos) << synth.problem();
  synth.send(C4_ON);  // harmless
}

// The list of places: each file once, missing ones left out, in order.
TEST_F(BrokenSoundfont, EachExistingFileOfThePlacesIsTriedOnceInOrder) {
  const std::string a = write("a.sf2", "a"), b = write("b.sf2", "b");
  const std::filesystem::path link = folder / "link.sf2";
  std::filesystem::create_symlink(b, link);
  const std::string missing = (folder / "missing.sf2").string();
  const std::string linkName = link.string();
  const char* places[] = {missing.c_str(), linkName.c_str(), a.c_str(), b.c_str(), folder.c_str()};
  EXPECT_EQ(platform::existingSoundfonts(places), (std::vector<std::string>{linkName, a}));
}

// One with compressed samples comes after the 16-bit ones, wherever it
// stands among the places (MuseScore's default-GM.sf3 stands first).
TEST_F(BrokenSoundfont, ACompressedOneComesAfterThoseOf16BitSamples) {
  fixture::Font font;
  const std::string plain = write("plain.sf2", fixture::write(font));
  font.version = 3;
  const std::string compressed = write("compressed.sf3", fixture::write(font));
  const char* places[] = {compressed.c_str(), plain.c_str()};
  EXPECT_EQ(platform::existingSoundfonts(places), (std::vector<std::string>{plain, compressed}));
}

}  // namespace
