// The sound engine as a module of its own (sound-engine.so), which the
// program loads on a thread while its window comes up: FluidSynth and the
// sound servers' libraries, some forty with what they need, are then neither
// loaded nor relocated before the first paint. The module hands out one
// table of the port's and the instrument input's operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound/midi_input.h"

namespace platform {

inline constexpr const char* SOUND_ENGINE_FILE = "sound-engine.so";
inline constexpr const char* SOUND_ENGINE_ENTRY = "velanti_sound_engine";

struct SoundEngine {
  // The table's size and the program's version as the module was built: a
  // module of another build is not taken.
  size_t size;
  const char* version;
  void (*usePrograms)(const uint8_t* programs, size_t count);
  void (*open)();
  void (*startSound)();
  void (*send)(uint32_t packedMessage);
  void (*close)();
  void (*useInstrumentWakeDescriptor)(int descriptor);
  void (*openInstrumentInput)();
  void (*closeInstrumentInput)();
  void (*instrumentQueueWatched)();
  void (*drainInstrumentQueue)(const InstrumentSink& sink);
};

}  // namespace platform

extern "C" const platform::SoundEngine* velanti_sound_engine();
