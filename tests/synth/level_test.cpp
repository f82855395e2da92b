// The level a learner hears, rendered offline with the installed soundfont
// and the program's own settings: one piano key at the loudest volume peaks
// at -12 dBFS or above, the default volume is well heard, and ten keys
// struck at once at the loudest volume do not reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/midi_event.h"
#include "platform/sound/fluidsynth_synth.h"

namespace {

// The ten computer keys A to ; : the white keys from C4 up.
constexpr uint8_t TEN_KEYS[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76};

double dbfs(double peak) { return 20 * std::log10(peak); }

// The peak of both channels over two seconds from the strike of `keys` at
// velocity 127 (as the mouse and the computer keys play) with the channel
// volume `volume`, as MidiOut sends them.
double peakOf(int volume, size_t keys) {
  platform::SynthOptions options;
  options.soundfont = platform::findSoundfont();
  options.audioOutput = false;
  platform::Synthesizer synth(options);
  EXPECT_TRUE(synth.canPlay()) << synth.problem();
  synth.send(packMessage(0xC0, 0));
  synth.send(packMessage(0xB0, 10, 64));
  synth.send(packMessage(0xB0, 7, uint8_t(volume)));
  for (size_t i = 0; i < keys; ++i) synth.send(packMessage(0x90, TEN_KEYS[i], 127));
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
    size_t keys;
    double atLeastDbfs, belowDbfs;
  };
  const Case cases[] = {
      {"one key at volume 100", 100, 1, -12.0, -6.0},
      {"one key at volume 50 (the default)", 50, 1, -24.0, -12.0},
      {"ten keys at volume 100", 100, 10, -6.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double peak = peakOf(c.volume, c.keys);
    std::printf("%s: peak %.3f of full scale (%.1f dBFS)\n", c.what, peak, dbfs(peak));
    EXPECT_GE(dbfs(peak), c.atLeastDbfs);
    EXPECT_LT(dbfs(peak), c.belowDbfs);
  }
}

}  // namespace
