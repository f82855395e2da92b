// The General MIDI synthesiser behind the MIDI port: one FluidSynth synth
// with the system's soundfont and, for the program, one audio driver.
// Nothing here names FluidSynth, so tests and benches use it as plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Where the General MIDI soundfont is looked for; the first file that exists
// wins. Empty when there is none.
constexpr std::array<const char*, 6> SOUNDFONT_PLACES = {
    "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
std::string findSoundfont();

struct SynthOptions {
  std::string soundfont;     // the file to load
  bool audioOutput = true;   // false: nothing plays, the owner renders
  int sampleRate = 48000;
  // The audio driver's buffering: periodSize x periods frames in all.
  int periodSize = 128;
  int periods = 2;
};

class Synthesizer {
 public:
  explicit Synthesizer(const SynthOptions& options);
  ~Synthesizer();
  Synthesizer(const Synthesizer&) = delete;
  Synthesizer& operator=(const Synthesizer&) = delete;

  // The synth exists and its soundfont is loaded.
  bool canPlay() const;
  bool hasAudioOutput() const;
  // Why it cannot play or has no audio output; empty when nothing is wrong.
  const std::string& problem() const { return problem_; }
  const std::string& audioDriverName() const { return driverName_; }
  double soundfontLoadMs() const { return soundfontLoadMs_; }
  int sampleRate() const { return options_.sampleRate; }
  int periodSize() const { return options_.periodSize; }
  int periods() const { return options_.periods; }
  // What the audio driver is configured to buffer, in milliseconds.
  double outputLatencyMs() const;

  // Hands one packed short message (status in bits 0..7, data in 8..15 and
  // 16..23) to the synthesiser at once; only channel 1 is played.
  void send(uint32_t packedMessage);

  // The next `frames` of stereo output, for a synthesiser made without
  // audio output (the audio driver renders otherwise).
  void render(float* left, float* right, int frames);

 private:
  struct Handles;
  bool makeSynth();
  bool loadSoundfont();
  bool openAudioDriver();

  SynthOptions options_;
  std::unique_ptr<Handles> handles;
  std::string problem_;
  std::string driverName_;
  double soundfontLoadMs_ = 0;
};

// The MIDI port's synthesiser while the port is open and can play, or null.
Synthesizer* midiPortSynthesizer();

// Called with every message the program sends through the port, just before
// the synthesiser gets it (also when the port is silent); empty stops it.
void setMidiSendObserver(std::function<void(uint32_t packedMessage)> observer);

}  // namespace platform
