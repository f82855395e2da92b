// Instrument input through FluidSynth's MIDI driver, seen from the platform:
// what the driver's thread hands over, and which MIDI system is in use.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The MIDI system the input is open on ("jack", "alsa_seq"), empty if none.
std::string midiInputSystem();

// What the driver's thread does with one message from an instrument, packed
// as the program's messages are: queues it for the main thread, where it is
// routed as MM_MIM_DATA unless the input it came from has been closed since.
void queueInstrumentMessage(uint32_t packedMessage, uint32_t inputGeneration);

}  // namespace platform
