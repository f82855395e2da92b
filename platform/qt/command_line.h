// The program's command line, read before the application object exists, so
// that --help and --version answer without a display and nothing is shown.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace platform {

// The reverse-DNS id that names the program to the desktop: the desktop
// entry, the metainfo, the icon and the window class all carry it.
inline constexpr const char* APPLICATION_ID = "org.velanti.Velanti";

// Reads the options and acts on them: prints the usage or the version, or
// sets the settings folder. Returns the exit status when the program must
// end now (0 after --help or --version, 2 for a bad command line, 1 for a
// settings folder that cannot be used), nothing when it is to run.
std::optional<int> readCommandLine(int argc, char** argv, const SettingsFolderChoice& choice);

}  // namespace platform
