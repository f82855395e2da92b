// Instrument input through FluidSynth's own MIDI driver with a handler of the
// program's: JACK where a JACK server already runs (one is never started),
// else the ALSA sequencer. The handler runs on the driver's thread and only
// queues each message to the main thread, where the routing function gives it
// its meaning, in the order the messages came.
//
// The driver is opened and closed on a thread of the input's own, never on
// the main thread: a JACK server that has stopped answering holds whoever
// calls into libjack, and the window must go on. The main thread waits for a
// close at most a deadline.
#include "platform/sound/midi_input.h"

#include <fluidsynth.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/exit_state.h"
#include "platform/sound/fluid_handles.h"
#include "platform/sound/fluidsynth_synth.h"
#include "platform/sound/instrument_queue.h"
#include "platform/sound/jack_connections.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

constexpr const char* CLIENT_NAME = "Velanti";
// How long the main thread waits for the input to close; at exit, once the
// settings are saved, only a moment: the process is ending, and a server
// that holds the input's thread must not hold the exit.
constexpr auto CLOSE_DEADLINE = 300ms;
constexpr auto EXIT_CLOSE_DEADLINE = 25ms;
constexpr size_t QUEUE_CAPACITY = INSTRUMENT_QUEUE_CAPACITY;

struct MidiDriverDeleter {
  void operator()(fluid_midi_driver_t* p) const {
    const std::lock_guard turn(soundLibraryTurn());
    delete_fluid_midi_driver(p);
  }
};

// What the input's thread is asked to do, in order.
struct Request {
  uint32_t openGeneration;  // 0: close only
};

// The input's port on JACK, as the library names it.
std::string jackPortName() { return std::string(CLIENT_NAME) + ":midi_00"; }

struct Input {
  // The input's thread alone touches these.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
  std::unique_ptr<fluid_midi_driver_t, MidiDriverDeleter> driver;
  bool absenceReported = false;
  // The connections of the JACK port, read before a reconnect closes it.
  std::vector<std::string> jackConnections;

  // The driver is a JACK client, and its server has gone since it opened
  // (set on libjack's thread).
  std::atomic<bool> onJack{false};
  std::atomic<bool> lost{false};
  // A loss not yet handled on the main thread, and whether the main thread
  // has said so since the input last opened.
  std::atomic<bool> lossPending{false};
  bool lossReported = false;

  // Each open input has a number of its own; messages still queued from a
  // closed one are dropped, so that none sounds after its keys were let go.
  std::atomic<uint32_t> openGeneration{0};
  uint32_t lastGeneration = 0;  // the main thread's

  // The requests, guarded by `mutex`, which no one holds while calling a
  // library. `done` counts the requests carried out.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Request> requests;
  uint64_t asked = 0;
  uint64_t done = 0;
  bool threadStarted = false;

  // From the driver's thread to the main thread.
  SingleWriterRing<QUEUE_CAPACITY> queue;
  // Messages the full ring could not take, since the main thread last said
  // so, and the input whose keys are owed a release for them (0: none). The
  // release is queued in the place of the first message the ring takes
  // again, or made by the main thread once it has read the ring empty,
  // whichever comes first: a dropped note-off never leaves a note sounding.
  std::atomic<uint64_t> dropped{0};
  std::atomic<uint64_t> droppedInAll{0};
  std::atomic<uint32_t> releaseOwed{0};
  std::atomic<bool> wakePending{false};
  int wakeDescriptor = -1;
};

