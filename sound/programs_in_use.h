// Every General MIDI program the sound ever selects on its channel: the
// instruments of free play and those of the hearing exercise's jingles. The
// program's own soundfont is made of just these presets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sound/jingles.h"
#include "sound/midi_out.h"

struct ProgramSet {
  std::array<uint8_t, instrumentTable.size() + 2 * std::tuple_size_v<Jingle>> programs{};
  size_t count = 0;

  constexpr bool holds(uint8_t program) const {
    for (size_t i = 0; i < count; ++i)
      if (programs[i] == program) return true;
    return false;
  }
  constexpr void add(uint8_t program) {
    if (!holds(program)) programs[count++] = program;
  }
};

constexpr ProgramSet programsInUse() {
  ProgramSet set;
  for (const Instrument& instrument : instrumentTable) set.add(instrument.program);
  for (const Jingle* jingle : {&GOOD_JINGLE, &BAD_JINGLE})
    for (const MidiEvent& event : *jingle)
      if ((event.message & 0xFF) == 0xC0) set.add(uint8_t((event.message >> 8) & 0x7F));
  return set;
}
