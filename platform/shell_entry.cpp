#include "platform/shell_entry.h"

namespace platform {

namespace {

// Constant-initialised, so that it is empty before any registration runs,
// whatever order the program's objects are made in.
ShellEntry shell{};

}  // namespace

void registerShell(const ShellEntry& entry) { shell = entry; }

const ShellEntry& registeredShell() { return shell; }

intptr_t windowProc(uint32_t event, uintptr_t wParam, intptr_t lParam) {
  return shell.windowProc ? shell.windowProc(event, wParam, lParam) : 0;
}

}  // namespace platform
