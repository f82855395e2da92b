// The program's side of the sound engine: the MIDI port and the instrument
// input of the platform, handed to the engine module (platform/sound) once
// the sound thread has loaded it. The window does not wait for the sound
// libraries: once the program has started the sound (startSound) and its
// window's first frame is out, the module is loaded on a thread of its own
// (loading it sooner holds the window's own plugins up behind the dynamic
// loader's lock). Until it is there the port keeps what is asked of it (the programs, the port
// opened, the input opened or closed, every message sent, in order), which
// the engine is then given before anything else. A module that cannot be
// loaded leaves the program silent, said once on standard error.
#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/exit_state.h"
#include "platform/sound/fluidsynth_synth.h"
#include "platform/sound/midi_input.h"
#include "platform/sound/sound_engine.h"

namespace platform {

namespace {

struct Loading {
  // Set once the engine has been given all that was asked before it came:
  // from then on every call goes straight to it.
  std::atomic<const SoundEngine*> engine{nullptr};
  // Guards the rest until then.
  std::mutex mutex;
  bool started = false;
  bool loading = false;
  bool failed = false;
  // The port closed (the program ending) before the engine came: it is not
  // started at all.
  bool closed = false;
  bool open = false;
  bool inputOpen = false;
  std::vector<uint8_t> programs;
  std::vector<uint32_t> pending;
  int wakeDescriptor = -1;
};

// Never destroyed: the loading thread may use it until the process ends.
Loading& loading() {
  static Loading& state = *new Loading;
  return state;
}

// The engine, or null with `lock` holding the loading's mutex, so that what
// the caller asks is kept for the engine in its order.
const SoundEngine* engineOrLock(Loading& l, std::unique_lock<std::mutex>& lock) {
  if (const SoundEngine* engine = l.engine.load(std::memory_order_acquire)) return engine;
  lock = std::unique_lock(l.mutex);
  if (const SoundEngine* engine = l.engine.load(std::memory_order_relaxed)) {
    lock.unlock();
    return engine;
  }
  return nullptr;
}

// The build's module beside the program, then the one installed with it.
std::vector<std::filesystem::path> enginePlaces() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return {};
  return {folder / SOUND_ENGINE_FILE, (folder / VELANTI_ENGINE_FROM_BINARY / SOUND_ENGINE_FILE).lexically_normal()};
}

// The module's table, or null with `problem` saying why.
const SoundEngine* engineOf(void* module, const std::string& name, std::string& problem) {
  if (!module) {
    const char* why = ::dlerror();
    problem = "the sound engine could not be loaded: " + std::string(why ? why : name);
    return nullptr;
  }
  using Entry = const SoundEngine* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, SOUND_ENGINE_ENTRY));
  const SoundEngine* engine = entry ? entry() : nullptr;
  if (engine && engine->size == sizeof(SoundEngine) && std::strcmp(engine->version, VELANTI_VERSION) == 0)
    return engine;
  problem = "the sound engine " + name + " is not this version's";
  return nullptr;
}

const SoundEngine* loadEngine(std::string& problem) {
  const std::vector<std::filesystem::path> places = enginePlaces();
  for (const std::filesystem::path& place : places) {
    std::error_code error;
    if (!std::filesystem::exists(place, error)) continue;
    if (const SoundEngine* engine = engineOf(::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL), place, problem))
      return engine;
  }
  if (!problem.empty()) return nullptr;
  problem = "the sound engine was not found (looked for";
  for (const std::filesystem::path& place : places) problem += " " + place.string();
  problem += ")";
  return nullptr;
}

int wakeDescriptorLocked(Loading& l) {
  if (l.wakeDescriptor < 0) l.wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return l.wakeDescriptor;
}

// On the loading thread: the engine is given, in order, what the port was
// asked before it came, and takes over.
void handOver(Loading& l, const SoundEngine& engine) {
  engine.useInstrumentWakeDescriptor(wakeDescriptorLocked(l));
  engine.usePrograms(l.programs.data(), l.programs.size());
  if (l.open) engine.open();
  engine.startSound();
  if (l.inputOpen) engine.openInstrumentInput();
  for (uint32_t message : l.pending) engine.send(message);
  l.pending.clear();
  l.engine.store(&engine, std::memory_order_release);
}

void runLoadingThread(Loading& l) {
  blockExitSignalsOnThisThread();
  std::string problem;
  const SoundEngine* engine = loadEngine(problem);
  const std::lock_guard lock(l.mutex);
  if (l.closed) return;
  if (!engine) {
    l.failed = true;
    l.pending.clear();
    sayOnStandardError("running without sound: " + problem);
    return;
  }
  handOver(l, *engine);
}

}  // namespace

void midiUsePrograms(std::span<const uint8_t> programs) {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->usePrograms(programs.data(), programs.size());
  l.programs.assign(programs.begin(), programs.end());
}

void midiOpen() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->open();
  l.open = true;
  l.closed = false;
}

// On the main thread, before the loading thread starts: the environment is
// changed only while no other thread reads it.
void startSound() {
  Loading& l = loading();
  {
    const std::lock_guard lock(l.mutex);
    if (l.started) return;
    l.started = true;
  }
  prepareAudioEnvironment();
}

void firstFrameShown() {
  Loading& l = loading();
  {
    const std::lock_guard lock(l.mutex);
    if (!l.started || l.loading) return;
    l.loading = true;
  }
  std::thread([&l] { runLoadingThread(l); }).detach();
}

void midiSend(uint32_t packedMessage) {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->send(packedMessage);
  if (!l.failed && !l.closed) l.pending.push_back(packedMessage);
}

void midiClose() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->close();
  l.open = false;
  l.closed = true;
  l.pending.clear();
}

int instrumentWakeDescriptor() {
  Loading& l = loading();
  const std::lock_guard lock(l.mutex);
  return wakeDescriptorLocked(l);
}

// Before the engine is there nothing can have been queued.
void instrumentQueueWatched() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) engine->instrumentQueueWatched();
}

void openInstrumentInput() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->openInstrumentInput();
  l.inputOpen = true;
}

void closeInstrumentInput() {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->closeInstrumentInput();
  l.inputOpen = false;
}

// Only the engine's input wakes the main thread; a wake-up without it is
// taken back, so that the watch does not fire again.
void drainInstrumentQueue(const InstrumentSink& sink) {
  Loading& l = loading();
  std::unique_lock<std::mutex> lock;
  if (const SoundEngine* engine = engineOrLock(l, lock)) return engine->drainInstrumentQueue(sink);
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t ignored = ::read(wakeDescriptorLocked(l), &count, sizeof count);
}

}  // namespace platform
