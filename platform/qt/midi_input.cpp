// Instrument input through FluidSynth's own MIDI driver with a handler of the
// program's: JACK where a JACK server already runs (one is never started),
// else the ALSA sequencer. The handler runs on the driver's thread and only
// queues each message to the main thread, where the routing function gives it
// its meaning, in the order the messages came.
#include "platform/qt/midi_input.h"

#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/window_events.h"
#include "platform/platform.h"
#include "platform/qt/fluidsynth_synth.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

constexpr const char* CLIENT_NAME = "Velanti";

struct SettingsDeleter {
  void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
};
struct MidiDriverDeleter {
  void operator()(fluid_midi_driver_t* p) const { delete_fluid_midi_driver(p); }
};

struct Input {
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_midi_driver_t, MidiDriverDeleter> driver;
  // Each open input has a number of its own; messages still queued from a
  // closed one are dropped, so that none sounds after its keys were let go.
  std::atomic<uint32_t> openGeneration{0};
  uint32_t lastGeneration = 0;
  bool absenceReported = false;
};

Input& input() {
  static Input state;
  return state;
}

// The server the JACK client would join: JACK_DEFAULT_SERVER, else "default".
std::string jackServerName() {
  const char* name = std::getenv("JACK_DEFAULT_SERVER");
  return name && *name ? name : "default";
}

// libjack complains at length on standard error when no server answers, so
// the server's socket is looked for first: jackd makes it in /dev/shm, named
// after the server and the user.
bool jackServerRuns() {
  const std::string socket = "/dev/shm/jack_" + jackServerName() + "_" + std::to_string(::getuid()) + "_0";
  struct stat info {};
  return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool alsaSequencerPresent() { return ::access("/dev/snd/seq", R_OK | W_OK) == 0; }

void queueInstrumentMessage(uint32_t packedMessage, uint32_t inputGeneration) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [packedMessage, inputGeneration] {
        if (inputGeneration != input().openGeneration.load()) return;
        windowProc(MM_MIM_DATA, 0, intptr_t(packedMessage));
      },
      Qt::QueuedConnection);
}


void reportAbsence(Input& in, const char* why) {
  if (in.absenceReported) return;
  in.absenceReported = true;
  // Through the port's turn on standard error: the sound thread may be
  // holding it quiet while a soundfont loads, and this line must not be lost.
  sayOnStandardError(std::string("no instrument input: ") + why);
}

bool openDriver(Input& in, const char* system, uint32_t generation) {
  in.settings.reset(new_fluid_settings());
  if (!in.settings) return false;
  fluid_settings_t* s = in.settings.get();
  fluid_settings_setstr(s, "midi.driver", system);
  fluid_settings_setint(s, "midi.autoconnect", 1);
  fluid_settings_setstr(s, "midi.jack.id", CLIENT_NAME);
  // Named, the server differs from the sound's unnamed one, so the library
  // gives the input a JACK client of its own instead of sharing the sound's:
  // closed, it goes whole, and opened again it has the same name and port.
  fluid_settings_setstr(s, "midi.jack.server", jackServerName().c_str());
  fluid_settings_setstr(s, "midi.alsa_seq.id", CLIENT_NAME);
  fluid_settings_setstr(s, "midi.portname", CLIENT_NAME);
  in.driver.reset(new_fluid_midi_driver(s, handleInstrumentEvent, reinterpret_cast<void*>(uintptr_t(generation))));
  if (!in.driver) {
    in.settings.reset();
    return false;
  }
  return true;
}

}  // namespace

// Clock, sysex, pitch bend and the like have no meaning here and are dropped.
int handleInstrumentEvent(void* data, fluid_midi_event_t* event) {
  const int type = fluid_midi_event_get_type(event);
  const uint32_t status = uint32_t(type | fluid_midi_event_get_channel(event));
  uint32_t data1 = 0, data2 = 0;
  if (type == 0x80 || type == 0x90) {
    data1 = uint32_t(fluid_midi_event_get_key(event));
    data2 = uint32_t(fluid_midi_event_get_velocity(event));
  } else if (type == 0xB0) {
    data1 = uint32_t(fluid_midi_event_get_control(event));
    data2 = uint32_t(fluid_midi_event_get_value(event));
  } else {
    return FLUID_OK;
  }
  queueInstrumentMessage(status | (data1 & 0x7F) << 8 | (data2 & 0x7F) << 16,
                         uint32_t(reinterpret_cast<uintptr_t>(data)));
  return FLUID_OK;
}

void midiInputOpen() {
  Input& in = input();
  midiInputClose();
  const uint32_t generation = ++in.lastGeneration;
  // Where a JACK server runs, the instruments are JACK's; it is never started.
  ::setenv("JACK_NO_START_SERVER", "1", 0);
  const bool jack = jackServerRuns();
  const bool alsa = alsaSequencerPresent();
  if (!jack && !alsa) {
    reportAbsence(in, "no JACK server runs and there is no ALSA sequencer (/dev/snd/seq)");
    return;
  }
  if ((jack && openDriver(in, "jack", generation)) || (alsa && openDriver(in, "alsa_seq", generation))) {
    in.openGeneration = generation;
    return;
  }
  reportAbsence(in, jack ? "the JACK server refused the MIDI port" : "the ALSA sequencer refused the MIDI port");
}

void midiInputClose() {
  Input& in = input();
  in.openGeneration = 0;
  // Deleting the driver joins its thread: nothing of it runs after this.
  in.driver.reset();
  in.settings.reset();
}

uint32_t openInputNumber() { return input().openGeneration.load(); }

}  // namespace platform
