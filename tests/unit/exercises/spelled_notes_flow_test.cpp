// Each note as it is spelled, from the exercises under a key to the record's
// lines and the weak-notes view: a Gb4 of D flat major answered F#4 is a
// wrong Gb4, counted apart from the F#4 that G major asks, and a game under a
// key counts each asked note where its right answers go.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/key_signature.h"
#include "sequence/random.h"
#include "sequence/weak_notes.h"
#include "settings/progress_history.h"
#include "shell/menu_commands.h"
#include "view/note_map.h"
#include "tests/unit/exercises/exercise_flow.h"

namespace {

using namespace flow;

constexpr int32_t D_FLAT_MAJOR = -5, G_MAJOR = 1, D_MAJOR = 2;
const SpelledNote G_FLAT4 = spelledNote(67, -1), F_SHARP4 = 66;

struct SpelledNotesFlow : ::testing::Test {
  void SetUp() override {
    std::remove(HISTORY_FILE_NAME);
    program::start();
  }
  void TearDown() override { std::remove(HISTORY_FILE_NAME); }

  std::vector<std::string> notesLines() {
    std::ifstream file(HISTORY_FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
      if (line.find(" notes ") != std::string::npos) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
  }
};

// A hearing set at level 3 in `key`, every note written as asked but those
// of `misread`, written as `instead` (the same sound spelled otherwise);
// the times each note was asked, as spelled.
std::map<SpelledNote, int> playHearingSet(int32_t key, SpelledNote misread, NoteEvent instead) {
  program::command(CMD_MODE_HEARING);
  EXPECT_TRUE(running().appState.setKey(key));
  running().appState.setHearingLevel(3);
  seedRandom(7);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  std::map<SpelledNote, int> asked;
  for (int q = 0; q < 10; ++q) {
    while (running().appState.phase() == Phase::Playing) program::tick();
    for (int i = 0; i < running().noteSequence.questionCount; ++i) {
      NoteEvent n = running().noteSequence.questionNotes[size_t(i)];
      ++asked[spelledNoteOf(n)];
      if (spelledNoteOf(n) == misread) {
        n.pitch = instead.pitch;
        n.accidentals = instead.accidentals;
      }
      running().noteSequence.addNote(n);
    }
    program::command(CMD_CHECK);
    while (running().appState.phase() == Phase::Good || running().appState.phase() == Phase::Bad) program::tick();
  }
  EXPECT_EQ(running().appState.phase(), Phase::Ready);
  return asked;
}

TEST_F(SpelledNotesFlow, GFlatAnsweredFSharpIsAWrongGFlatCountedApartFromTheFSharpOfGMajor) {
  const std::map<SpelledNote, int> flats = playHearingSet(D_FLAT_MAJOR, G_FLAT4, {0, 0, 65, SHARP_ACCIDENTAL, 0});
  ASSERT_GE(flats.count(G_FLAT4) ? flats.at(G_FLAT4) : 0, WEAK_NOTE_LEAST_ANSWERS) << "the seeded set asks Gb4 too seldom";
  EXPECT_EQ(flats.count(F_SHARP4), 0u);
  const int gFlats = flats.at(G_FLAT4);
  const std::map<SpelledNote, int> sharps = playHearingSet(G_MAJOR, 0, {});
  ASSERT_GT(sharps.count(F_SHARP4), 0u) << "the seeded set in G major asks no F#4";
  const int fSharps = sharps.at(F_SHARP4);

  // In the record: Gb4 by its sound and its letter, wrong as often as asked,
  // the F#4 written for it by its sound alone; G major's F#4 as it always was.
  const std::string gFlatLine = "notes hearing pitch=66 asked=" + std::to_string(gFlats) + " right=0 wrong=66:" +
                                std::to_string(gFlats) + " key=-5 written=67";
  const std::string fSharpLine =
      "notes hearing pitch=66 asked=" + std::to_string(fSharps) + " right=" + std::to_string(fSharps) + " key=1";
  int found = 0;
  for (const std::string& line : notesLines()) found += (line == gFlatLine) + 2 * (line == fSharpLine);
  EXPECT_EQ(found, 3) << "the Gb4 line and the F#4 line, once each";

  const NoteRecord record = readNoteRecord();
  EXPECT_EQ(record.hearing[TrebleClef][G_FLAT4].asked, gFlats);
  EXPECT_EQ(record.hearing[TrebleClef][G_FLAT4].givenInstead, (std::map<SpelledNote, int32_t>{{F_SHARP4, gFlats}}));
  EXPECT_EQ(record.hearing[TrebleClef][F_SHARP4].asked, fSharps);
  EXPECT_EQ(record.hearing[TrebleClef][F_SHARP4].right, fSharps);

  program::command(CMD_MENU_HISTORY);
  const auto& weak = program::log().progressDialogs.back().weakNotes;
  ASSERT_EQ(weak.size(), 1u);
  const std::string& summary = weak[0].summary;
  EXPECT_NE(summary.find("F#4 100%"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Gb4 0%"), std::string::npos) << summary;
  EXPECT_LT(summary.find("F#4 100%"), summary.find("Gb4 0%")) << "F#4 before Gb4, as their letters go";
  EXPECT_NE(summary.find("\n苦手な音: Gb4 0%\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("よくある間違い: Gb4 → F#4: " + std::to_string(gFlats) + "回"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\n今日の復習: Gb4\n"), std::string::npos) << summary;

  // On the map each stands on a staff of its sign under the white keys':
  // F#4 on the F of the sharps', light blue; Gb4 on the G of the flats', red.
  const Image& map = weak[0].map;
  std::array<NoteStanding, SPELLED_NOTE_COUNT> standings{};
  standings[F_SHARP4] = NoteStanding::Learning;
  standings[G_FLAT4] = NoteStanding::Missed;
  const MapHead sharp = spelledNoteMapHead(TrebleClef, standings, F_SHARP4);
  const MapHead flat = spelledNoteMapHead(TrebleClef, standings, G_FLAT4);
  const MapHead f4 = noteMapHead(TrebleClef, 17), g4 = noteMapHead(TrebleClef, 18);
  EXPECT_EQ(sharp.x, f4.x);
  EXPECT_EQ(flat.x, g4.x);
  EXPECT_GT(sharp.y, f4.y);
  EXPECT_GT(flat.y, sharp.y);
  ASSERT_LT(flat.y, map.height);
  EXPECT_EQ(map.at(sharp.x, sharp.y), NOTE_MAP_LEARNING);
  EXPECT_EQ(map.at(flat.x, flat.y), NOTE_MAP_MISSED);
  EXPECT_NE(map.at(g4.x, g4.y), NOTE_MAP_MISSED) << "Gb4's misses are not G4's";
  // Nothing stands on the sharps' staff at G (its line), nor on the flats'
  // at F (its space).
  EXPECT_EQ(map.at(g4.x, sharp.y + (g4.y - f4.y)), NOTE_MAP_STAFF);
  EXPECT_EQ(map.at(f4.x, flat.y - (g4.y - f4.y)), Pixel(rgb(255, 255, 255)));
  // Above the signs' staves the white keys' map is as it is without them,
  // its octave names included; without a note written with a sign it is all.
  std::array<NoteStanding, SPELLED_NOTE_COUNT> whiteOnly{};
  whiteOnly[60] = NoteStanding::Known;
  std::array<NoteStanding, SPELLED_NOTE_COUNT> withSigns = whiteOnly;
  withSigns[F_SHARP4] = withSigns[G_FLAT4] = NoteStanding::Learning;
  const Image plain = drawNoteMap(TrebleClef, whiteOnly), signed_ = drawNoteMap(TrebleClef, withSigns);
  EXPECT_EQ(plain.height, drawNoteMap(TrebleClef, {}).height);
  ASSERT_LT(plain.height, signed_.height);
  int differing = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) differing += plain.at(x, y) != signed_.at(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(SpelledNotesFlow, AGameUnderAKeyCountsEachAskedNoteWhereItsRightAnswersGo) {
  program::command(CMD_MODE_GAME);
  ASSERT_TRUE(running().appState.setKey(D_MAJOR));
  seedRandom(5);
  program::log().dialogScript.push_back(IDOK);
  program::command(CMD_PLAY);
  std::map<SpelledNote, int> asked;
  int lastCounted = -1;
  while (running().appState.counter() < 53) {
    program::tick();
    const NoteEvent& note = running().noteSequence.userNotes[size_t(running().noteSequence.scrollPosition)];
    if (note.pitch == 0 || running().appState.counter() == lastCounted) continue;
    lastCounted = running().appState.counter();
    ++asked[spelledNoteOf(note)];
    // Every C# answered C first; every other note played right.
    if (spelledNoteOf(note) % 12 == 1) {
      program::instrument(noteOn(uint8_t(soundingPitch(note) - 1)));
      program::instrument(noteOff(uint8_t(soundingPitch(note) - 1)));
    }
    program::instrument(noteOn(soundingPitch(note)));
    program::instrument(noteOff(soundingPitch(note)));
  }
  forceState().score() = 0;
  program::tick();
  ASSERT_EQ(running().appState.phase(), Phase::Ready);
  ASSERT_GT(asked.count(F_SHARP4), 0u) << "the seeded D major stream has no F#4";
  const NoteRecord record = readNoteRecord();
  for (const auto& [note, times] : asked) {
    SCOPED_TRACE(int(note));
    const PitchTally& t = record.game[TrebleClef][note];
    EXPECT_EQ(t.asked, times);
    EXPECT_EQ(t.right, soundingOf(note) % 12 == 1 ? 0 : times);
    if (soundingOf(note) % 12 == 1) {
      EXPECT_EQ(t.givenInstead, (std::map<SpelledNote, int32_t>{{uint8_t(note - 1), times}}));
    }
  }
  EXPECT_EQ(record.game[TrebleClef][65].asked, 0) << "no F4 in D major: its F#4 is counted as F#4";
}

}  // namespace
