// The level a learner hears, rendered offline with the program's own
// settings, the same whichever soundfont plays (the program's own and every
// General MIDI soundfont installed): one piano key at the loudest volume
// peaks at -12 dBFS or above, the default volume is well heard, and ten keys
// struck at once at the loudest volume do not reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/midi_event.h"
#include "platform/sound/fluidsynth_synth.h"

namespace {

// The ten computer keys A to ; : the white keys from C4 up.
const std::vector<uint8_t> TEN_KEYS = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76};

double dbfs(double peak) { return 20 * std::log10(peak); }

// The peak of both channels over two seconds from the strike of `keys` at
// velocity 127 (as the mouse and the computer keys play) with the channel
// volume `volume`, as MidiOut sends them.
double peakOf(const std::string& soundfont, int volume, const std::vector<uint8_t>& keys) {
  platform::SynthOptions options;
  options.soundfont = soundfont;
  options.audioOutput = false;
  platform::Synthesizer synth(options);
  EXPECT_TRUE(synth.canPlay() && synth.soundfont() == soundfont) << soundfont << ": " << synth.problem();
  synth.send(packMessage(0xC0, 0));
  synth.send(packMessage(0xB0, 10, 64));
  synth.send(packMessage(0xB0, 7, uint8_t(volume)));
  for (uint8_t key : keys) synth.send(packMessage(0x90, key, 127));
  const int frames = 2 * synth.sampleRate();
  std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
  // In blocks the size of the driver's, as it renders.
  for (int done = 0; done < frames; done += synth.periodSize())
    synth.render(left.data() + done, right.data() + done, std::min(synth.periodSize(), frames - done));
  double peak = 0;
  for (size_t i = 0; i < left.size(); ++i)
    peak = std::max({peak, double(std::fabs(left[i])), double(std::fabs(right[i]))});
  return peak;
}

TEST(Level, OneKeyIsWellHeardAndTenKeysDoNotClip) {
  struct Case {
    const char* what;
    int volume;
    std::vector<uint8_t> keys;
    double atLeastDbfs, belowDbfs;
  };
  const Case cases[] = {
      {"middle C at volume 100", 100, {60}, -12.0, -6.0},
      {"middle C at volume 50 (the default)", 50, {60}, -24.0, -12.0},
      {"ten keys at volume 100", 100, TEN_KEYS, -6.0, 0.0},
      // The gain is measured on middle C: the other octaves within a few
      // decibels of it, as the soundfont's piano is even.
      {"C2 at volume 100", 100, {36}, -13.5, -6.5},
      {"C3 at volume 100", 100, {48}, -13.5, -6.5},
      {"C5 at volume 100", 100, {72}, -13.5, -6.5},
      {"C6 at volume 100", 100, {84}, -13.5, -6.5},
  };
  std::vector<std::string> soundfonts = platform::existingSoundfonts();
  if (std::filesystem::exists(VELANTI_BUILT_SOUNDFONT)) soundfonts.insert(soundfonts.begin(), VELANTI_BUILT_SOUNDFONT);
  if (soundfonts.empty()) GTEST_SKIP() << "no General MIDI soundfont is installed";
  for (const std::string& soundfont : soundfonts)
    for (const Case& c : cases) {
      SCOPED_TRACE(soundfont + ", " + c.what);
      const double peak = peakOf(soundfont, c.volume, c.keys);
      std::printf("%s, %s: peak %.3f of full scale (%.1f dBFS)\n", soundfont.c_str(), c.what, peak, dbfs(peak));
      EXPECT_GE(dbfs(peak), c.atLeastDbfs);
      EXPECT_LT(dbfs(peak), c.belowDbfs);
    }
}

}  // namespace
