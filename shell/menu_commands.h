// The right-click menu's learning aids and the record of progress: what each
// item shows when the menu opens, and what choosing it does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/progress_history.h"

class Program;

// Enabled and checked state of a menu item in the current mode and phase.
platform::MenuItemState menuItemState(const Program& program, int commandId);

// The toolbar's mode button a menu item of the Mode submenu stands for, 0
// for any other item.
int32_t modeButtonOfMenuItem(int32_t commandId);

// Runs a command of the menu's additions; false for any other id.
bool runMenuCommand(Program& program, int32_t commandId);

// The dialog's panels for a record: one a hearing level played, in level
// order, then the game's, each with its chart and figures.
std::vector<platform::ProgressPanel> progressPanels(const std::vector<ProgressEntry>& entries);
// What the dialog says when nothing has been recorded.
extern const char* const NO_PROGRESS_TEXT;
