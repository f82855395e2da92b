// The MIDI port of the program: an embedded synthesiser that plays each
// message the moment it is sent. With no soundfont or no audio output the
// program runs on in silence and says once on standard error why.
//
// The synthesiser is built on a thread of its own, so that the window paints
// while the soundfont loads and the audio output opens; what is sent meanwhile
// waits in order and is handed over the moment the synthesiser is there. The
// same thread then watches the output: a sound server that goes away stops
// asking for sound, and the output is reopened once one is back; an output
// missing at the start is waited for the same way.
//
// The port opens when MidiOut is made, before main runs; the thread starts
// only once the program runs (startSound), so that reading the command line
// never touches sound. At exit the thread is given a deadline: a driver that
// does not answer (a stalled sound server) is left behind to the end of the
// process.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/exit_state.h"
#include "platform/sound/fluid_handles.h"
#include "platform/sound/fluidsynth_synth.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// An output whose driver still runs but has asked for nothing this long is
// taken as lost too. A null sink may ask for nothing for two seconds while a
// stream starts.
constexpr auto OUTPUT_STALL = 5s;
constexpr auto WATCH_INTERVAL = 250ms;
// While the output is lost: how often the synthesiser is run on in silence,
// and how often a new output is tried.
constexpr auto SILENT_RENDER_INTERVAL = 10ms;
constexpr auto REOPEN_INTERVAL = 1s;
// At exit, a note still sounding fades out over this long.
constexpr int EXIT_FADE_MS = 20;
// At exit, how long the sound thread is waited for before it is left behind:
// a thread that answers ends at once; one that does not is held by a server
// or a soundfont still loading, and the process need not wait for either.
constexpr auto EXIT_DEADLINE = 25ms;

struct Port {
  std::vector<uint8_t> programs;
  std::function<void(uint32_t)> observer;
  std::function<void(uint32_t)> deliveryObserver;
  std::function<void()> buildHook;
  bool silenceReported = false;
  std::FILE* trace = nullptr;
  std::FILE* deliveryTrace = nullptr;

  // Guards `pending`, `synth` and `ready` while the synthesiser is built,
  // and `stopping` for the sound thread.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> pending;
  std::unique_ptr<Synthesizer> synth;
  // Set once the build has ended (with or without a synthesiser): from then
  // on messages go straight to `synth`, which no longer changes.
  std::atomic<bool> ready{false};
  bool stopping = false;
  // Set by the sound thread as its last act, under `mutex`.
  bool threadEnded = false;
  // Set under `mutex` when the exit left the sound thread behind: the
  // synthesiser it builds stays its own and is never the port's.
  bool leftBehind = false;
  // The port is open (midiOpen) and the program runs (startSound): the
  // thread is started by whichever of the two comes second.
  bool open = false;
  bool soundStarted = false;
  std::thread soundThread;
};

// Never destroyed: MidiOut, a global, opens the port before main runs, and
// the port then outlives it; and the program's engine, a module, makes it
// only once it is loaded, after the exit's own handlers, which a process
// ended by exit() (a lost display) would run after the port's destruction,
// its sound thread still running. It holds no Qt object.
Port& port() {
  static Port& state = *new Port;
  return state;
}

