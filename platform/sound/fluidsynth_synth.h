// The General MIDI synthesiser behind the MIDI port: one FluidSynth synth
// with the system's soundfont and, for the program, one audio output (its
// own PulseAudio stream, or one of FluidSynth's drivers).
// Nothing here names FluidSynth, so tests and benches use it as plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Where the General MIDI soundfont is looked for, best first.
constexpr std::array<const char*, 6> SOUNDFONT_PLACES = {
    "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
// The places of `places` that hold a file, in their order, each file once
// (the default-GM names are links to one of the others), except that those
// with compressed samples (MuseScore's .sf3) come after all the others: the
// same sound whether MuseScore is installed or not, and no sample decoded.
std::vector<std::string> existingSoundfonts(std::span<const char* const> places = SOUNDFONT_PLACES);
// The first of them; empty when there is none.
std::string findSoundfont();

// The program's own soundfont, the presets it plays cut from the system's
// by the build, and installed in the program's data folder.
constexpr const char* PROGRAM_SOUNDFONT_NAME = "velanti-gm.sf2";
// The soundfonts the program tries, best first: its own, beside the running
// binary (a build's) and in the data folder installed with it, then the
// system's ones (existingSoundfonts()), which play when its own is missing or
// does not load.
std::vector<std::string> programSoundfonts();

struct SynthOptions {
  // The files to load, tried in order until one loads: `soundfont` first
  // when given, then `soundfonts`.
  std::string soundfont;
  std::vector<std::string> soundfonts;
  bool audioOutput = true;   // false: nothing plays, the owner renders
  // The audio driver tried first (a FluidSynth driver name, or
  // "pulse-stream", the program's own stream on a PulseAudio server), before
  // the others; empty: the program's own stream first, then the library's
  // default driver and its others.
  std::string driver;
  int sampleRate = 48000;
  // The audio driver's buffering: periodSize x periods frames in all. Four
  // periods of 128 frames (10.7 ms) keep the note's onset within 15 ms of
  // the press and hold the sound when the machine is busy; with two, the
  // sound server grants three and the sound breaks up under load.
  int periodSize = 128;
  int periods = 4;
  // The program's own PulseAudio stream: the sound the server keeps queued
  // and the least it asks for at a time, in frames. (The server's own
  // buffer is about half of what the queue holds beyond two requests.)
  int streamBufferFrames = 768;
  int streamRequestFrames = 192;
  // Voices sounding at once: a chord of held keys and the release tails of
  // the keys before it, two voices a note in the stereo presets.
  int polyphony = 64;
  // The programs (of bank 0) that will be selected: their samples are read
  // while the synthesiser is made, and stay in memory, so that selecting
  // one of them reads nothing. Another program reads its samples when it
  // is selected, on the caller's thread.
  std::vector<uint8_t> programs;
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
  // The driver of the last output that opened, kept while the output is
  // closed; empty when none ever opened.
  const std::string& lastWorkingDriver() const { return workedDriver_; }
  const std::string& soundfont() const { return loadedSoundfont_; }
  double soundfontLoadMs() const { return soundfontLoadMs_; }
  // The master gain measured for the soundfont loaded.
  double gain() const { return gain_; }
  int sampleRate() const { return options_.sampleRate; }
  int periodSize() const { return options_.periodSize; }
  int periods() const { return options_.periods; }
  int polyphony() const;
  // What the audio driver is configured to buffer, in milliseconds.
  double outputLatencyMs() const;

  // Hands one packed short message (status in bits 0..7, data in 8..15 and
  // 16..23) to the synthesiser at once; only channel 1 is played.
  void send(uint32_t packedMessage);

  // The next `frames` of stereo output, for a synthesiser made without
  // audio output or whose output has been closed (the audio driver renders
  // otherwise).
  void render(float* left, float* right, int frames);

  // Frames the audio driver has asked for since it was opened: it stops
  // counting when the output is lost, and while it rests.
  uint64_t framesRendered() const;
  // The output rests while nothing sounds: the server asks for nothing
  // until the next message is sent.
  bool outputResting() const;
  // The audio driver's thread has ended: its output is gone.
  bool outputEnded() const;

  // Every note ended at once, without release; a note held on through a
  // lost output must not sound when the output is back.
  void silenceAll();
  // Releases every note and fades the output to silence within about
  // `fadeMs`, so that the output can end without a click.
  void fadeOut(int fadeMs);

  // Closes the audio output (waiting for the driver's thread), then opens
  // another one; false, with problem() saying why, when none opens.
  void closeAudioOutput();
  bool openAudioOutput();

  // The output is on JACK and a JACK server has gone since it opened.
  bool lostWithJackServer() const;

  // Gives up the synthesiser without deleting it: its driver goes on
  // rendering (silence, after fadeOut) until the process ends. Deleting a
  // young driver waits for the sound server for up to two seconds, which an
  // exit must not.
  void abandon();

 private:
  struct Handles;
  bool makeSynth();
  bool loadSoundfont();
  bool loadOneSoundfont(const std::string& path);
  void setGainForSoundfont();
  bool openPulseStream();

  SynthOptions options_;
  std::unique_ptr<Handles> handles;
  std::string problem_;
  std::string driverName_;
  std::string workedDriver_;
  uint64_t jackLossesAtOpen_ = 0;
  int openAttempts_ = 0;
  std::string loadedSoundfont_;
  double soundfontLoadMs_ = 0;
  double gain_ = 0;
};

// Catches, once, what the sound libraries would print on standard error
// through their own log hooks (FluidSynth's, libjack's); called before any
// of their clients is made.
void installLibraryLogHooks();

// How many times a JACK client of FluidSynth's has lost its server, and a
// function called (on libjack's thread, so it must only flag and wake) each
// time it happens.
uint64_t jackConnectionLosses();
void setJackLossListener(void (*listener)());

// Sets, once, what the audio drivers read from the environment, and has a
// write to a sound server that has gone fail instead of ending the process.
// Changing the environment while another thread reads it can crash the
// process, so the port calls this on the main thread before its own thread
// starts.
void prepareAudioEnvironment();

// `text` on standard error, out at once whatever the buffering a library has
// set, one whole line at a time among the program's threads.
void writeToStandardError(const std::string& text);
// One line on standard error: "velanti: " and `text`.
void sayOnStandardError(const std::string& text);

// Held around every opening and closing of a sound library's client (the
// audio drivers, the MIDI input's driver): JACK's and ALSA's client
// functions are never entered by two threads at once. The main thread never
// takes it.
std::mutex& soundLibraryTurn();

// Lets the MIDI port build its synthesiser: the program calls it once it
// runs, after its command line has been read. Until then midiOpen only
// opens the port and what is sent waits.
void startSound();
// The window's first frame is out, or, with none drawn, it has had the time
// to be: what the sound needs that would hold the frame back starts now.
// The program's sound engine is then loaded (its libraries take the dynamic
// loader's lock, which the window's own plugins wait for); linked in, as in
// the tests, the engine has nothing to wait for.
void firstFrameShown();

// The MIDI port's synthesiser while the port is open and can play, or null;
// waits for the synthesiser being built.
Synthesizer* midiPortSynthesizer();

// Called with every message the program sends through the port, just before
// the synthesiser gets it (also when the port is silent or still being
// built); empty stops it.
void setMidiSendObserver(std::function<void(uint32_t packedMessage)> observer);

// For tests of the hand-over: called with every message as the port's
// synthesiser gets it, on whichever thread hands it over; and run on the
// port's thread before each build of the synthesiser (midiOpen), so that a
// test can hold the build back. Set both before midiOpen.
void setMidiDeliveryObserver(std::function<void(uint32_t packedMessage)> observer);

// For tests of what reads a soundfont: called with the size of every read
// from a soundfont file by the synthesisers made from then on, on the thread
// that reads, before the read. Empty: the library reads as it always does.
void setSoundfontReadHook(std::function<void(size_t bytes)> hook);
void setMidiBuildHook(std::function<void()> hook);

}  // namespace platform
