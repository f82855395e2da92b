#include "platform/sound/fluidsynth_synth.h"

#include "platform/sound/fluid_handles.h"
#include "platform/sound/pulse_stream.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <glib.h>
#include <jack/jack.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct SynthDeleter {
  void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
};
struct DriverDeleter {
  void operator()(fluid_audio_driver_t* p) const {
    const std::lock_guard turn(soundLibraryTurn());
    delete_fluid_audio_driver(p);
  }
};

// The program's own stream on a PulseAudio server: tried before any of the
// library's drivers, whose PulseAudio driver asks for a buffer of one period
// and whose ALSA driver reaches the server through a bridge that wakes up
// hundreds of times a second.
constexpr const char* OWN_PULSE_STREAM = "pulse-stream";

// Tried after the library's default, when the library was built with them.
constexpr std::array<const char*, 5> FALLBACK_DRIVERS = {"pipewire", "pulseaudio", "alsa", "jack", "sdl2"};

constexpr int CHANNEL = 0;  // MIDI channel 1

// The synthesiser's master gain. FluidSynth's own 0.2 leaves one piano key
// at the loudest volume at -23 dBFS with FluidR3, far quieter than a desktop
// program is expected to be, and soundfonts differ by several decibels (the
// same key of MuseScore's is 3 dB quieter than FluidR3's, TimGM6mb's
// another). So the gain is measured for each soundfont as it loads: middle C
// struck at the loudest volume the program sends peaks at -10 dBFS (and at
// the default volume near -22), whichever soundfont plays. This gain stands
// where the measurement cannot be made (a soundfont without a piano).
constexpr double MASTER_GAIN = 0.8;
constexpr double KEY_PEAK = 0.316;  // -10 dBFS
constexpr uint8_t MEASURED_KEY = 60, MEASURED_VELOCITY = 127, LOUDEST_VOLUME = 100;
constexpr double MEASURED_SECONDS = 0.5;  // a piano's peak is in its first tenth
constexpr double LEAST_GAIN = 0.05, MOST_GAIN = 16.0;
// Ten keys struck at once at the loudest volume would then pass full scale:
// the limiter holds every peak at -1 dBFS, and lets go over about 100 ms.
constexpr float LIMIT_CEILING = 0.891f;
constexpr double LIMIT_RELEASE_SECONDS = 0.1;

// After this many silent frames with nothing sent, the stream rests until
// something is sent.
constexpr int STILL_AFTER_FRAMES = 48000;  // a second at the program's rate

// A JACK client of FluidSynth's whose server has gone says so in FluidSynth's
// log, from libjack's thread, and in no other way.
constexpr const char* JACK_LOST = "Lost the connection to the JACK server";

std::atomic<uint64_t> jackLosses{0};
std::atomic<void (*)()> jackLossListener{nullptr};

// FluidSynth's own log would repeat on standard error what the port reports
// once in a sentence of its own; of all it says, only the loss of a JACK
// server is acted on. It may be called on any thread, a real-time one too:
// it neither waits nor allocates.
void onFluidSynthLog(int, const char* message, void*) {
  if (!message || !std::strstr(message, JACK_LOST)) return;
  jackLosses.fetch_add(1);
  if (void (*listener)() = jackLossListener.load()) listener();
}

// libjack's own lines (no server, a server that went away) would come on
// standard error for every client tried; the port says what matters once.
void onJackMessage(const char*) {}

// The sound libraries under the drivers (ALSA's) and the soundfont loaders
// (libinstpatch's, through GLib) complain in words of their own while they
// are tried; the port says once what matters. Their complaints are caught by
// their own log hooks and dropped while this thread tries them; any other
// time they go where they always went. Standard error itself is never
// touched, so that no line of another thread is lost.
thread_local int libraryTrials = 0;

class QuietLibraries {
 public:
  QuietLibraries() { ++libraryTrials; }
  ~QuietLibraries() { --libraryTrials; }
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;
};

void onAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
  if (libraryTrials > 0) return;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string said = std::string("ALSA lib ") + file + ":" + std::to_string(line) + ":(" + function + ") " + text;
  if (error != 0) said += std::string(": ") + std::strerror(error < 0 ? -error : error);
  writeToStandardError(said + "\n");
}

void onGLibMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  if (libraryTrials > 0) return;
  g_log_default_handler(domain, level, message, data);
}

std::vector<std::string> builtDrivers(fluid_settings_t* settings) {
  std::vector<std::string> names;
  fluid_settings_foreach_option(settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
    static_cast<std::vector<std::string>*>(data)->emplace_back(option);
  });
  return names;
}

// The preferred driver when given, the default one, then the fallbacks,
// each once.
std::vector<std::string> driverCandidates(fluid_settings_t* settings, const std::string& preferred) {
  const std::vector<std::string> built = builtDrivers(settings);
  auto isBuilt = [&](const std::string& name) {
    for (const auto& b : built)
      if (b == name) return true;
    return false;
  };
  std::vector<std::string> order;
  auto add = [&](const std::string& name) {
    const bool available = isBuilt(name) || name == OWN_PULSE_STREAM;
    if (!name.empty() && available && std::find(order.begin(), order.end(), name) == order.end())
      order.push_back(name);
  };
  add(preferred);
  add(OWN_PULSE_STREAM);
  // Where only a JACK server runs, its process callback renders into the
  // synthesiser's ports; with no server it fails at once, starting none.
  add("jack");
  // The library's own choice, as its settings hold it until a driver is
  // chosen here (the registered default differs from it).
  static const std::string libraryDefault = [&] {
    std::string name;
    char* current = nullptr;
    if (fluid_settings_dupstr(settings, "audio.driver", &current) == FLUID_OK && current) name = current;
    fluid_free(current);
    return name;
  }();
  add(libraryDefault);
  for (const char* name : FALLBACK_DRIVERS) add(name);
  return order;
}

}  // namespace

// A peak limiter with an instant attack and a smooth release: below the
// ceiling it passes the sound untouched. At channel volume 0 it gives
// silence: FluidSynth stops attenuating at 96 dB, which the master gain
// would otherwise leave just audible in a quiet room.
class PeakLimiter {
 public:
  explicit PeakLimiter(int sampleRate)
      : release(float(1.0 - std::exp(-1.0 / (LIMIT_RELEASE_SECONDS * sampleRate)))) {}

  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

  // `stride` floats from one frame's sample of a channel to the next's: 1
  // for separate channels, 2 for interleaved stereo.
  void apply(float* left, float* right, int frames, int stride = 1) {
    const bool muted = muted_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
      float& l = left[i * stride];
      float& r = right[i * stride];
      if (muted) {
        l = r = 0.0f;
        continue;
      }
      const float peak = std::max(std::fabs(l), std::fabs(r));
      const float needed = peak > LIMIT_CEILING ? LIMIT_CEILING / peak : 1.0f;
      gain = std::min(needed, gain + (1.0f - gain) * release);
      l *= gain;
      r *= gain;
    }
  }

 private:
  float release;
  float gain = 1.0f;
  std::atomic<bool> muted_{false};
};

struct Synthesizer::Handles {
  // Made in this order and torn down in the reverse one.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
  std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
  // Or the program's own stream, which renders through the callback
  // openPulseStream gives it.
  std::unique_ptr<PulseStream> stream;
  // Kept by the driver's thread, read by whoever watches the output.
  std::atomic<uint64_t> framesRendered{0};
  std::atomic<bool> outputEnded{false};
  // Used by whichever renders: the driver's thread, or render().
  std::unique_ptr<PeakLimiter> limiter;
  // While nothing has sounded for a second and nothing has been sent, the
  // stream rests: neither the synthesiser, whose reverberation and chorus
  // cost as much as a note, nor the server's requests wake anything. Set by
  // send().
  std::atomic<bool> stirred{true};
  // The stream's thread alone: frames in a row that were silent.
  int quietFrames = 0;
};

namespace {

// Marks the output ended when the thread that renders for it ends: a driver
// whose sound server has gone ends its thread on the first failed write.
struct EndOfRenderingThread {
  std::atomic<bool>* ended = nullptr;
  ~EndOfRenderingThread() {
    if (ended) ended->store(true);
  }
};

}  // namespace

