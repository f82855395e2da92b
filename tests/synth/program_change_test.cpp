// A change of instrument is a message like any other: it must not hold up
// the window while the preset's samples are read (a compressed soundfont
// decodes them, a busy disk takes its time). Every program the synthesiser
// is told of has its samples read as the synthesiser is made; selecting one
// later reads nothing and returns at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "base/midi_event.h"
#include "platform/sound/fluidsynth_synth.h"
#include "tests/support/soundfont_writer.h"

namespace {

using namespace fixture;
using Clock = std::chrono::steady_clock;

constexpr int RATE = 48000;
constexpr size_t POINTS = 44100;  // a second of each sample
constexpr auto SLOW_READ = std::chrono::milliseconds(300);
// Far below one slow read, far above what handing a message over takes.
constexpr double AT_ONCE_MS = 50;

std::vector<int16_t> sine(double hz) {
  std::vector<int16_t> p(POINTS);
  for (size_t i = 0; i < POINTS; ++i) p[i] = int16_t(10000 * std::sin(2 * M_PI * hz * double(i) / 44100));
  return p;
}

// Three programs, each its instrument and sample; at middle C program 0
// sounds middle C, program 11 the octave above, program 20 the fifth above.
Font threePrograms() {
  Font f;
  const uint16_t programs[] = {0, 11, 20};
  const double hz[] = {261.63, 523.25, 392.0};
  for (uint16_t i = 0; i < 3; ++i) {
    f.presets.push_back({"P" + std::to_string(i), programs[i], 0, {{{{INSTRUMENT, i}}, {}}}});
    f.instruments.push_back({"I" + std::to_string(i), 0, 0, {{{{SAMPLE_ID, i}}, {}}}});
    f.samples.push_back({"S" + std::to_string(i), sine(hz[i])});
  }
  return f;
}

double energyAt(const std::vector<float>& x, double hz) {
  const double c = 2 * std::cos(2 * M_PI * hz / RATE);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

struct SlowSoundfont : ::testing::Test {
  void SetUp() override {
    std::ofstream(path, std::ios::binary) << write(threePrograms());
    // Sample data alone is read in pieces this large; the tables in small ones.
    platform::setSoundfontReadHook([this](size_t bytes) {
      if (bytes < POINTS) return;
      ++sampleReads;
      std::this_thread::sleep_for(SLOW_READ);
    });
  }
  void TearDown() override {
    platform::setSoundfontReadHook({});
    std::filesystem::remove(path);
  }

  // The time `message` takes to hand over, in milliseconds.
  double sendTime(platform::Synthesizer& synth, uint32_t message) {
    const auto start = Clock::now();
    synth.send(message);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  std::vector<float> middleC(platform::Synthesizer& synth) {
    synth.send(packMessage(0x90, 60, 127));
    std::vector<float> left(RATE / 4), right(left.size());
    synth.render(left.data(), right.data(), int(left.size()));
    synth.send(packMessage(0x80, 60, 0));
    return left;
  }

  const std::string path = (std::filesystem::temp_directory_path() /
                            ("velanti-slow-" + std::to_string(::getpid()) + ".sf2")).string();
  std::atomic<int> sampleReads{0};
};

TEST_F(SlowSoundfont, AProgramChangeReadsNothingAndReturnsAtOnce) {
  platform::SynthOptions options;
  options.soundfont = path;
  options.audioOutput = false;
  options.sampleRate = RATE;
  options.programs = {0, 11};
  platform::Synthesizer synth(options);
  ASSERT_TRUE(synth.canPlay()) << synth.problem();
  EXPECT_EQ(sampleReads, 2) << "the samples of the programs told of are read as the synthesiser is made";

  sampleReads = 0;
  for (uint8_t program : {11, 0, 11}) {
    SCOPED_TRACE("program " + std::to_string(program));
    EXPECT_LT(sendTime(synth, packMessage(0xC0, program)), AT_ONCE_MS);
    EXPECT_EQ(sampleReads, 0);
  }
  // The change took effect: middle C now sounds an octave up.
  const std::vector<float> octave = middleC(synth);
  EXPECT_GT(energyAt(octave, 523.25), 100 * energyAt(octave, 261.63));

  // A program nobody told of is read as it is selected, on the caller's
  // thread: what the checks above would see if the others were too.
  const double slowMs = std::chrono::duration<double, std::milli>(SLOW_READ).count();
  EXPECT_GE(sendTime(synth, packMessage(0xC0, 20)), 0.9 * slowMs);
  EXPECT_EQ(sampleReads, 1);
}

}  // namespace
