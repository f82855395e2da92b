// Where each sign of a key signature stands, per clef: the staff step
// (0 the bottom line .. 8 the top line) of every sharp and flat in its order,
// and the rows those steps are drawn on for each staff of each clef.
#include <gtest/gtest.h>

#include <vector>

#include "view/main_view.h"
#include "view/staff_mapping.h"

namespace {

std::vector<int32_t> stepsOf(int32_t fifths, bool bass) {
  std::vector<int32_t> steps;
  for (const KeySignatureSign& s : keySignatureSigns(fifths, bass)) {
    EXPECT_EQ(s.sharp, fifths > 0);
    steps.push_back(s.step);
  }
  return steps;
}

TEST(KeySignaturePlacement, EachSignOnItsLineOrSpacePerClef) {
  struct Case {
    int32_t fifths;
    bool bass;
    std::vector<int32_t> steps;
  };
  for (const Case& c : std::vector<Case>{
           {0, false, {}},
           {1, false, {8}},                       // F5, the top line
           {7, false, {8, 5, 9, 6, 3, 7, 4}},     // F5 C5 G5 D5 A4 E5 B4
           {-1, false, {4}},                      // B4, the middle line
           {-7, false, {4, 7, 3, 6, 2, 5, 1}},    // B4 E5 A4 D5 G4 C5 F4
           {2, true, {6, 3}},                     // F3 on the fourth line, C3 in the second space
           {7, true, {6, 3, 7, 4, 1, 5, 2}},      // F3 C3 G3 D3 A2 E3 B2
           {-7, true, {2, 5, 1, 4, 0, 3, -1}},    // B2 E3 A2 D3 G2 C3 F2 under the staff
       })
    EXPECT_EQ(stepsOf(c.fifths, c.bass), c.steps) << c.fifths << (c.bass ? " bass" : " treble");
}

TEST(KeySignaturePlacement, RowsOfEachStaff) {
  const ViewLayout l = standardLayout(GRAND_STAFF_LOWER_OFFSET);
  const StaffPlace& treble = staffPlace(TrebleClef, UpperStaff);
  const StaffPlace& lower = staffPlace(GrandStaff, LowerStaff);
  EXPECT_EQ(staffStepY(l, treble, 8), 108);  // the top line
  EXPECT_EQ(staffStepY(l, treble, 0), 148);  // the bottom line
  EXPECT_EQ(staffStepY(l, lower, 6), 148 + GRAND_STAFF_LOWER_OFFSET - 30);
  EXPECT_FALSE(readsBassClef(TrebleClef, treble));
  EXPECT_TRUE(readsBassClef(BassClef, staffPlace(BassClef, UpperStaff)));
  EXPECT_TRUE(readsBassClef(GrandStaff, lower));
  EXPECT_FALSE(readsBassClef(GrandStaff, staffPlace(GrandStaff, UpperStaff)));
  // The notes make room only as far as the signature needs.
  EXPECT_EQ(keySignatureShift(NO_KEY), 0);
  EXPECT_EQ(keySignatureShift(0), 0);
  EXPECT_GT(keySignatureShift(7), keySignatureShift(1));
  EXPECT_LE(keySignatureShift(7), 36) << "the last quarter note still ends left of the staff's end";
}

}  // namespace
