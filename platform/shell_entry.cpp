#include "platform/shell_entry.h"

#include <utility>

namespace platform {

namespace {

// Function-local, so that it exists whenever it is first asked for.
Shell& connected() {
  static Shell calls;
  return calls;
}

}  // namespace

void connectShell(Shell shell) { connected() = std::move(shell); }

const Shell& shell() { return connected(); }

}  // namespace platform
