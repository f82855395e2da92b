// placeholder so that the unit test program has a test file
#include <gtest/gtest.h>

#include "tests/support/program.h"

TEST(ProgramStart, ToolbarStartsWithKeyboardAndWholeChecked) {
  program::start();
  EXPECT_EQ(program::log().toolbarStates[CMD_MODE_KEYBOARD], 5);
  EXPECT_EQ(program::log().toolbarStates[CMD_WHOLE], 5);
}

