// Instrument input through FluidSynth's MIDI driver, without Qt: what the
// driver's thread hands over, the main thread's wake-up and the port.
#pragma once

#include <fluidsynth.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// The MIDI driver's handler, run on the driver's thread: notes and
// controllers are packed as the program's messages are and queued for the
// main thread, where each is handed to the sink unless the input it came
// from has been closed since. `data` is that input's number: inputs are
// numbered from 1, and 0 stands for none being open. It never waits, locks
// or allocates: the queue is a ring of fixed size, and the main thread is
// woken through a descriptor of its own only when the ring was empty.
int handleInstrumentEvent(void* data, fluid_midi_event_t* event);
uint32_t openInputNumber();

// How many messages the queue holds at most: more than a burst a player or a
// sequencer sends between two turns of the main loop. Messages that find it
// full are dropped and counted; once the main thread has read what it held,
// the keys and the pedal of their input are let go, as when it is lost.
constexpr size_t INSTRUMENT_QUEUE_CAPACITY = size_t(1) << 15;
// Messages dropped so far in this run, as counted when their keys were let go.
uint64_t droppedInstrumentMessages();

// The wake-up of the main thread: a descriptor that turns readable when
// messages are queued (made at the first call; -1 when none can be made).
// Whoever watches it calls instrumentQueueWatched once it does, for what
// was queued before, and drainInstrumentQueue whenever it is readable.
int instrumentWakeDescriptor();
void instrumentQueueWatched();
// Makes `descriptor` the wake-up instead, before any is made: the program
// watches one of its own from before its sound engine is loaded.
void useInstrumentWakeDescriptor(int descriptor);

// On the main thread: every message queued so far, in order (the keys of an
// input whose messages were dropped let go through `lost` in their place),
// then the loss of a JACK input once, after the messages that came before it.
struct InstrumentSink {
  void (*message)(uint32_t packedMessage);
  void (*lost)();
};
void drainInstrumentQueue(const InstrumentSink& sink);

// The input's port opened (after closing an open one) or closed, on the
// input's own thread (midiInputOpen and midiInputClose of the platform).
void openInstrumentInput();
void closeInstrumentInput();

}  // namespace platform
