// The words of the program's state that every layer speaks: what the program
// is doing, the length a click writes, and how a key press was judged.
#pragma once

#include <cstdint>

// The values are those the program has always used (the toolbar's and the
// settings' numbers), so that a Mode or Phase read as a number stays the same.
enum class Mode : int32_t { Keyboard = 1, Record = 2, Hearing = 3, Game = 4 };
enum class Phase : int32_t { Ready = 1, Playing = 2, Input = 3, Good = 4, Bad = 5 };
// A note length is a count of staff time units; the eraser writes none.
enum class NoteLength : int32_t { Whole = 64, Half = 32, Quarter = 16, Eraser = 0 };
enum KeyJudgement : int32_t { Rest = 0, Hit = 1, Miss = 2 };

// The ear training's levels: 1..5 keep to the white keys, or to the chosen
// key's scale; the level after them adds notes from outside the key, and so
// is offered only while a key is chosen.
constexpr int32_t HIGHEST_SCALE_LEVEL = 5;
constexpr int32_t OUTSIDE_KEY_LEVEL = 6;
constexpr int32_t highestHearingLevel(bool keyChosen) { return keyChosen ? OUTSIDE_KEY_LEVEL : HIGHEST_SCALE_LEVEL; }

// The staff time units a note of this length lasts.
constexpr int32_t unitsOf(NoteLength length) { return static_cast<int32_t>(length); }
