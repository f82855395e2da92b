// The computer keys that give the toolbar's and the menu's commands, beside
// the keys that play: Space plays or stops, Enter checks, Escape stops,
// Backspace undoes, F1 opens the help, 1/2/3 choose the note length, R hears
// the question again and M the learner's own notes while a wrong answer is kept.
#pragma once

#include <cstdint>

#include "base/window_events.h"

class Program;

// The command a key gives now, 0 when it gives none: a key whose button or
// menu item is disabled gives nothing, as a click on it would.
int32_t commandOfKey(const Program& program, Key key);