std::mutex& soundLibraryTurn() {
  static std::mutex turn;
  return turn;
}

namespace {

// A soundfont of version 3 (MuseScore's .sf3): its samples are compressed,
// decoded as each preset is first selected. Read from the version the file
// states in its INFO list, which comes first.
bool holdsCompressedSamples(const char* path) {
  std::FILE* file = std::fopen(path, "rbe");
  if (!file) return false;
  unsigned char head[256];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  auto u32 = [&](size_t at) {
    return uint32_t(head[at]) | uint32_t(head[at + 1]) << 8 | uint32_t(head[at + 2]) << 16 |
           uint32_t(head[at + 3]) << 24;
  };
  if (got < 24 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0 ||
      std::memcmp(head + 12, "LIST", 4) != 0 || std::memcmp(head + 20, "INFO", 4) != 0)
    return false;
  const size_t infoEnd = std::min<size_t>(got, 20 + size_t(u32(16)));
  for (size_t at = 24; at + 10 <= infoEnd; at += 8 + u32(at + 4) + (u32(at + 4) & 1))
    if (std::memcmp(head + at, "ifil", 4) == 0) return (head[at + 8] | head[at + 9] << 8) == 3;
  return false;
}

}  // namespace

std::vector<std::string> existingSoundfonts(std::span<const char* const> places) {
  std::vector<std::string> found, compressed;
  std::set<std::filesystem::path> files;
  for (const char* place : places) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(place, error)) continue;
    const std::filesystem::path file = std::filesystem::canonical(place, error);
    if (!error && !files.insert(file).second) continue;
    (holdsCompressedSamples(place) ? compressed : found).emplace_back(place);
  }
  found.insert(found.end(), compressed.begin(), compressed.end());
  return found;
}

std::string findSoundfont() {
  const std::vector<std::string> found = existingSoundfonts();
  return found.empty() ? std::string() : found.front();
}

std::vector<std::string> programSoundfonts() {
  std::vector<std::string> own;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (!error) {
    own.push_back((folder / PROGRAM_SOUNDFONT_NAME).string());
    own.push_back((folder / VELANTI_DATA_FROM_BINARY / PROGRAM_SOUNDFONT_NAME).lexically_normal().string());
  }
  std::vector<const char*> places;
  for (const std::string& place : own) places.push_back(place.c_str());
  places.insert(places.end(), SOUNDFONT_PLACES.begin(), SOUNDFONT_PLACES.end());
  return existingSoundfonts(places);
}

void installLibraryLogHooks() {
  static const bool installed = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, onFluidSynthLog, nullptr);
    jack_set_error_function(onJackMessage);
    jack_set_info_function(onJackMessage);
    snd_lib_error_set_handler(onAlsaMessage);
    // libinstpatch logs without a domain of its own.
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    for (const char* domain : {static_cast<const char*>(nullptr), "libInstPatch"})
      g_log_set_handler(domain, levels, onGLibMessage, nullptr);
    return true;
  }();
  (void)installed;
}

uint64_t jackConnectionLosses() { return jackLosses.load(); }

void setJackLossListener(void (*listener)()) { jackLossListener.store(listener); }

Synthesizer::Synthesizer(const SynthOptions& options) : options_(options), handles(std::make_unique<Handles>()) {
  installLibraryLogHooks();
  if (!makeSynth() || !loadSoundfont()) {
    handles->synth.reset();
    return;
  }
  setGainForSoundfont();
  if (options_.audioOutput) openAudioOutput();
}

Synthesizer::~Synthesizer() {
  // The output first: its thread renders from the synth.
  if (handles) {
    handles->driver.reset();
    handles->stream.reset();
  }
}

namespace {

// FluidSynth counts its channels in sixteens.
int midiChannelsFor(size_t programsKept) { return 16 * int((programsKept + 1 + 15) / 16); }

}  // namespace

