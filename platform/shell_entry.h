// The shell's entry points as both platforms keep them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

const ShellEntry& registeredShell();

// One event into the program's routing function; 0 before the shell has registered.
intptr_t windowProc(uint32_t event, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
