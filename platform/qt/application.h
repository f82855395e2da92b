#pragma once

namespace platform {
// Creates the main window, routes its events into the program's logic and
// runs the event loop; returns the exit code of the quit request.
int runApplication(int argc, char** argv);
}  // namespace platform
