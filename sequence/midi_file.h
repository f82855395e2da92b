// The staff as a Standard MIDI File: format 0, 480 ticks a quarter note, the
// tempo at which the program plays the staff, the sound's program change and
// the notes as they sound.
#pragma once

#include <string>

#include "sequence/staff_file.h"

constexpr int MIDI_FILE_TICKS_PER_QUARTER = 480;
// One time unit plays for 32 ms, so a quarter note (16 units) for 512 ms.
constexpr int MIDI_FILE_TEMPO_US_PER_QUARTER = 512000;

std::string writeMidiFile(const StaffContent& content);

bool looksLikeMidiFile(const std::string& bytes);
// The first melodic track (the first with notes on a channel other than the
// drums' channel 10) put on the staff; a damaged file is refused whole.
StaffFileReading readMidiFile(const std::string& bytes);
// In the clef whose staves hold its notes best.
StaffFileReading readMidiFile(const std::string& bytes, StavesOfClef staves);
