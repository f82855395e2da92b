/*
 * Hands the command line to the Qt application and returns its result as the exit status.
 */
#include "platform/qt/application.h"

int main(int argc, char** argv) { return platform::runApplication(argc, argv); }
