// The record tells what was played: each question's level when the roller
// changed it during a set, stopped sets and games marked as stopped in lines
// older readers skip, and the order of play taken from the dates.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/progress_history.h"
#include "settings/settings_folder.h"
#include "tests/unit/settings/file_bytes.h"

namespace {

constexpr const char* WHEN = "2026-12-20T14:05:09+09:00";

// An empty `levels` means that the whole set stayed at one level. `asked` is given only for a
// stopped set, which needs it to tell how far the set went; a finished set has it at 0.
ProgressEntry hearing(int32_t level, int32_t score, std::vector<int32_t> levels = {}, bool stopped = false,
                      int32_t asked = 0) {
  ProgressEntry e{WHEN, ProgressKind::Hearing, level, score, 0};
  e.levels = std::move(levels);
  e.stopped = stopped;
  e.asked = asked;
  return e;
}

// A game has no level and, unlike a stopped set, carries no count of questions when it is stopped.
ProgressEntry game(int32_t score, int32_t stage, bool stopped) {
  ProgressEntry e{WHEN, ProgressKind::Game, 0, score, stage};
  e.stopped = stopped;
  return e;
}

struct TruthfulRecord : ::testing::Test {
  void SetUp() override {
    std::error_code ignored;
    std::filesystem::remove_all(HISTORY_FILE_NAME, ignored);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(TruthfulRecord, NewLinesAreWrittenAndReadBack) {
  struct Case {
    const char* what;
    ProgressEntry entry;
    std::string lines;
  };
  // For a set whose level changed, level= keeps the lowest and levels= lists all ten questions in
  // order. A stopped set gets the stopped line alone, while a stopped game gets two lines, so that
  // its score still counts for a reader that skips the second.
  const Case cases[] = {
      {"a set at one level, as always", hearing(3, 80), "2026-12-20T14:05:09+09:00 hearing level=3 score=80\n"},
      {"a set whose level changed: the lowest, and each question's",
       hearing(1, 90, {1, 1, 1, 1, 1, 1, 1, 1, 1, 5}),
       "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=1,1,1,1,1,1,1,1,1,5\n"},
      {"a stopped set", hearing(2, 20, {}, true, 3), "2026-12-20T14:05:09+09:00 stopped what=hearing level=2 score=20 asked=3\n"},
      {"a stopped game: its old line, then the mark",
       game(300, 1, true),
       "2026-12-20T14:05:09+09:00 game score=300 stage=1\n2026-12-20T14:05:09+09:00 stopped what=game score=300 stage=1\n"},
      {"a game played to its end", game(9000, 3, false), "2026-12-20T14:05:09+09:00 game score=9000 stage=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // appendProgress adds to the end of the file, so without a fresh start the lines of the case
    // before would come first.
    SetUp();
    ASSERT_TRUE(appendProgress(c.entry));
    EXPECT_EQ(fileBytes(HISTORY_FILE_NAME), c.lines);
    // One entry is expected in every case, so the two lines of a stopped game must be joined into
    // one game and not read as two.
    EXPECT_EQ(readProgressWithStopped(), std::vector<ProgressEntry>{c.entry});
  }
}

TEST_F(TruthfulRecord, OlderReadersSeeWhatTheyAlwaysSaw) {
  ASSERT_TRUE(appendProgress(hearing(2, 20, {}, true, 3)));
  ASSERT_TRUE(appendProgress(game(300, 1, true)));
  // A stopped set is left out of readProgress, as it left no line before;
  // the stopped game is there as before, now marked.
  EXPECT_EQ(readProgress(), std::vector<ProgressEntry>{game(300, 1, true)});
  // A reader that knows no `stopped` kind finds the game line alone.
  int readable = 0;
  std::string text = fileBytes(HISTORY_FILE_NAME);
  // Goes through the file line by line. This relies on every line ending in a newline: with none
  // after the last, find would return npos and `at` would wrap back to 0.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    readable += line.find(" stopped ") == std::string::npos ? 1 : 0;
    at = end + 1;
  }
  // The file has three lines: the stopped set, the game and the game's mark. Two of them are of
  // the stopped kind, which leaves one.
  EXPECT_EQ(readable, 1);
}

TEST_F(TruthfulRecord, DamagedNewLinesAreSkipped) {
  // The levels must be a full comma list of one to ten values in range, so an empty item, a 0, a
  // 7, eleven values or none at all each spoil the line. A stopped set needs asked=, and 11 is
  // more than a set holds. A stopped line must name a known kind through what= and carry a score
  // that is not negative.
  const char* const damaged[] = {
      "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=1,,5",
      "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=1,7",
      "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=0",
      "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=1,1,1,1,1,1,1,1,1,1,1",
      "2026-12-20T14:05:09+09:00 hearing level=1 score=90 levels=",
      "2026-12-20T14:05:09+09:00 stopped what=hearing level=2 score=20",
      "2026-12-20T14:05:09+09:00 stopped what=hearing level=2 score=20 asked=11",
      "2026-12-20T14:05:09+09:00 stopped",
      "2026-12-20T14:05:09+09:00 stopped stopped what=game score=1 stage=1",
      "2026-12-20T14:05:09+09:00 stopped game score=1 stage=1",
      "2026-12-20T14:05:09+09:00 stopped what=piano score=1 stage=1",
      "2026-12-20T14:05:09+09:00 stopped what=game score=-1 stage=1",
  };
  std::string text;
  for (const char* line : damaged) text += std::string(line) + "\n";
  // The good line stands last on purpose: it is found only if the reader goes on after each
  // damaged one instead of stopping there.
  text += "2026-12-20T14:05:09+09:00 hearing level=3 score=80\n";
  setFileBytes(HISTORY_FILE_NAME, text);
  EXPECT_EQ(readProgressWithStopped(), std::vector<ProgressEntry>{hearing(3, 80)});
}

TEST_F(TruthfulRecord, AStoppedMarkWithoutItsGameLineIsAStoppedGame) {
  // The scores differ, so the mark does not belong to the game line above it. The 500 stays a
  // finished game, and the mark becomes a stopped game of its own.
  setFileBytes(HISTORY_FILE_NAME,
               "2026-12-20T14:05:09+09:00 game score=500 stage=1\n"
               "2026-12-20T14:05:09+09:00 stopped what=game score=300 stage=1\n");
  EXPECT_EQ(readProgressWithStopped(), (std::vector<ProgressEntry>{game(500, 1, false), game(300, 1, true)}));
}

TEST_F(TruthfulRecord, EntriesAreOrderedByDateAndTheFutureIsLeftOut) {
  // The score serves as a label here, so the order of the result can be checked as a short list of
  // numbers.
  auto at = [](const char* when, int32_t score) {
    ProgressEntry e{when, ProgressKind::Game, 0, score, 1};
    return e;
  };
  // 2026-12-20T05:00:00Z is 1797742800.
  const std::time_t now = 1797742800;
  const std::vector<ProgressEntry> lines = {
      at("2026-12-20T13:00:00+09:00", 3),  // 04:00Z
      at("2026-12-20T03:30:00Z", 2),
      at("2026-12-19T22:00:00-05:00", 4),  // 03:00Z, before both
      at("2027-01-01T00:00:00+09:00", 9),  // from a clock set ahead
      at("2026-12-20T14:00:01+09:00", 8),  // a second after now
      at("2026-12-20T14:00:00+09:00", 5),  // now itself
  };
  // Starts at -1 so that the call has to set it, even to 0. An entry at exactly `now` is kept and
  // one a second later is left out, so the entries labelled 9 and 8 make the count 2.
  int32_t future = -1;
  const std::vector<ProgressEntry> ordered = progressByDate(lines, now, future);
  std::vector<int32_t> scores;
  for (const ProgressEntry& e : ordered) scores.push_back(e.score);
  // By instant rather than by place in the file: 03:00Z, 03:30Z, 04:00Z and 05:00Z carry the
  // labels 4, 2, 3 and 5.
  EXPECT_EQ(scores, (std::vector<int32_t>{4, 2, 3, 5}));
  EXPECT_EQ(future, 2);
  EXPECT_EQ(progressSeconds("2026-12-20T05:00:00Z"), int64_t(now));
  // Nine in the morning at +09:00 is midnight UTC, so the offset has to be subtracted to reach 0.
  EXPECT_EQ(progressSeconds("1970-01-01T09:00:00+09:00"), 0);
}

TEST_F(TruthfulRecord, NotesLinesAreSummedAndDamagedOnesSkipped) {
  // The damaged lines fail in one field each: more right than asked, a pitch over 127, nothing
  // asked, a negative time, a wrong answer without a count, with a count of 0 or with a note out
  // of range, an unknown kind, no pitch and no date. Most of them name pitch 62, so one let
  // through would spoil the sums checked for it.
  const char* const lines[] = {
      "2026-12-20T14:05:09+09:00 notes game pitch=62 asked=4 right=2 ms=1800 wrong=64:1,65:1",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=6 right=3 ms=3000 wrong=64:3",
      "2026-12-21T14:05:09+09:00 notes hearing pitch=60 asked=5 right=4 wrong=62:1",
      // the bass clef's D2..F3 stand on the treble's rows: apart
      "2026-12-21T14:05:09+09:00 notes game pitch=43 asked=3 right=1 ms=900 wrong=45:2 clef=bass",
      // damaged or foreign: each skipped whole
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=2 right=3",
      "2026-12-21T14:05:09+09:00 notes game pitch=128 asked=2 right=1",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=0 right=0",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=2 right=1 ms=-5",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=2 right=1 wrong=64",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=2 right=1 wrong=64:0",
      "2026-12-21T14:05:09+09:00 notes game pitch=62 asked=2 right=1 wrong=300:1",
      "2026-12-21T14:05:09+09:00 notes piano pitch=62 asked=2 right=1",
      "2026-12-21T14:05:09+09:00 notes game asked=2 right=1",
      "notes game pitch=62 asked=2 right=1",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  setFileBytes(HISTORY_FILE_NAME, text + "2026-12-20T14:05:09+09:00 hearing level=3 score=80\n");
  const NoteRecord record = readNoteRecord();
  // The two good lines for pitch 62 added up: asked 4 + 6, right 2 + 3, time 1800 + 3000, and the
  // answer 64 given 1 + 3 times. The 65 comes from the first line alone.
  PitchTally d4;
  d4.asked = 10;
  d4.right = 5;
  d4.rightMs = 4800;
  d4.givenInstead = {{64, 4}, {65, 1}};
  EXPECT_EQ(record.game[0][62], d4);
  PitchTally c4;
  c4.asked = 5;
  c4.right = 4;
  c4.givenInstead = {{62, 1}};
  EXPECT_EQ(record.hearing[0][60], c4);
  // The first index is the clef: the line with clef=bass lands in row 1, the lines without a clef
  // in row 0.
  EXPECT_EQ(record.game[1][43].asked, 3);
  EXPECT_EQ(record.game[1][43].givenInstead, (std::map<uint8_t, int32_t>{{45, 2}}));
  // Nothing may be counted outside the three notes expected, and nothing at all for the third
  // clef. The loop stops at 128 because plainly spelled notes are their MIDI numbers.
  for (size_t pitch = 0; pitch < 128; ++pitch) {
    if (pitch != 62) EXPECT_EQ(record.game[0][pitch].asked, 0) << pitch;
    if (pitch != 60) EXPECT_EQ(record.hearing[0][pitch].asked, 0) << pitch;
    if (pitch != 43) EXPECT_EQ(record.game[1][pitch].asked, 0) << pitch;
    EXPECT_EQ(record.game[2][pitch].asked, 0) << pitch;
  }
  // The record of sets and games reads on as before.
  EXPECT_EQ(readProgressWithStopped(), std::vector<ProgressEntry>{hearing(3, 80)});
}

TEST_F(TruthfulRecord, AnEntrysNotesAreWrittenInTheSameAppend) {
  ProgressEntry entry = game(4200, 2, false);
  PitchTally t;
  t.asked = 3;
  t.right = 2;
  t.rightMs = 1500;
  t.givenInstead = {{65, 1}};
  entry.pitches = {{64, t}};
  // Written as aid=weak on the game's own line, not on the notes line.
  entry.weakNotes = true;
  ASSERT_TRUE(appendProgress(entry));
  EXPECT_EQ(fileBytes(HISTORY_FILE_NAME),
            "2026-12-20T14:05:09+09:00 game score=4200 stage=2 aid=weak\n"
            "2026-12-20T14:05:09+09:00 notes game pitch=64 asked=3 right=2 ms=1500 wrong=65:1\n");
  EXPECT_EQ(readNoteRecord().game[0][64], t);
  // The reader of sets and games skips the notes lines, which go to readNoteRecord alone, so the
  // entry comes back without its pitches. The weak notes mark is on the game line and must
  // survive.
  ProgressEntry read = entry;
  read.pitches.clear();
  EXPECT_EQ(readProgressWithStopped(), std::vector<ProgressEntry>{read});
}

}  // namespace
