// A note as the learner reads it: its sound and the letter it is written
// on. F#4 and Gb4 sound alike and are two notes to read; so are E#4 and F4.
// Every note has its plain spelling (a white key as a natural, a black key
// as the sharp of the white key below), whose number is its MIDI note, as
// the record has always counted; the one other spelling with a single sharp
// or flat that a note may have (Gb, Cb, Fb; E#, B#) is numbered 128 above
// it. So a table of 256 holds every note the program writes, and a table
// read by MIDI note keeps its meaning for the plain notes.
#pragma once

#include <cstddef>
#include <cstdint>

using SpelledNote = uint8_t;
constexpr size_t SPELLED_NOTE_COUNT = 256;
constexpr int32_t RESPELLED = 128;

// The note written on white key `written` altered by `alteration` (+1, -1,
// 0); a spelling that is not one of a note's two reads as the plain one.
SpelledNote spelledNote(int32_t written, int32_t alteration);
// The note a key sounds, spelled plainly.
constexpr SpelledNote plainNote(uint8_t pitch) { return SpelledNote(pitch & 0x7F); }
constexpr bool isPlainSpelling(SpelledNote note) { return note < RESPELLED; }
// The MIDI note it sounds.
constexpr uint8_t soundingOf(SpelledNote note) { return uint8_t(note & 0x7F); }
// Whether the number names a note: the respelled numbers of D, G and A (and
// those that would leave the MIDI notes) name none.
bool isSpelledNote(SpelledNote note);
// The white key it is written on and which way it is altered.
int32_t writtenOf(SpelledNote note);
int32_t alterationOf(SpelledNote note);
