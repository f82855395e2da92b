// Where the names of the white keys, a learning aid, are cut from.
#pragma once

#include <cstdint>

#include "base/note_names.h"

// IDB_KEY_NAMES: fixed cells of black ink on white, the names first, then the
// digits that the progress charts number their axes with.
constexpr int KEY_NAME_CELL_WIDTH = 17;
constexpr int KEY_NAME_CELL_HEIGHT = 11;
constexpr int KEY_NAME_LETTER_CELL = 0;   // C D E F G A B
constexpr int KEY_NAME_OCTAVE_C_CELL = 7;  // C2 .. C7
constexpr int KEY_NAME_SOLFEGE_CELL = 13;  // ド レ ミ ファ ソ ラ シ
constexpr int KEY_NAME_CELLS = 20;
constexpr int DIGIT_CELL_WIDTH = 6;
constexpr int DIGITS_LEFT = KEY_NAME_CELLS * KEY_NAME_CELL_WIDTH;

// How the solfege names are written: in katakana, or in Latin letters for a
// learner who reads no Japanese. The letter names are the same in both.
enum class SolfegeScript { Katakana, Latin };
// IDB_KEY_NAMES_LATIN: cells of the same size, Do Re Mi Fa Sol La Si.
constexpr int KEY_NAME_LATIN_SOLFEGE_CELL = 0;

// IDB_BLACK_KEY_NAMES: cells of 13 x 18, a black key's width, the name over
// its sharp or flat: the letters with a sharp (C..B), with a flat, then the
// katakana solfege names with each.
constexpr int BLACK_KEY_NAME_CELL_WIDTH = 13;
constexpr int BLACK_KEY_NAME_CELL_HEIGHT = 18;
// The cell naming a black key (a MIDI note) as the key signature `key`
// spells it; -1 where no name is drawn: under no key, with no names chosen,
// or in the Latin solfege script, whose names are wider than a black key.
int blackKeyNameCell(int32_t style, uint8_t note, int32_t key, SolfegeScript script = SolfegeScript::Katakana);

// The cell of white key k (0 = C2 .. 35 = C7) in a style; -1 for no name.
// The cell is one of the strip keyNameStrip names.
int keyNameCell(int32_t style, int whiteKey, SolfegeScript script = SolfegeScript::Katakana);
const char* keyNameStrip(int32_t style, SolfegeScript script = SolfegeScript::Katakana);
