#pragma once

namespace platform {

// Creates the main window, routes its events to the shell connected and
// runs the event loop; ends the process with the exit code of the quit
// request. The command line has been read (readCommandLine) and the program
// made before.
[[noreturn]] void runApplication(int argc, char** argv);

// The start-up of the entry inside a running QApplication: fonts and icon,
// the main window with its create and first size events, the toolbar, the
// window shown. shutDown takes the window and everything it owns away.
void startUp();
void shutDown();

}  // namespace platform
