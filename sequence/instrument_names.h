// The names General MIDI gives its 128 sounds, as a score names the part
// that plays one.
#pragma once

#include <cstdint>

// The sound's name ("Acoustic Grand Piano" for program 0); a piano part is
// named "Piano", as score writers name it.
const char* partNameOfProgram(uint8_t program);
