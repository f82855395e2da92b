// Compiling an area of notes into the timed note-on and note-off list.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/support/program.h"

namespace {

// Builds an expected event. The delay is in milliseconds since the event before it, not since the
// start. Both ons and offs carry velocity 127, and since whole messages are compared, that value
// is checked too.
MidiEvent on(uint32_t delay, uint8_t p) { return {delay, packMessage(0x90, p, 127)}; }
MidiEvent off(uint32_t delay, uint8_t p) { return {delay, packMessage(0x80, p, 127)}; }

// No list gives an empty vector. The length comes from eventCount, which follows the current mode
// and not the list, so call this only while the mode matches the area that was compiled.
std::vector<MidiEvent> compiled() {
  const MidiEvent* list = running().noteSequence.compiledList();
  if (list == nullptr) return {};
  return {list, list + running().noteSequence.eventCount()};
}

struct Compiler : ::testing::Test {
  void SetUp() override { program::restart(); }
};

// One row of the table: notes as they lie in the user area, and the full event list expected from
// them.
struct CompileCase {
  const char* name;
  std::vector<NoteEvent> notes;  // in slot order
  std::vector<MidiEvent> events;
};

TEST_F(Compiler, TheUserAreaCompilesToTimedOnsAndOffs) {
  // A time unit is 32 ms, so a whole note of 64 units lasts 2048. In the quarter inside a whole,
  // 62 starts at 16 * 32 = 512 and ends at 1024, a delay of 512; 60 ends at 2048, a further 1024.
  // Where an off and an on fall together, as between the half notes, the off comes first.
  const CompileCase cases[] = {
      {"one whole note", {{0, 64, 60, 0}}, {on(0, 60), off(2048, 60)}},
      {"five half notes",
       {{0, 32, 60, 0}, {32, 32, 62, 0}, {64, 32, 64, 0}, {96, 32, 62, 0}, {128, 32, 60, 0}},
       {on(0, 60), off(1024, 60), on(0, 62), off(1024, 62), on(0, 64), off(1024, 64), on(0, 62), off(1024, 62),
        on(0, 60), off(1024, 60)}},
      {"a chord", {{0, 32, 60, 0}, {0, 32, 64, 0}}, {on(0, 60), on(0, 64), off(1024, 60), off(0, 64)}},
      {"a quarter inside a whole",
       {{0, 64, 60, 0}, {16, 16, 62, 0}},
       {on(0, 60), on(512, 62), off(512, 62), off(1024, 60)}},
      {"the same pitch twice", {{0, 32, 60, 0}, {32, 32, 60, 0}}, {on(0, 60), off(1024, 60), on(0, 60), off(1024, 60)}},
      {"a late start", {{48, 16, 72, 0}}, {on(1536, 72), off(512, 72)}},
      // The offs are sorted on their own: the later slot ends first here.
      {"ends out of slot order",
       {{0, 64, 60, 0}, {0, 16, 67, 0}, {16, 16, 65, 0}},
       {on(0, 60), on(0, 67), off(512, 67), on(0, 65), off(512, 65), off(1024, 60)}},
      {"sharp", {{0, 16, 60, 1}}, {on(0, 61), off(512, 61)}},
      {"flat", {{0, 16, 60, 2}}, {on(0, 59), off(512, 59)}},
      {"sharp and flat: the sharp wins", {{0, 16, 60, 3}}, {on(0, 61), off(512, 61)}},
      {"another accidental bit alone", {{0, 16, 60, 4}}, {on(0, 60), off(512, 60)}},
      {"a bit above the accidentals", {{0, 16, 60, 0x21}}, {on(0, 61), off(512, 61)}},
  };
  for (const CompileCase& c : cases) {
    // Each row needs an empty area, since the notes below are appended at the current count.
    program::restart();
    // Writing the slots directly, past addNote's ordering and duplicate rule, keeps slot order and
    // accidental bits exactly as in the table. The count must be raised along with it.
    for (const NoteEvent& n : c.notes) running().noteSequence.userNotes[size_t(running().noteSequence.userCount_++)] = n;
    EXPECT_TRUE(running().noteSequence.compile(User)) << c.name;
    EXPECT_EQ(running().noteSequence.eventCount(), int32_t(2 * c.notes.size())) << c.name;
    EXPECT_EQ(compiled(), c.events) << c.name;
  }
}

TEST_F(Compiler, AnEmptyAreaMakesNoList) {
  running().noteSequence.generateQuestion(1);  // the other area is not looked at
  EXPECT_FALSE(running().noteSequence.compile(User));
  EXPECT_EQ(running().noteSequence.compiledList(), nullptr);
  EXPECT_EQ(running().noteSequence.eventCount(), 0);
  // False means there was no list to free.
  EXPECT_FALSE(running().noteSequence.freeCompiled());
}

TEST_F(Compiler, TheQuestionAreaPlaysInHearingMode) {
  forceState().mode() = Mode::Hearing;
  ASSERT_TRUE(running().noteSequence.addNote({0, 64, 40, 0}));  // the answer is not played
  // The question area is still empty, and the user's note does not stand in for it.
  EXPECT_FALSE(running().noteSequence.compile(Question));
  running().noteSequence.generateQuestion(4);
  ASSERT_TRUE(running().noteSequence.compile(Question));
  ASSERT_EQ(running().noteSequence.eventCount(), 14);
  const auto events = compiled();
  for (int i = 0; i < 7; ++i) {
    const uint8_t p = running().noteSequence.questionNotes[size_t(i)].pitch;
    EXPECT_EQ(events[size_t(2 * i)], on(0, p)) << i;
    // Each question note lasts 32 units, 1024 ms, and the next begins where it ends, so its on has
    // delay 0.
    EXPECT_EQ(events[size_t(2 * i + 1)], off(1024, p)) << i;
  }
}

// Nothing is compiled here: the count is worked out from the areas, two events per note. One user
// note gives 2, seven question notes give 14, and the game mode counts the question as well.
TEST_F(Compiler, TheCountFollowsTheModeNotTheLastCompiledArea) {
  ASSERT_TRUE(running().noteSequence.addNote({0, 64, 60, 0}));
  running().noteSequence.generateQuestion(5);
  const std::pair<Mode, int32_t> modes[] = {{Mode::Keyboard, 2}, {Mode::Record, 2}, {Mode::Hearing, 14}, {Mode::Game, 14}};
  for (const auto& [mode, count] : modes) {
    forceState().mode() = mode;
    EXPECT_EQ(running().noteSequence.eventCount(), count) << mode;
  }
}

TEST_F(Compiler, SixtyFourNotesFillTheListInTimeOrder) {
  // Written from the end backwards, with lengths that make the offs cross.
  const uint8_t lengths[] = {16, 32, 64};
  // Held as absolute times in a multiset, so the order of events at the same moment is left open
  // while repeated ones still count.
  std::multiset<std::pair<uint32_t, uint32_t>> expected;  // (time in ms, message)
  for (int i = NOTE_CAPACITY - 1; i >= 0; --i) {
    // Starts are 5 units apart and lengths vary, so ends cross: the note at 5 ends at 37, the one
    // at 15 already at 31. Adding from the latest time down makes each insertion go to the front.
    const NoteEvent n{uint16_t(5 * i), lengths[i % 3], uint8_t(40 + i), uint8_t(i % 4)};
    ASSERT_TRUE(running().noteSequence.addNote(n));
    // The accidentals run from 0 to 3: 1 and 3 raise the pitch, 2 lowers it, as in the table
    // above.
    const uint8_t p = uint8_t(n.pitch + (n.accidentals == 1 || n.accidentals == 3 ? 1 : n.accidentals == 2 ? -1 : 0));
    expected.insert({32u * n.time, on(0, p).message});
    expected.insert({32u * (n.time + n.length), off(0, p).message});
  }
  ASSERT_TRUE(running().noteSequence.compile(User));
  const auto events = compiled();
  // 64 notes with two events each fill the list completely.
  ASSERT_EQ(events.size(), size_t(COMPILED_CAPACITY));
  std::multiset<std::pair<uint32_t, uint32_t>> scheduled;
  uint32_t elapsed = 0;
  for (const MidiEvent& e : events) {
    EXPECT_LE(e.delay, 64u * 32u);  // a time going backwards would wrap to a huge delay
    // Summing the delays turns them back into absolute times, which can be compared with the
    // expected ones.
    elapsed += e.delay;
    scheduled.insert({elapsed, e.message});
  }
  EXPECT_EQ(scheduled, expected);
}

TEST_F(Compiler, ANewListReplacesTheOldAndFreeingReleasesIt) {
  ASSERT_TRUE(running().noteSequence.addNote({0, 64, 60, 0}));
  ASSERT_TRUE(running().noteSequence.compile(User));
  ASSERT_TRUE(running().noteSequence.addNote({0, 64, 64, 0}));
  // Compiling again without freeing first is allowed; the list afterwards describes both notes,
  // not the first one alone.
  ASSERT_TRUE(running().noteSequence.compile(User));
  EXPECT_EQ(compiled(), (std::vector<MidiEvent>{on(0, 60), on(0, 64), off(2048, 60), off(0, 64)}));
  EXPECT_TRUE(running().noteSequence.freeCompiled());
  EXPECT_EQ(running().noteSequence.compiledList(), nullptr);
  // One free was enough: the earlier list is not waiting behind the newer one.
  EXPECT_FALSE(running().noteSequence.freeCompiled());
}

}  // namespace
