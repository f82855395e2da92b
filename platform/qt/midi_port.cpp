// The MIDI port of the program: an embedded synthesiser that plays each
// message the moment it is sent. With no soundfont or no audio output the
// program runs on in silence and says once on standard error why.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/qt/fluidsynth_synth.h"

namespace platform {

namespace {

struct Port {
  std::unique_ptr<Synthesizer> synth;
  std::function<void(uint32_t)> observer;
  bool silenceReported = false;
  std::FILE* trace = nullptr;
};

// A function-local static: MidiOut, a global, opens the port before main
// runs, and the port then outlives it.
Port& port() {
  static Port state;
  return state;
}

void reportSilence(Port& p, const std::string& why) {
  if (p.silenceReported) return;
  p.silenceReported = true;
  std::fprintf(stderr, "velanti: running without sound: %s\n", why.c_str());
}

std::string soundfontMissing() {
  std::string text = "no General MIDI soundfont found (looked for";
  for (const char* place : SOUNDFONT_PLACES) text += std::string(" ") + place;
  return text + ")";
}

// Widget tests set this, so that they never need a sound device.
bool silentRun() { return std::getenv("VELANTI_SILENT") != nullptr; }

// End-to-end tests name a file here to read every message the synthesiser is
// given, one hexadecimal packed message a line, as it is sent.
void openTrace(Port& p) {
  const char* path = std::getenv("VELANTI_MIDI_TRACE");
  if (p.trace || !path || *path == '\0') return;
  p.trace = std::fopen(path, "ae");
}

}  // namespace

void midiOpen() {
  Port& p = port();
  p.synth.reset();
  openTrace(p);
  SynthOptions options;
  options.soundfont = findSoundfont();
  options.audioOutput = !silentRun();
  if (options.soundfont.empty()) {
    reportSilence(p, soundfontMissing());
    return;
  }
  auto synth = std::make_unique<Synthesizer>(options);
  if (!synth->canPlay() || (options.audioOutput && !synth->hasAudioOutput())) {
    reportSilence(p, synth->problem());
    return;
  }
  p.synth = std::move(synth);
}

void midiSend(uint32_t packedMessage) {
  Port& p = port();
  if (p.observer) p.observer(packedMessage);
  if (p.trace) {
    std::fprintf(p.trace, "%06x\n", unsigned(packedMessage));
    std::fflush(p.trace);
  }
  if (p.synth) p.synth->send(packedMessage);
}

void midiClose() {
  Port& p = port();
  p.synth.reset();
  if (p.trace) std::fclose(p.trace);
  p.trace = nullptr;
}

Synthesizer* midiPortSynthesizer() { return port().synth.get(); }

void setMidiSendObserver(std::function<void(uint32_t)> observer) { port().observer = std::move(observer); }

}  // namespace platform
