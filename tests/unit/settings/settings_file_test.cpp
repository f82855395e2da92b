// vk.ini byte for byte: what load applies from a file's bytes, what save
// writes, and the failures. Each test program runs in its own directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

using namespace std::string_literals;
using Bytes = std::vector<uint32_t>;

// A MIDI control change for channel volume: status 0xB0 in the low byte, controller 7 in the next,
// the value in the third. volumeMessage(50) is 0x3207B0, as 50 is 0x32.
constexpr uint32_t volumeMessage(int v) { return 0x07B0u | (uint32_t(v) << 16); }

void writeFile(const std::string& bytes) { setFileBytes(SETTINGS_FILE_NAME, bytes); }

std::string readFile() { return fileBytes(SETTINGS_FILE_NAME); }

struct Settings : ::testing::Test {
  // Uses remove_all since some tests put a directory with contents under these names, and the
  // error_code form since mostly there is nothing to remove and that must not throw. The MIDI log
  // is cleared after the restart, so that a test sees only the messages sent from here on.
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(SETTINGS_FILE_NAME, ignored);
    std::filesystem::remove_all(SETTINGS_TEMP_NAME, ignored);
    program::restart();
    program::log().midi.clear();
  }
  void TearDown() override { SetUp(); }

  // The volume messages load sent, and what it left in MidiOut and AppState.
  struct Loaded {
    Bytes sent;
    int32_t volume;
    int32_t highScore;
  };
  // Writes the bytes, loads them into the running program and copies out the results. It resets
  // nothing itself: the whole MIDI log is returned as sent, so a caller that loads more than once
  // runs SetUp before each load.
  static Loaded load(const std::string& bytes) {
    writeFile(bytes);
    running().settingsFile.load();
    return {program::log().midi, running().midiOut.volume(), running().appState.highScore()};
  }

  // The low 16 bits must be the volume controller's status and number, the rest the value. A
  // negative volume is caught too: -100 shifted into place leaves 0xFF9C above, far over 100. An
  // empty log passes, as a file may set no volume.
  static void expectVolumeSentWithinRange() {
    for (uint32_t m : program::log().midi) {
      EXPECT_EQ(m & 0xFFFF, 0x07B0u);
      EXPECT_LE(m >> 16, 100u);
    }
  }
};

// A missing file makes load return false, yet the default volume is still sent to the device. An
// empty file is a different case: in the table of the next test it sends nothing.
TEST_F(Settings, NoFileMeansVolumeFiftySentOnceAndNoHighScore) {
  EXPECT_FALSE(running().settingsFile.load());
  EXPECT_EQ(program::log().midi, (Bytes{volumeMessage(50)}));
  EXPECT_EQ(running().midiOut.volume(), 50);
  EXPECT_EQ(running().appState.highScore(), 0);
  EXPECT_TRUE(program::log().messageBoxes.empty());
}

