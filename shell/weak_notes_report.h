// The record's weak-notes view: for the hearing sets and the games of each
// clef, each note's share of right answers and its time, the notes the weak
// rule names, the most frequent confusions, what is due today, a map of the
// staff's notes by how well each is known, and what to practise next.
#pragma once

#include <string>
#include <vector>

#include "base/pitch_tally.h"
#include "platform/platform.h"
#include "sequence/practice_schedule.h"
#include "view/note_map.h"

// "C4", "F#4", "Gb4": the letter name with its sign and the octave of its
// letter (C4 is middle C; Cb5 sounds as B4).
std::string noteName(SpelledNote note);

// How well each note stands in a plan, for the map.
std::array<NoteStanding, SPELLED_NOTE_COUNT> noteStandings(const PracticePlan& plan);

// The panel of one exercise's tallies in `clef`, titled `title`; none when
// no note was asked.
std::vector<platform::ProgressPanel> weakNotesPanels(const std::string& title, const PitchTallies& tallies,
                                                     const PracticePlan& plan, int32_t clef, bool timed);