void reportSilence(Port& p, const std::string& why) {
  if (p.silenceReported) return;
  p.silenceReported = true;
  sayOnStandardError("running without sound: " + why);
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
// Benches name a file here to read when the synthesiser has taken each
// message: the time (seconds since the epoch, to the microsecond) and the
// message, a line each.
void openTrace(Port& p) {
  const char* path = std::getenv("VELANTI_MIDI_TRACE");
  if (!p.trace && path && *path != '\0') p.trace = std::fopen(path, "ae");
  const char* deliveries = std::getenv("VELANTI_MIDI_DELIVERY_TRACE");
  if (!p.deliveryTrace && deliveries && *deliveries != '\0') p.deliveryTrace = std::fopen(deliveries, "ae");
}

void writeTrace(Port& p, uint32_t message) {
  if (!p.trace) return;
  std::fprintf(p.trace, "%06x\n", unsigned(message));
  std::fflush(p.trace);
}

// The synthesiser the port plays on, or null (and the reason said) when it
// cannot play.
std::unique_ptr<Synthesizer> buildSynthesizer(Port& p) {
  SynthOptions options;
  options.soundfonts = programSoundfonts();
  options.programs = p.programs;
  options.audioOutput = !silentRun();
  if (options.soundfonts.empty()) {
    reportSilence(p, soundfontMissing());
    return nullptr;
  }
  auto synth = std::make_unique<Synthesizer>(options);
  if (!synth->canPlay()) {
    reportSilence(p, synth->problem());
    return nullptr;
  }
  // With no output yet, the synthesiser plays on unheard until one opens.
  if (options.audioOutput && !synth->hasAudioOutput()) reportSilence(p, synth->problem());
  return synth;
}

// Waits `interval` on the sound thread; true when the port is being closed.
bool stopRequested(Port& p, Clock::duration interval) {
  std::unique_lock lock(p.mutex);
  return p.changed.wait_for(lock, interval, [&] { return p.stopping; });
}

// Runs the synthesiser on, unheard, until the reverberation of the notes
// just ended has died away (a second at most): a stream that opens at once
// would otherwise start with their tail.
void renderTailAway(Synthesizer& synth) {
  constexpr int BLOCK = 64;
  std::array<float, BLOCK> left{}, right{};
  for (int done = 0; done < synth.sampleRate(); done += BLOCK) {
    synth.render(left.data(), right.data(), BLOCK);
    float peak = 0;
    for (int i = 0; i < BLOCK; ++i) peak = std::max({peak, std::fabs(left[size_t(i)]), std::fabs(right[size_t(i)])});
    if (done > 0 && peak < QUIET) return;
  }
}

// The output is lost: the synthesiser runs on unheard, so that what is sent
// meanwhile is played out and forgotten, until an output opens again. Notes
// still sounding then are ended, not carried into the new output.
void reopenLostOutput(Port& p, Synthesizer& synth) {
  if (synth.hasAudioOutput()) {
    sayOnStandardError("the audio output (" + synth.audioDriverName() +
                       ") was lost; running without sound until it is back");
    synth.closeAudioOutput();
  }
  const bool everOpened = !synth.lastWorkingDriver().empty();
  std::vector<float> left, right;
  auto rendered = Clock::now();
  auto tried = rendered;
  while (!stopRequested(p, SILENT_RENDER_INTERVAL)) {
    const auto now = Clock::now();
    const int frames = int(std::chrono::duration<double>(now - rendered).count() * synth.sampleRate());
    rendered = now;
    left.resize(size_t(frames));
    right.resize(size_t(frames));
    synth.render(left.data(), right.data(), frames);
    if (now - tried < REOPEN_INTERVAL) continue;
    tried = now;
    synth.silenceAll();
    renderTailAway(synth);
    if (synth.openAudioOutput()) {
      sayOnStandardError(everOpened ? "the audio output is back (" + synth.audioDriverName() + ")"
                                    : "an audio output has opened (" + synth.audioDriverName() + ")");
      return;
    }
  }
}

// Notices an output whose driver has ended or that has stopped asking for
// sound (a resting stream asks for none, and is not counted as stopped).
void watchOutput(Port& p, Synthesizer& synth) {
  if (!synth.hasAudioOutput()) reopenLostOutput(p, synth);
  uint64_t frames = synth.framesRendered();
  auto progressed = Clock::now();
  while (!stopRequested(p, WATCH_INTERVAL)) {
    const uint64_t now = synth.framesRendered();
    if (now != frames || synth.outputResting()) {
      frames = now;
      progressed = Clock::now();
    }
    if (!synth.outputEnded() && Clock::now() - progressed < OUTPUT_STALL) continue;
    reopenLostOutput(p, synth);
    frames = synth.framesRendered();
    progressed = Clock::now();
  }
}

void deliver(Port& p, Synthesizer& synth, uint32_t message) {
  if (p.deliveryObserver) p.deliveryObserver(message);
  synth.send(message);
  if (p.deliveryTrace) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(p.deliveryTrace, "%.6f %06x\n", std::chrono::duration<double>(since).count(), unsigned(message));
    std::fflush(p.deliveryTrace);
  }
}