TEST_F(Settings, LoadAppliesWhatTheFileHolds) {
  struct Case {
    const char* what;
    std::string bytes;
    Bytes sent;
    int32_t volume;
    int32_t highScore;
  };
  // A key with no digits reads as 0, which is how save writes zero. In the old form of a large
  // score the first character stands for all the ten thousands: 0x3C is '0' + 12, so the usual
  // digit arithmetic gives 12 * 10000 + 3456 = 123456. That literal is in two parts because a hex
  // escape would otherwise take the digits after it as its own. Where no volume is accepted,
  // nothing is sent and the starting 50 stays.
  const Case cases[] = {
      {"the example", "VOLUME=50\r\nHISCORE=1230\r\n", {volumeMessage(50)}, 50, 1230},
      {"zeros write no digit", "VOLUME=\r\nHISCORE=\r\n", {volumeMessage(0)}, 0, 0},
      {"the largest values", "VOLUME=100\r\nHISCORE=99999\r\n", {volumeMessage(100)}, 100, 99999},
      {"high score first", "HISCORE=70\r\nVOLUME=30\r\n", {volumeMessage(30)}, 30, 70},
      {"the last one wins", "VOLUME=10\r\nVOLUME=20\r\nHISCORE=1\r\nHISCORE=2\r\n",
       {volumeMessage(10), volumeMessage(20)}, 20, 2},
      {"a volume too loud is ignored", "VOLUME=150\r\nHISCORE=5\r\n", {}, 50, 5},
      {"an unknown key stops the parse", "VOLUME=40\r\nSPEED=3\r\nHISCORE=9\r\n", {volumeMessage(40)}, 40, 0},
      {"a lower-case key is unknown", "volume=40\r\nHISCORE=9\r\n", {}, 50, 0},
      {"no CR LF after the last number", "VOLUME=60\r\nHISCORE=321", {volumeMessage(60)}, 60, 321},
      {"any byte after the CR", "VOLUME=60\rxHISCORE=7\r\n", {volumeMessage(60)}, 60, 7},
      {"the old form of a large score", "VOLUME=50\r\nHISCORE=\x3C" "3456\r\n", {volumeMessage(50)}, 50, 123456},
      {"a full-digit large score", "HISCORE=123456\r\n", {}, 50, 123456},
      {"a key cut off by the end", "VOLUME=5\r\nHISCO", {volumeMessage(5)}, 5, 0},
      {"an empty file", "", {}, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs the fresh volume of 50 and score of 0: the empty file changes neither, so
    // values left by the case before it would show up as its result.
    SetUp();
    const Loaded got = load(c.bytes);
    EXPECT_EQ(got.sent, c.sent);
    EXPECT_EQ(got.volume, c.volume);
    EXPECT_EQ(got.highScore, c.highScore);
  }
}

TEST_F(Settings, NumbersWrapModuloTwoToThe32) {
  struct Case {
    std::string digits;
    int32_t highScore;
  };
  // Digits are gathered modulo 2^32 and the result is taken as signed, so 2^31 turns into the most
  // negative score. No number is refused for its length.
  const Case cases[] = {
      {"4294967296", 0},                  // 2^32
      {"4294967297", 1},                  // 2^32 + 1
      {"2147483648", INT32_MIN},          // 2^31
      {"99999999999999999999", int32_t(1661992959u)},  // (10^20 - 1) mod 2^32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    SetUp();
    EXPECT_EQ(load("HISCORE=" + c.digits + "\r\n").highScore, c.highScore);
  }
  // A volume that wraps into 0..100 is taken, one that wraps outside is not.
  SetUp();
  // 4294967306 is 2^32 + 10. The range check sees the wrapped 10 and accepts it, while the next
  // number wraps below zero, fails the check and leaves the starting 50.
  EXPECT_EQ(load("VOLUME=4294967306\r\n").volume, 10);
  SetUp();
  EXPECT_EQ(load("VOLUME=4294967196\r\n").volume, 50);  // -100
}

TEST_F(Settings, BadInputNeverCrashesNorSendsAVolumeOutOfRange) {
  std::string junk;
  uint32_t state = 12345;
  for (int i = 0; i < 4096; ++i) {
    // A linear congruential generator with a fixed seed, so a failure comes back on every run with
    // the same bytes. The unsigned arithmetic wraps by definition, and the top byte is taken
    // because the low bits of such a generator repeat after short periods.
    state = state * 1103515245u + 12345u;
    junk += char(state >> 24);
  }
  const std::string megabyte = "VOLUME=" + std::string(1 << 20, '7') + "\r\n";
  const std::string keysAndJunk = "VOLUME=\xFF\x80\x01\r\nHISCORE=" + junk;
  // The s suffixes keep every element a std::string, which the braced list needs to have one type.
  // The zero bytes are built by count, since a plain literal converted to a string would end at
  // the first of them.
  for (const std::string& bytes : {junk, megabyte, keysAndJunk, "VOLUME="s, "\r\n"s, std::string(10, '\0')}) {
    SetUp();
    load(bytes);
    expectVolumeSentWithinRange();
    EXPECT_TRUE(program::log().messageBoxes.empty());
  }
}

TEST_F(Settings, OnlyTheFirst65535BytesAreRead) {
  // A first line of `length` bytes, then a high score of 5.
  auto file = [](size_t length) { return "VOLUME=" + std::string(length - 9, '0') + "\r\nHISCORE=5\r\n"; };
  struct Case {
    size_t firstLine;
    int32_t highScore;
  };
  // "HISCORE=" is 8 bytes. With 7 left before the limit the key lacks its last byte and the score
  // stays 0; with 9 left the key and the digit fit, and the number counts although its CR LF is
  // cut off.
  const Case cases[] = {
      {65535, 0},      // the second line starts at the limit
      {65535 - 7, 0},  // its key is cut by the limit
      {65535 - 9, 5},  // key and digit within it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    SetUp();
    EXPECT_EQ(load(file(c.firstLine)).highScore, c.highScore);
    // The zeros of the first line set the volume to 0 instead of the starting 50, which shows that
    // this line was read in every case.
    EXPECT_EQ(running().midiOut.volume(), 0);
  }
}

TEST_F(Settings, SaveWritesTheTwoLinesExactly) {
  struct Case {
    int32_t volume;
    int32_t highScore;
    std::string bytes;
  };
  // Zero is written as no digit at all. Scores from 100000 up are written in full digits, not in
  // the old form with one character for the ten thousands, which load still accepts.
  const Case cases[] = {
      {50, 1230, "VOLUME=50\r\nHISCORE=1230\r\n"},
      {0, 0, "VOLUME=\r\nHISCORE=\r\n"},
      {100, 99999, "VOLUME=100\r\nHISCORE=99999\r\n"},
      {7, 100000, "VOLUME=7\r\nHISCORE=100000\r\n"},
      {1, 123456, "VOLUME=1\r\nHISCORE=123456\r\n"},
      {1, INT32_MAX, "VOLUME=1\r\nHISCORE=2147483647\r\n"},
  };
  // There is no SetUp between the cases, so each save after the first also has to replace the file
  // that the case before it wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    running().midiOut.setVolume(c.volume);
    running().appState.setHighScore(c.highScore);
    EXPECT_TRUE(running().settingsFile.save());
    EXPECT_EQ(readFile(), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_TEMP_NAME));
    // And it reads back to the same values.
    program::restart();
    // The restart before this load drops the values set by hand, so the ones compared below must
    // have come from the file.
    running().settingsFile.load();
    EXPECT_EQ(running().midiOut.volume(), c.volume);
    EXPECT_EQ(running().appState.highScore(), c.highScore);
  }
}

