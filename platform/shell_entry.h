// The shell's calls as both platforms keep them.
#pragma once

#include "platform/platform.h"

namespace platform {

// What the shell handed over; every call empty before it has.
const Shell& shell();

}  // namespace platform
