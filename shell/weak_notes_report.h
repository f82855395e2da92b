// The record's weak-notes view: for the hearing sets and the games, each
// note's share of right answers and its time, the three weakest notes and
// the most frequent confusions.
#pragma once

#include <string>
#include <vector>

#include "base/pitch_tally.h"
#include "platform/platform.h"

// "C4", "F#4": the letter name with its octave (C4 is middle C).
std::string noteName(uint8_t pitch);

// The panel of one exercise's tallies, titled `title`; none when no note
// was asked.
std::vector<platform::ProgressPanel> weakNotesPanels(const std::string& title, const PitchTallies& tallies,
                                                     bool timed);
