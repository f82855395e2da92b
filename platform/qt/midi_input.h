// Instrument input through FluidSynth's MIDI driver, seen from the platform:
// what the driver's thread hands over, for the benchmark to drive it.
#pragma once

#include <fluidsynth.h>

#include <cstdint>

namespace platform {

// The MIDI driver's handler, run on the driver's thread: notes and
// controllers are packed as the program's messages are and queued for the
// main thread, where each is routed as MM_MIM_DATA unless the input it came
// from has been closed since. `data` is that input's number: inputs are
// numbered from 1, and 0 stands for none being open. It never waits, locks
// or allocates: the queue is a ring of fixed size, and the main thread is
// woken through a descriptor of its own only when the ring was empty.
int handleInstrumentEvent(void* data, fluid_midi_event_t* event);
uint32_t openInputNumber();

// Sets up, on the main thread of a running application, the wake-up through
// which the main thread takes the queued messages; midiInputOpen does it
// too. Idempotent.
void watchInstrumentQueue();

}  // namespace platform