// Never destroyed: the input's thread waits on it until the process ends.
Input& input() {
  static Input& state = *new Input;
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

uint64_t queued(uint32_t packedMessage, uint32_t inputGeneration) {
  return uint64_t(inputGeneration) << 32 | packedMessage;
}

// Stands in the ring where messages were dropped: no message the handler
// queues has this status.
constexpr uint32_t RELEASE_MARK = 0xFFFFFFFFu;

// On the driver's thread.
void queueMessage(Input& in, uint32_t packedMessage, uint32_t inputGeneration) {
  const uint32_t owed = in.releaseOwed.exchange(0, std::memory_order_acq_rel);
  if (owed != 0 && !in.queue.push(queued(RELEASE_MARK, owed))) {
    in.releaseOwed.store(owed, std::memory_order_release);
    in.dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (!in.queue.push(queued(packedMessage, inputGeneration))) {
    in.dropped.fetch_add(1, std::memory_order_relaxed);
    in.releaseOwed.store(inputGeneration, std::memory_order_release);
  }
}

void wakeMainThread(Input& in) {
  if (in.wakePending.exchange(true, std::memory_order_acq_rel)) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(in.wakeDescriptor, &one, sizeof one);
}

// The keys and the pedal of an input whose messages were dropped are let go,
// as for a lost input, and the drop is told each time it happens.
void releaseAfterDrops(Input& in, const InstrumentSink& sink) {
  const uint64_t count = in.dropped.exchange(0, std::memory_order_relaxed);
  in.droppedInAll.fetch_add(count, std::memory_order_relaxed);
  sayOnStandardError("the instrument sent faster than the program could read: " + std::to_string(count) +
                     " of its messages were dropped, and its keys let go");
  sink.lost();
}

}  // namespace

// The wake-up is taken back before the ring is read, so that a message
// queued meanwhile either is read here or wakes the main thread again.
void drainInstrumentQueue(const InstrumentSink& sink) {
  Input& in = input();
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t ignored = ::read(in.wakeDescriptor, &count, sizeof count);
  in.wakePending.exchange(false, std::memory_order_acq_rel);
  uint64_t item = 0;
  while (in.queue.pop(item)) {
    if (uint32_t(item >> 32) != in.openGeneration.load()) continue;
    if (uint32_t(item) == RELEASE_MARK)
      releaseAfterDrops(in, sink);
    else
      sink.message(uint32_t(item));
  }
  // Messages dropped and none taken since: the release is made here.
  const uint32_t owed = in.releaseOwed.exchange(0, std::memory_order_acq_rel);
  if (owed != 0 && owed == in.openGeneration.load()) releaseAfterDrops(in, sink);
  // After the messages that came before it: the keys they pressed are let go.
  if (in.lossPending.exchange(false) && in.openGeneration.load() != 0) {
    if (!in.lossReported)
      sayOnStandardError("the instrument input was lost: its JACK server has gone (reconnect through the menu once "
                         "it is back)");
    in.lossReported = true;
    sink.lost();
  }
}

namespace {

// On libjack's thread: only flags and wakes.
void onJackServerLost() {
  Input& in = input();
  if (!in.onJack.load()) return;
  in.lost.store(true);
  in.lossPending.store(true);
  wakeMainThread(in);
}

// Opt-in: a reconnect puts back the connections the port had.
bool keepJackConnections() {
  const char* keep = std::getenv("VELANTI_KEEP_MIDI_CONNECTIONS");
  return keep && *keep && std::string(keep) != "0";
}

void reportAbsence(Input& in, const char* why) {
  if (in.absenceReported) return;
  in.absenceReported = true;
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
  {
    const std::lock_guard turn(soundLibraryTurn());
    in.driver.reset(
        new_fluid_midi_driver(s, handleInstrumentEvent, reinterpret_cast<void*>(uintptr_t(generation))));
  }
  if (!in.driver) {
    in.settings.reset();
    return false;
  }
  return true;
}

// On the input's thread. Unless the program is ending, the port's
// connections are read first, to be made again when it opens.
void closeDriver(Input& in) {
  if (!in.driver) return;
  const bool serverDied = in.onJack && in.lost;
  if (in.onJack && !serverDied && !exitSaveIsDone() && keepJackConnections()) {
    const std::lock_guard turn(soundLibraryTurn());
    in.jackConnections = jackConnectionsOf(jackServerName(), jackPortName());
  }
  // Deleting the driver joins its thread: nothing of it runs after this. The
  // settings a dead client may still read go with it.
  closeDriverUnlessServerDied(in.driver, serverDied);
  closeDriverUnlessServerDied(in.settings, serverDied);
  in.onJack = false;
}

void openInput(Input& in, uint32_t generation) {
  const bool jack = jackServerRuns();
  const bool alsa = alsaSequencerPresent();
  if (!jack && !alsa) {
    reportAbsence(in, "no JACK server runs and there is no ALSA sequencer (/dev/snd/seq)");
    return;
  }
  in.lost = false;
  if (jack && openDriver(in, "jack", generation)) {
    in.onJack = true;
    if (keepJackConnections()) {
      const std::lock_guard turn(soundLibraryTurn());
      connectJackPorts(jackServerName(), in.jackConnections, jackPortName());
    }
    return;
  }
  if (alsa && openDriver(in, "alsa_seq", generation)) return;
  reportAbsence(in, jack ? "the JACK server refused the MIDI port" : "the ALSA sequencer refused the MIDI port");
}

void runInputThread(Input& in) {
  blockExitSignalsOnThisThread();
  std::unique_lock lock(in.mutex);
  for (;;) {
    in.changed.wait(lock, [&] { return !in.requests.empty(); });
    const Request request = in.requests.front();
    in.requests.pop_front();
    lock.unlock();
    closeDriver(in);
    if (request.openGeneration != 0) openInput(in, request.openGeneration);
    lock.lock();
    ++in.done;
    in.changed.notify_all();
  }
}

// Hands a request to the input's thread; returns its number.
uint64_t ask(Input& in, Request request) {
  const std::lock_guard lock(in.mutex);
  if (!in.threadStarted) {
    in.threadStarted = true;
    std::thread([&in] { runInputThread(in); }).detach();
  }
  in.requests.push_back(request);
  in.changed.notify_all();
  return ++in.asked;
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
  Input& in = input();
  if (in.wakeDescriptor < 0) return FLUID_OK;
  queueMessage(in, status | (data1 & 0x7F) << 8 | (data2 & 0x7F) << 16, uint32_t(reinterpret_cast<uintptr_t>(data)));
  wakeMainThread(in);
  return FLUID_OK;
}

int instrumentWakeDescriptor() {
  Input& in = input();
  if (in.wakeDescriptor < 0) in.wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return in.wakeDescriptor;
}

void useInstrumentWakeDescriptor(int descriptor) {
  Input& in = input();
  if (in.wakeDescriptor < 0) in.wakeDescriptor = descriptor;
}

void instrumentQueueWatched() {
  Input& in = input();
  in.wakePending.exchange(false, std::memory_order_acq_rel);
  wakeMainThread(in);
}

void openInstrumentInput() {
  Input& in = input();
  setJackLossListener(onJackServerLost);
  in.lossReported = false;
  in.openGeneration = 0;
  // Where a JACK server runs, the instruments are JACK's; it is never started.
  prepareAudioEnvironment();
  const uint32_t generation = ++in.lastGeneration;
  in.openGeneration = generation;
  ask(in, {generation});
}

void closeInstrumentInput() {
  Input& in = input();
  in.openGeneration = 0;
  const uint64_t number = ask(in, {0});
  std::unique_lock lock(in.mutex);
  const bool exiting = exitSaveIsDone();
  if (!in.changed.wait_for(lock, exiting ? EXIT_CLOSE_DEADLINE : CLOSE_DEADLINE, [&] { return in.done >= number; }) &&
      !exiting)
    sayOnStandardError("the instrument input did not close in time; it is left behind");
}

uint32_t openInputNumber() { return input().openGeneration.load(); }

uint64_t droppedInstrumentMessages() { return input().droppedInAll.load(std::memory_order_relaxed); }

}  // namespace platform
