// The keys of the staff cursor. Left and Right put it on the staff in the
// modes where the pointer writes; while it is there the arrows move it, Enter
// writes the chosen length where it stands (or erases with the eraser),
// Delete erases, the letters C to B write the note of that name nearest to
// it, and Escape takes it off. Everywhere else the keys keep their meanings:
// the letters play, Up and Down change the newest note, Enter checks and
// Escape stops.
#pragma once

#include <cstdint>

#include "base/window_events.h"

class Program;

// What a key or a menu item does to the staff cursor.
enum class CursorAction { None, Left, Right, Up, Down, Write, Erase, Hide, Letter };

// What the key does to the cursor now; None leaves it its other meaning.
CursorAction cursorActionOfKey(const Program& program, Key key, char letter);
// The action of a CMD_MENU_CURSOR_* item, None for any other command.
CursorAction cursorActionOfCommand(int32_t commandId);
// Whether the item's action can be taken now (the menu greys it otherwise).
bool cursorActionPossible(const Program& program, CursorAction action);
void runCursorAction(Program& program, CursorAction action, char letter = 0);
// A key press the cursor takes, true when it took it; an auto-repeat moves
// the cursor on, and writes or erases nothing more.
bool runStaffCursorKey(Program& program, const KeyEvent& event);
