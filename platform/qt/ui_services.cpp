/*
 * Answers these platform calls without doing anything: toolbar states read as 0, and a dialog
 * returns 0 at once without its procedure being called.
 */
#include "platform/platform.h"
// PLACEHOLDER: to be written.
namespace platform {
void createToolbar(const ToolbarButtonSpec*, int) {}
uint8_t toolbarState(int) { return 0; }
void setToolbarState(int, uint8_t) {}
int runModalDialog(const char*, const DialogProc&) { return 0; }
void setDialogItemText(DialogHandle, int, const std::string&) {}
void endDialog(DialogHandle, int) {}
void showPopupMenu(int, int) {}
void showHelp() {}
void messageBox(const char*, const char*) {}
}  // namespace platform
