// The routing of every event of the main window into the program's logic.
#pragma once

#include "platform/platform.h"

class Program;

// The shell's handler of each of the platform's calls, handed to the
// platform when `program` is made: every event routed to the object it
// concerns, and the title's mark of unsaved notes refreshed after each but
// paint and exit.
platform::Shell mainWindowProc(Program& program);

// The exit path: vk.ini saved, the instrument input closed, keys let go and
// the quit request posted. Where a failed save is told: a message box, or
// standard error when nobody may be there to answer one (an exit signal).
enum class ExitReport { MessageBox, StandardError };
void exitProgram(Program& program, ExitReport report);

void showPopupMenu(const Program& program, int x, int y);
void showHelp();
void showVersionDialog();
