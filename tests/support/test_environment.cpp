// Every unit test program works in a directory of its own, so that the
// settings file it reads and writes is never one of the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class WorkingDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velanti-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    std::filesystem::current_path(path);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path, ignored);
  }

 private:
  std::filesystem::path path;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WorkingDirectory);

}  // namespace