namespace {

std::function<void(size_t)>& soundfontReadHook() {
  static std::function<void(size_t)> hook;
  return hook;
}

// FluidSynth's own soundfont loader, reading through the hook.
fluid_sfloader_t* hookedSoundfontLoader(fluid_settings_t* settings) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (!loader) return nullptr;
  auto open = [](const char* path) -> void* { return std::fopen(path, "rbe"); };
  auto read = [](void* into, fluid_long_long_t count, void* file) {
    soundfontReadHook()(size_t(count));
    return std::fread(into, 1, size_t(count), static_cast<std::FILE*>(file)) == size_t(count) ? FLUID_OK
                                                                                               : FLUID_FAILED;
  };
  auto seek = [](void* file, fluid_long_long_t offset, int origin) {
    return ::fseeko(static_cast<std::FILE*>(file), off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
  };
  auto tell = [](void* file) { return fluid_long_long_t(::ftello(static_cast<std::FILE*>(file))); };
  auto close = [](void* file) { return std::fclose(static_cast<std::FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED; };
  fluid_sfloader_set_callbacks(loader, open, read, seek, tell, close);
  return loader;
}

}  // namespace

void setSoundfontReadHook(std::function<void(size_t)> hook) { soundfontReadHook() = std::move(hook); }

bool Synthesizer::makeSynth() {
  handles->settings.reset(new_fluid_settings());
  if (!handles->settings) {
    problem_ = "the synthesiser's settings could not be made";
    return false;
  }
  fluid_settings_t* s = handles->settings.get();
  // Only the samples of the programs in use are read, so the large
  // soundfont loads in a moment.
  const bool set = fluid_settings_setint(s, "synth.dynamic-sample-loading", 1) == FLUID_OK &&
                   fluid_settings_setnum(s, "synth.sample-rate", options_.sampleRate) == FLUID_OK &&
                   fluid_settings_setint(s, "audio.period-size", options_.periodSize) == FLUID_OK &&
                   fluid_settings_setint(s, "audio.periods", options_.periods) == FLUID_OK &&
                   fluid_settings_setint(s, "synth.polyphony", options_.polyphony) == FLUID_OK &&
                   // The played channel and one for each program kept loaded.
                   fluid_settings_setint(s, "synth.midi-channels", midiChannelsFor(options_.programs.size())) ==
                       FLUID_OK &&
                   fluid_settings_setnum(s, "synth.gain", MASTER_GAIN) == FLUID_OK &&
                   // Left empty, the driver does not set the stream's role in
                   // the environment itself: prepareAudioEnvironment has.
                   fluid_settings_setstr(s, "audio.pulseaudio.media-role", "") == FLUID_OK &&
                   // On JACK the output is heard: its ports join the
                   // system's playback ports.
                   fluid_settings_setint(s, "audio.jack.autoconnect", 1) == FLUID_OK;
  if (!set) {
    problem_ = "the synthesiser's settings were refused";
    return false;
  }
  handles->synth.reset(new_fluid_synth(s));
  if (!handles->synth) {
    problem_ = "the synthesiser could not be made";
    return false;
  }
  if (soundfontReadHook())
    if (fluid_sfloader_t* loader = hookedSoundfontLoader(s)) fluid_synth_add_sfloader(handles->synth.get(), loader);
  handles->limiter = std::make_unique<PeakLimiter>(options_.sampleRate);
  return true;
}

namespace {

// The channels after the played one each hold one of the programs the
// program selects, so that their samples stay loaded: with dynamic sample
// loading FluidSynth reads (and for a compressed soundfont decodes) a
// preset's samples when a channel first selects it, on the caller's thread,
// and frees them when no channel holds it any more. Selected here, on the
// thread that makes the synthesiser, a program change on the main thread
// never waits for a file (MuseScore's piano takes a third of a second).
// Nothing is ever played on these channels.
void keepProgramsLoaded(fluid_synth_t* synth, int soundfontId, const std::vector<uint8_t>& programs) {
  int channel = CHANNEL + 1;
  for (uint8_t program : programs) {
    if (channel >= fluid_synth_count_midi_channels(synth)) break;
    if (fluid_synth_program_select(synth, channel, soundfontId, 0, program) == FLUID_OK) ++channel;
  }
}

// The peak of one key at the loudest volume through the synthesiser as it
// stands, at a gain of 1, dry: the reverberation and chorus are off while it
// sounds (they add little to a key's first peak), so that nothing of it
// rings on into what is played next. The synthesiser is left as it was.
double peakOfOneKey(fluid_synth_t* synth, int sampleRate) {
  constexpr int BLOCK = 64;
  std::array<float, 2 * BLOCK> block{};
  auto render = [&] { fluid_synth_write_float(synth, BLOCK, block.data(), 0, 2, block.data(), 1, 2); };
  int volume = 0;
  fluid_synth_get_cc(synth, CHANNEL, 7, &volume);
  const float gain = fluid_synth_get_gain(synth);
  fluid_synth_set_gain(synth, 1.0f);
  fluid_synth_reverb_on(synth, -1, 0);
  fluid_synth_chorus_on(synth, -1, 0);
  fluid_synth_cc(synth, CHANNEL, 7, LOUDEST_VOLUME);
  fluid_synth_noteon(synth, CHANNEL, MEASURED_KEY, MEASURED_VELOCITY);
  double peak = 0;
  for (int done = 0; done < int(MEASURED_SECONDS * sampleRate); done += BLOCK) {
    render();
    for (float v : block) peak = std::max(peak, double(std::fabs(v)));
  }
  fluid_synth_all_sounds_off(synth, CHANNEL);
  render();
  fluid_synth_cc(synth, CHANNEL, 7, volume);
  fluid_synth_reverb_on(synth, -1, 1);
  fluid_synth_chorus_on(synth, -1, 1);
  fluid_synth_set_gain(synth, gain);
  return peak;
}

}  // namespace

void Synthesizer::setGainForSoundfont() {
  const double peak = peakOfOneKey(handles->synth.get(), options_.sampleRate);
  gain_ = peak > 0 ? std::clamp(KEY_PEAK / peak, LEAST_GAIN, MOST_GAIN) : MASTER_GAIN;
  fluid_synth_set_gain(handles->synth.get(), float(gain_));
}

bool Synthesizer::loadSoundfont() {
  std::vector<std::string> candidates = options_.soundfonts;
  if (!options_.soundfont.empty()) candidates.insert(candidates.begin(), options_.soundfont);
  if (candidates.empty()) {
    problem_ = "no General MIDI soundfont";
    return false;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (loadOneSoundfont(candidates[i])) return true;
    // Worth a line even when the next one plays: the user hears another
    // instrument set than the best one installed.
    if (i + 1 < candidates.size())
      sayOnStandardError("the soundfont " + candidates[i] + " could not be loaded; trying " + candidates[i + 1]);
  }
  problem_ = candidates.size() == 1
                 ? "the soundfont " + candidates.front() + " could not be loaded"
                 : "none of the soundfonts could be loaded (the last tried: " + candidates.back() + ")";
  return false;
}

bool Synthesizer::loadOneSoundfont(const std::string& path) {
  fluid_synth_t* synth = handles->synth.get();
  const auto start = std::chrono::steady_clock::now();
  // Loaded without giving every channel its preset: with dynamic sample
  // loading each preset a channel holds brings its samples, and only
  // channel 1 ever plays (channel 10's drum kit alone is 11 MiB).
  // A file that is no soundfont at all is not handed to the loaders: the
  // ones under FluidSynth (libinstpatch's among them) would complain about
  // it in words of their own, and the port says it once.
  if (!fluid_is_soundfont(path.c_str())) return false;
  int id = FLUID_FAILED;
  {
    // A soundfont that breaks off is tried by the other loaders as well.
    const QuietLibraries quiet;
    id = fluid_synth_sfload(synth, path.c_str(), 0);
  }
  if (id == FLUID_FAILED) return false;
  if (fluid_synth_program_select(synth, CHANNEL, id, 0, 0) != FLUID_OK) {
    fluid_synth_sfunload(synth, id, 0);
    return false;
  }
  keepProgramsLoaded(synth, id, options_.programs);
  soundfontLoadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  loadedSoundfont_ = path;
  return true;
}

bool Synthesizer::openAudioOutput() {
  if (!handles->synth) return false;
  fluid_settings_t* s = handles->settings.get();
  prepareAudioEnvironment();
  // The driver renders through this, so that the frames it asks for are
  // counted: an output that stops asking has been lost.
  auto render = [](void* data, int frames, int effectCount, float* effects[], int outCount, float* out[]) {
    auto* h = static_cast<Handles*>(data);
    thread_local EndOfRenderingThread endOfThread;
    endOfThread.ended = &h->outputEnded;
    h->framesRendered.fetch_add(uint64_t(frames), std::memory_order_relaxed);
    const int status = fluid_synth_process(h->synth.get(), frames, effectCount, effects, outCount, out);
    if (outCount >= 2) h->limiter->apply(out[0], out[1], frames);
    return status;
  };
  std::string tried;
  const QuietLibraries quiet;
  if (openAttempts_++ > 0) {
    // ALSA reads its configuration once, and with it whether a sound server
    // runs then (the PulseAudio plugin is the default device only if so): a
    // server started later is found only with the configuration read again.
    const std::lock_guard turn(soundLibraryTurn());
    snd_config_update_free_global();
  }
  // The driver that worked before first: a reopened output stays on the
  // sound server it was on whenever that server is back.
  for (const std::string& name : driverCandidates(s, workedDriver_.empty() ? options_.driver : workedDriver_)) {
    tried += (tried.empty() ? "" : ", ") + name;
    if (name == OWN_PULSE_STREAM) {
      if (!openPulseStream()) continue;
      driverName_ = name;
      workedDriver_ = name;
      problem_.clear();
      return true;
    }
    if (fluid_settings_setstr(s, "audio.driver", name.c_str()) != FLUID_OK) continue;
    handles->framesRendered = 0;
    handles->outputEnded = false;
    {
      const std::lock_guard turn(soundLibraryTurn());
      handles->driver.reset(new_fluid_audio_driver2(s, render, handles.get()));
    }
    if (handles->driver) {
      driverName_ = name;
      workedDriver_ = name;
      jackLossesAtOpen_ = jackConnectionLosses();
      problem_.clear();
      return true;
    }
  }
  problem_ = "no audio output could be opened (tried " + (tried.empty() ? std::string("none") : tried) + ")";
  return false;
}

bool Synthesizer::openPulseStream() {
  // Called on the stream's thread for what the server asks: counted like
  // the driver's frames, so that a stream the server stops serving is seen.
  // Silence with nothing sent for a second lets the stream rest.
  auto render = [](void* data, float* interleaved, int frames) {
    auto* h = static_cast<Handles*>(data);
    h->framesRendered.fetch_add(uint64_t(frames), std::memory_order_relaxed);
    const bool stirred = h->stirred.exchange(false);
    fluid_synth_write_float(h->synth.get(), frames, interleaved, 0, 2, interleaved, 1, 2);
    const bool quiet =
        std::all_of(interleaved, interleaved + 2 * frames, [](float v) { return std::fabs(v) < QUIET; });
    h->quietFrames = quiet && !stirred ? h->quietFrames + frames : 0;
    h->limiter->apply(interleaved, interleaved + 1, frames, 2);
    return h->quietFrames >= STILL_AFTER_FRAMES;
  };
  auto idle = [](void* data) { return !static_cast<Handles*>(data)->stirred.load(); };
  PulseStreamSettings settings;
  settings.sampleRate = options_.sampleRate;
  settings.bufferFrames = options_.streamBufferFrames;
  settings.requestFrames = options_.streamRequestFrames;
  handles->framesRendered = 0;
  handles->outputEnded = false;
  std::string why;
  // Without the sound libraries' turn: the stream has a libpulse context of
  // its own, and its connection may wait two seconds on a server that does
  // not answer, which an instrument reconnecting meanwhile must not wait for.
  handles->stream = PulseStream::open(settings, render, idle, handles.get(), why);
  return handles->stream != nullptr;
}

void Synthesizer::closeAudioOutput() {
  handles->stream.reset();
  closeDriverUnlessServerDied(handles->driver, lostWithJackServer());
  driverName_.clear();
}

bool Synthesizer::lostWithJackServer() const {
  return handles->driver && driverName_ == "jack" && jackConnectionLosses() != jackLossesAtOpen_;
}

bool Synthesizer::canPlay() const { return handles->synth != nullptr; }

bool Synthesizer::hasAudioOutput() const { return handles->driver != nullptr || handles->stream != nullptr; }

bool Synthesizer::outputResting() const { return handles->stream && handles->stream->resting(); }

double Synthesizer::outputLatencyMs() const {
  return 1000.0 * options_.periodSize * options_.periods / options_.sampleRate;
}

void Synthesizer::send(uint32_t packedMessage) {
  fluid_synth_t* synth = handles->synth.get();
  if (!synth) return;
  const int status = int(packedMessage & 0xFF);
  const int data1 = int((packedMessage >> 8) & 0xFF);
  const int data2 = int((packedMessage >> 16) & 0xFF);
  if ((status & 0x0F) != CHANNEL) return;
  // A refused message (a data byte out of range, a note-off for a note not
  // sounding) changes nothing, as a MIDI device would ignore it.
  switch (status & 0xF0) {
    case 0x90:
      if (data2 == 0)
        fluid_synth_noteoff(synth, CHANNEL, data1);
      else
        fluid_synth_noteon(synth, CHANNEL, data1, data2);
      break;
    case 0x80: fluid_synth_noteoff(synth, CHANNEL, data1); break;
    case 0xB0:
      fluid_synth_cc(synth, CHANNEL, data1, data2);
      // The channel volume, also as "reset all controllers" sets it again.
      if (data1 == 7 || data1 == 121) {
        int volume = 0;
        fluid_synth_get_cc(synth, CHANNEL, 7, &volume);
        handles->limiter->setMuted(volume == 0);
      }
      break;
    case 0xC0: fluid_synth_program_change(synth, CHANNEL, data1); break;
    default: break;
  }
  // After the synthesiser has it, so that a stream that sees this runs it;
  // a resting stream is woken.
  handles->stirred.store(true);
  const bool noteStruck = (status & 0xF0) == 0x90 && data2 != 0;
  if (handles->stream) handles->stream->wake(noteStruck);
}

void Synthesizer::render(float* left, float* right, int frames) {
  if (!handles->synth || hasAudioOutput()) return;
  fluid_synth_write_float(handles->synth.get(), frames, left, 0, 1, right, 0, 1);
  handles->limiter->apply(left, right, frames);
}

uint64_t Synthesizer::framesRendered() const { return handles->framesRendered.load(std::memory_order_relaxed); }

bool Synthesizer::outputEnded() const {
  return handles->outputEnded.load() || lostWithJackServer() || (handles->stream && handles->stream->lost());
}

int Synthesizer::polyphony() const { return handles->synth ? fluid_synth_get_polyphony(handles->synth.get()) : 0; }

void Synthesizer::silenceAll() {
  if (handles->synth) fluid_synth_all_sounds_off(handles->synth.get(), -1);
}

void Synthesizer::fadeOut(int fadeMs) {
  fluid_synth_t* synth = handles->synth.get();
  if (!synth) return;
  fluid_synth_all_notes_off(synth, -1);
  if (!hasAudioOutput() || fluid_synth_get_active_voice_count(synth) == 0) return;
  // The gain in steps of a millisecond: each voice glides to its new level
  // over one 64-frame block, so that the steps join into one smooth fade.
  const float gain = fluid_synth_get_gain(synth);
  const int steps = std::max(1, fadeMs);
  for (int i = 1; i <= steps; ++i) {
    fluid_synth_set_gain(synth, gain * float(steps - i) / float(steps));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  fluid_synth_all_sounds_off(synth, -1);
  // The last faded blocks on their way through the driver's buffers.
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(2 * outputLatencyMs()));
}

void Synthesizer::abandon() {
  // Kept reachable, so that a leak checker sees it was let go on purpose.
  static auto* abandoned = new std::vector<Handles*>;
  abandoned->push_back(handles.release());
  handles = std::make_unique<Handles>();
  driverName_.clear();
}

}  // namespace platform
