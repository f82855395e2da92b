// The program's entry: the command line read, then the program made and its
// window run until the exit.
#include "platform/heap.h"
#include "platform/qt/application.h"
#include "platform/qt/command_line.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  platform::giveBackLargeBlocks();
  if (const std::optional<int> exitStatus = platform::readCommandLine(argc, argv, settingsFolderChoice()))
    return *exitStatus;
  Program program;
  platform::runApplication(argc, argv);
}
