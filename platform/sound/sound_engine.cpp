/*
 * Gathers the module's MIDI port and instrument input functions into one constant table, handed
 * out through a single exported function.
 */
#include "platform/sound/sound_engine.h"

#include <span>

#include "platform/platform.h"
#include "platform/sound/fluidsynth_synth.h"

namespace {

void usePrograms(const uint8_t* programs, size_t count) { platform::midiUsePrograms(std::span(programs, count)); }

// Filled by position, so the order must match SoundEngine's fields: swapping two entries of the
// same signature would still compile.
constexpr platform::SoundEngine ENGINE = {
    sizeof(platform::SoundEngine),
    VELANTI_VERSION,
    usePrograms,
    platform::midiOpen,
    platform::startSound,
    platform::midiSend,
    platform::midiClose,
    platform::useInstrumentWakeDescriptor,
    platform::openInstrumentInput,
    platform::closeInstrumentInput,
    platform::instrumentQueueWatched,
    platform::drainInstrumentQueue,
};

}  // namespace

// The loader finds this by its unmangled name with dlsym.
extern "C" __attribute__((visibility("default"))) const platform::SoundEngine* velanti_sound_engine() {
  return &ENGINE;
}
