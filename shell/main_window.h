// The routing of every event of the main window into the program's logic.
#pragma once

#include <cstdint>

intptr_t mainWindowProc(uint32_t event, uintptr_t wParam, intptr_t lParam);

void showPopupMenu(int x, int y);
void showHelp();
void showVersionDialog();
