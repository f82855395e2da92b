#pragma once

namespace platform {

// Creates the main window, routes its events into the program's logic and
// runs the event loop; returns the exit code of the quit request.
int runApplication(int argc, char** argv);

// The start-up of the entry inside a running QApplication: fonts and icon,
// the main window with its create and first size events, the toolbar, the
// window shown. shutDown takes the window and everything it owns away.
void startUp();
void shutDown();

}  // namespace platform
