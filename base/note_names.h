// The names the white keys may carry, a learning aid chosen from the menu:
// the view draws them, the settings file keeps the choice.
#pragma once

#include <cstdint>

enum NoteNames : int32_t { NoNames = 0, LetterNames = 1, SolfegeNames = 2 };

constexpr bool isNoteNames(int32_t value) { return value >= NoNames && value <= SolfegeNames; }
