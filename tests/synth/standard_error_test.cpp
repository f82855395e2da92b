// While the synthesiser loads its soundfont and tries the audio drivers
// (with no sound server to find, so that the libraries under them complain),
// what another thread writes on standard error all arrives, and none of the
// libraries' own complaints does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sound/fluidsynth_synth.h"

namespace {

TEST(StandardError, KeepsOtherThreadsLinesAndNotTheSoundLibrariesComplaints) {
  // No PulseAudio server to be found, and none started for the test.
  ::setenv("PULSE_SERVER", "unix:/nonexistent/velanti-no-server", 1);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("velanti-stderr-" + std::to_string(::getpid()));
  std::fflush(stderr);
  const int kept = ::dup(STDERR_FILENO);
  std::FILE* capture = std::fopen(file.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  ::dup2(::fileno(capture), STDERR_FILENO);

  std::atomic<bool> building{true};
  int written = 0;
  std::thread other([&] {
    while (building.load() || written < 50) {
      const std::string line = "other thread line " + std::to_string(written++) + "\n";
      [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  {
    platform::SynthOptions options;
    options.soundfont = platform::findSoundfont();
    options.driver = "alsa";
    platform::Synthesizer synth(options);
    EXPECT_TRUE(synth.canPlay()) << synth.problem();
  }
  building = false;
  other.join();

  std::fflush(stderr);
  ::dup2(kept, STDERR_FILENO);
  ::close(kept);
  std::fclose(capture);
  std::stringstream said;
  said << std::ifstream(file).rdbuf();
  std::filesystem::remove(file);
  const std::string text = said.str();
  for (int i = 0; i < written; ++i)
    ASSERT_NE(text.find("other thread line " + std::to_string(i) + "\n"), std::string::npos) << "line " << i << " lost";
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  EXPECT_EQ(text.find("CRITICAL"), std::string::npos) << text;
}

}  // namespace
