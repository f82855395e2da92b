#include "platform/qt/fluidsynth_synth.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

struct SettingsDeleter {
  void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
};
struct DriverDeleter {
  void operator()(fluid_audio_driver_t* p) const { delete_fluid_audio_driver(p); }
};

// Tried after the library's default, when the library was built with them.
constexpr std::array<const char*, 5> FALLBACK_DRIVERS = {"pipewire", "pulseaudio", "alsa", "jack", "sdl2"};

constexpr int CHANNEL = 0;  // MIDI channel 1

// FluidSynth's own log would repeat on standard error what the port reports
// once in a sentence of its own.
void silenceLibraryLog() {
  static const bool silenced = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)silenced;
}

// The sound libraries under the drivers (ALSA, JACK) print their own
// complaints while being probed; they are held back for the probe's length.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved >= 0) {
      ::dup2(saved, STDERR_FILENO);
      ::close(saved);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved = -1;
};

std::vector<std::string> builtDrivers(fluid_settings_t* settings) {
  std::vector<std::string> names;
  fluid_settings_foreach_option(settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
    static_cast<std::vector<std::string>*>(data)->emplace_back(option);
  });
  return names;
}

// The default driver first, then the fallbacks, each once.
std::vector<std::string> driverCandidates(fluid_settings_t* settings) {
  const std::vector<std::string> built = builtDrivers(settings);
  auto isBuilt = [&](const std::string& name) {
    for (const auto& b : built)
      if (b == name) return true;
    return false;
  };
  std::vector<std::string> order;
  char* current = nullptr;
  if (fluid_settings_dupstr(settings, "audio.driver", &current) == FLUID_OK && current) {
    if (*current && isBuilt(current)) order.emplace_back(current);
    fluid_free(current);
  }
  for (const char* name : FALLBACK_DRIVERS)
    if (isBuilt(name) && (order.empty() || order.front() != name)) order.emplace_back(name);
  return order;
}

}  // namespace

struct Synthesizer::Handles {
  // Made in this order and torn down in the reverse one.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
  std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
};

std::string findSoundfont() {
  for (const char* place : SOUNDFONT_PLACES) {
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) return place;
  }
  return {};
}

Synthesizer::Synthesizer(const SynthOptions& options) : options_(options), handles(std::make_unique<Handles>()) {
  silenceLibraryLog();
  if (!makeSynth() || !loadSoundfont()) {
    handles->synth.reset();
    return;
  }
  if (options_.audioOutput) openAudioDriver();
}

Synthesizer::~Synthesizer() = default;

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
                   fluid_settings_setint(s, "audio.periods", options_.periods) == FLUID_OK;
  if (!set) {
    problem_ = "the synthesiser's settings were refused";
    return false;
  }
  handles->synth.reset(new_fluid_synth(s));
  if (!handles->synth) {
    problem_ = "the synthesiser could not be made";
    return false;
  }
  return true;
}

bool Synthesizer::loadSoundfont() {
  if (options_.soundfont.empty()) {
    problem_ = "no General MIDI soundfont";
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  const int id = fluid_synth_sfload(handles->synth.get(), options_.soundfont.c_str(), 1);
  soundfontLoadMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (id == FLUID_FAILED) {
    problem_ = "the soundfont " + options_.soundfont + " could not be loaded";
    return false;
  }
  return true;
}

bool Synthesizer::openAudioDriver() {
  fluid_settings_t* s = handles->settings.get();
  // A JACK client must not start a JACK server of its own.
  ::setenv("JACK_NO_START_SERVER", "1", 0);
  std::string tried;
  const QuietStandardError quiet;
  for (const std::string& name : driverCandidates(s)) {
    tried += (tried.empty() ? "" : ", ") + name;
    if (fluid_settings_setstr(s, "audio.driver", name.c_str()) != FLUID_OK) continue;
    handles->driver.reset(new_fluid_audio_driver(s, handles->synth.get()));
    if (handles->driver) {
      driverName_ = name;
      return true;
    }
  }
  problem_ = "no audio output could be opened (tried " + (tried.empty() ? std::string("none") : tried) + ")";
  return false;
}

bool Synthesizer::canPlay() const { return handles->synth != nullptr; }

bool Synthesizer::hasAudioOutput() const { return handles->driver != nullptr; }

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
    case 0xB0: fluid_synth_cc(synth, CHANNEL, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, CHANNEL, data1); break;
    default: break;
  }
}

void Synthesizer::render(float* left, float* right, int frames) {
  if (!handles->synth || handles->driver) return;
  fluid_synth_write_float(handles->synth.get(), frames, left, 0, 1, right, 0, 1);
}

}  // namespace platform
