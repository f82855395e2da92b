// Why an answer that sounds right is written wrong. A learner who writes
// A sharp where F major asks B flat played the right key; the shown answer
// says how the question writes that note and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sequence/note_sequence.h"

// The name of a written note with its sign: "B♭4", "F♯4"; a natural is
// named with its sign only where the key alters the letter ("B♮4" in
// F major, "B4" in C major).
std::string writtenNoteName(const NoteEvent& note, int32_t key);

// The major key `fifths` names, as musicians name it ("F major"), in the
// interface's language.
std::string majorKeyName(int32_t fifths);

// For the first note of `answer` that stands where a note of `question`
// does (same time and staff) and sounds as it does but is written
// otherwise, in the interface's language: which note it is, how the
// question writes it and why (the key signature's note; a note from
// outside the key leading a semitone up or down). Empty where no note is.
std::string spellingReason(const NoteEvent* question, size_t questionCount, const NoteEvent* answer,
                           size_t answerCount, int32_t key);