void runSoundThread(Port& p) {
  blockExitSignalsOnThisThread();
  if (p.buildHook) p.buildHook();
  std::unique_ptr<Synthesizer> synth = buildSynthesizer(p);
  Synthesizer* playing = synth.get();
  {
    const std::lock_guard lock(p.mutex);
    if (synth)
      for (uint32_t message : p.pending) deliver(p, *synth, message);
    p.pending.clear();
    if (p.leftBehind)
      (void)synth.release();  // the process is ending: nothing is torn down
    else
      p.synth = std::move(synth);
    p.ready.store(true, std::memory_order_release);
  }
  p.changed.notify_all();
  if (playing && !silentRun()) watchOutput(p, *playing);
  {
    const std::lock_guard lock(p.mutex);
    p.threadEnded = true;
  }
  p.changed.notify_all();
}

void startSoundThread(Port& p) {
  {
    const std::lock_guard lock(p.mutex);
    p.stopping = false;
    p.threadEnded = false;
  }
  p.soundThread = std::thread([&p] { runSoundThread(p); });
}

// Asks the sound thread to end and waits for it, for at most `deadline`
// when one is given; false when it was left behind, still running.
bool stopSoundThread(Port& p, std::optional<Clock::duration> deadline = std::nullopt) {
  if (!p.soundThread.joinable()) return true;
  std::unique_lock lock(p.mutex);
  p.stopping = true;
  p.changed.notify_all();
  const auto ended = [&] { return p.threadEnded; };
  if (deadline && !p.changed.wait_for(lock, *deadline, ended)) {
    p.soundThread.detach();
    return false;
  }
  lock.unlock();
  p.soundThread.join();
  p.stopping = false;
  return true;
}

}  // namespace

void midiUsePrograms(std::span<const uint8_t> programs) { port().programs.assign(programs.begin(), programs.end()); }

void midiOpen() {
  Port& p = port();
  stopSoundThread(p);
  p.synth.reset();
  p.pending.clear();
  p.ready.store(false, std::memory_order_relaxed);
  p.open = true;
  openTrace(p);
  if (p.soundStarted) startSoundThread(p);
}

void startSound() {
  Port& p = port();
  if (p.soundStarted) return;
  p.soundStarted = true;
  installLibraryLogHooks();
  prepareAudioEnvironment();
  if (p.open) startSoundThread(p);
}

void firstFrameShown() {}

void midiSend(uint32_t packedMessage) {
  Port& p = port();
  if (p.observer) p.observer(packedMessage);
  writeTrace(p, packedMessage);
  if (!p.ready.load(std::memory_order_acquire)) {
    const std::lock_guard lock(p.mutex);
    if (!p.ready.load(std::memory_order_relaxed)) {
      p.pending.push_back(packedMessage);
      return;
    }
  }
  if (p.synth) deliver(p, *p.synth, packedMessage);
}

// Called at exit, once the settings are saved: a note still sounding fades
// out, and the audio driver is left to the end of the process instead of
// being deleted, which can take two seconds. A sound thread that does not
// end within the deadline keeps the synthesiser it works with.
void midiClose() {
  Port& p = port();
  p.open = false;
  const bool stopped = stopSoundThread(p, EXIT_DEADLINE);
  if (!stopped) {
    sayOnStandardError("the sound thread did not end in time; it is left behind");
    // The thread may still be building the synthesiser or playing on it.
    const std::lock_guard lock(p.mutex);
    p.leftBehind = true;
    (void)p.synth.release();
  }
  if (p.synth) {
    p.synth->fadeOut(EXIT_FADE_MS);
    p.synth->abandon();
  }
  p.synth.reset();
  for (std::FILE** trace : {&p.trace, &p.deliveryTrace}) {
    if (*trace) std::fclose(*trace);
    *trace = nullptr;
  }
}

Synthesizer* midiPortSynthesizer() {
  Port& p = port();
  std::unique_lock lock(p.mutex);
  p.changed.wait(lock, [&] { return p.ready.load(std::memory_order_relaxed) || !p.soundThread.joinable(); });
  return p.synth.get();
}

void setMidiSendObserver(std::function<void(uint32_t)> observer) { port().observer = std::move(observer); }

void setMidiDeliveryObserver(std::function<void(uint32_t)> observer) {
  port().deliveryObserver = std::move(observer);
}

void setMidiBuildHook(std::function<void()> hook) { port().buildHook = std::move(hook); }

}  // namespace platform
