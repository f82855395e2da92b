#pragma once

#include <cstdint>

// One timed MIDI message: wait `delay` ms after the previous event (after the
// start for the first), then send the packed short message.
struct MidiEvent {
  uint32_t delay;
  uint32_t message;
  bool operator==(const MidiEvent&) const = default;
};

// Status byte in bits 0..7, first data byte in 8..15, second in 16..23.
constexpr uint32_t packMessage(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
  return uint32_t(status) | (uint32_t(data1) << 8) | (uint32_t(data2) << 16);
}