TEST_F(Settings, SaveReplacesAnOlderLongerFile) {
  writeFile("VOLUME=100\r\nHISCORE=99999\r\nVOLUME=1\r\n");
  running().midiOut.setVolume(9);
  ASSERT_TRUE(running().settingsFile.save());
  // Nothing of the longer file may remain behind the new text: its last line, VOLUME=1, would win
  // at the next load. The score is empty because the old file was never loaded, so the program
  // still holds 0.
  EXPECT_EQ(readFile(), "VOLUME=9\r\nHISCORE=\r\n");
}

TEST_F(Settings, SaveThatCannotMakeTheTemporaryFileWritesInPlace) {
  writeFile("VOLUME=80\r\nHISCORE=42\r\n");
  // A directory standing where the temporary file must be made: vk.ini itself
  // can still be written, as creating it anew would, so nothing is lost.
  std::filesystem::create_directory(SETTINGS_TEMP_NAME);
  running().midiOut.setVolume(10);
  EXPECT_TRUE(running().settingsFile.save());
  EXPECT_TRUE(program::log().messageBoxes.empty());
  EXPECT_EQ(readFile(), "VOLUME=10\r\nHISCORE=\r\n");
  // The obstacle must still be there: save may neither remove the directory nor take it for a
  // leftover temporary file.
  EXPECT_TRUE(std::filesystem::is_directory(SETTINGS_TEMP_NAME));
}

TEST_F(Settings, SaveOverADirectoryNamedLikeTheFileSaysSo) {
  // The inner directory keeps this one from being empty, so a plain remove could not clear it out
  // of the way.
  std::filesystem::create_directories(std::string(SETTINGS_FILE_NAME) + "/inside");
  EXPECT_FALSE(running().settingsFile.save());
  ASSERT_EQ(program::log().messageBoxes.size(), 1u);
  EXPECT_EQ(program::log().messageBoxes[0].first, "File Open Error !!\nvk.ini\nIs a directory");
  EXPECT_TRUE(std::filesystem::is_directory(SETTINGS_FILE_NAME));
  // A save that fails must not leave its temporary file behind either.
  EXPECT_FALSE(std::filesystem::exists(SETTINGS_TEMP_NAME));
}

// Neither load nor save is called by name here: the values reach the file and come back only
// through the program's own start and exit.
TEST_F(Settings, TheWindowSavesAtExitAndLoadsAtCreation) {
  program::start();
  running().midiOut.setVolume(33);
  running().appState.setHighScore(250);
  program::exit();
  EXPECT_EQ(readFile(), "VOLUME=33\r\nHISCORE=250\r\n");
  program::start();
  EXPECT_EQ(running().midiOut.volume(), 33);
  EXPECT_EQ(running().appState.highScore(), 250);
}

// The exit with a save that fails: the box when the user asked for it; when a
// signal did (a logout, nobody at the screen), the reason on standard error
// and the exit goes on, the folder under the file's name untouched.
TEST_F(Settings, AFailedSaveAtASignalsExitIsToldOnStandardErrorInsteadOfABox) {
  struct Case {
    const char* what;
    void (*exit)();
    std::vector<std::pair<std::string, std::string>> boxes;
    std::string said;
  };
  // Both ways out meet the same failure. With a signal the box's title and the first line of its
  // text go to standard error, the later lines do not, and the list of boxes stays empty. The
  // lambda captures nothing, so it converts to the plain function pointer in Case.
  const Case cases[] = {
      {"the exit commands", program::exit, {{"File Open Error !!\nvk.ini\nIs a directory", "Error"}}, ""},
      {"a signal", [] { program::close(CloseReason::Signal); }, {}, "velanti: vk.ini not saved: Error: File Open Error !!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::filesystem::create_directories(std::string(SETTINGS_FILE_NAME) + "/inside");
    // The directory is in place before the start, so the load at creation meets it too and must
    // show no box, as the list compared below holds only what the exit may add. Standard error is
    // captured after the start, so only the exit's words are compared.
    program::start();
    ::testing::internal::CaptureStderr();
    c.exit();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(program::log().messageBoxes, c.boxes);
    EXPECT_EQ(program::log().quitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(std::string(SETTINGS_FILE_NAME) + "/inside"));
  }
}

}  // namespace
