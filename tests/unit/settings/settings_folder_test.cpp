// Where the settings are kept: the per-user folder named by the XDG
// variables, and the folder made ready before the window exists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the choice of folder with plain strings passed in for the two variables, so no
// environment is touched, and then makes real folders under the system's temporary directory.
// prepareSettingsFolder makes the folder or gives a reason, setSettingsFolder records it for the
// whole process, and settingsPath joins file names to it.
TEST(SettingsFolder, PerUserFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdgConfigHome;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/x/config", "/home/ann", "/x/config/velanti"},
      {nullptr, "/home/ann", "/home/ann/.config/velanti"},
      {"", "/home/ann", "/home/ann/.config/velanti"},
      {"relative/config", "/home/ann", "/home/ann/.config/velanti"},  // relative paths are to be ignored
      {"/x/config", nullptr, "/x/config/velanti"},
      {nullptr, nullptr, ""},
      {"", "relative-home", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xdgSettingsFolder(c.xdgConfigHome, c.home), c.folder)
        << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

struct PreparedFolder : ::testing::Test {
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("velanti-folder-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    fs::remove_all(root);
    // The recorded folder outlives the fixture, so it is emptied for the tests that follow.
    setSettingsFolder("");
  }
  fs::path root;
};

TEST_F(PreparedFolder, MissingFoldersAreMadePrivateOnTheWay) {
  const fs::path folder = root / "config" / "velanti";
  std::string problem;
  ASSERT_TRUE(prepareSettingsFolder(folder.string() + "/", problem)) << problem;
  for (const fs::path& made : {root / "config", folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    // The mask drops the file type bits. The parent made on the way must be 0700 as well as the
    // folder asked for.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  // An existing folder is fine as it is, and its paths end in the file's name.
  EXPECT_TRUE(prepareSettingsFolder(folder.string(), problem)) << problem;
  setSettingsFolder(folder.string() + "/");
  EXPECT_EQ(settingsPath("vk.ini"), folder.string() + "/vk.ini");
}

TEST_F(PreparedFolder, WhatCannotHoldTheSettingsIsRefusedWithItsReason) {
  // The temporary stream closes at the end of this statement, so a regular file stands there
  // before the cases run. Making a folder below it fails with the system's own text, which ends
  // the reason.
  std::ofstream(root / "file") << "not a folder";
  struct Case {
    std::string folder;
    std::string reason;
  } cases[] = {
      {"", "no folder given"},
      {(root / "file").string(), "it is not a folder"},
      {(root / "file" / "below").string(), "cannot make it: Not a directory"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(prepareSettingsFolder(c.folder, problem)) << c.folder;
    EXPECT_EQ(problem, c.reason) << c.folder;
  }
}

}  // namespace
