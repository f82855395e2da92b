// The two six-event answers to a checked hearing question. Both end on
// program 0, the piano that the hearing exercise plays its questions with.
#pragma once

#include <array>

#include "base/midi_event.h"

using Jingle = std::array<MidiEvent, 6>;

// Vibraphone E5 then C5; the notes end with note-ons of velocity 0.
constexpr Jingle GOOD_JINGLE = {{
    {256, packMessage(0xC0, 11)},
    {0, packMessage(0x90, 76, 96)},
    {256, packMessage(0x90, 76, 0)},
    {0, packMessage(0x90, 72, 96)},
    {1536, packMessage(0x90, 72, 0)},
    {512, packMessage(0xC0, 0)},
}};

// Reed organ B2 twice; the notes end with note-offs of release velocity 96.
constexpr Jingle BAD_JINGLE = {{
    {256, packMessage(0xC0, 20)},
    {0, packMessage(0x90, 47, 96)},
    {256, packMessage(0x80, 47, 96)},
    {0, packMessage(0x90, 47, 96)},
    {1280, packMessage(0x80, 47, 96)},
    {512, packMessage(0xC0, 0)},
}};
