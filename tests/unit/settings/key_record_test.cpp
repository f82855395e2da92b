// The record's lines say the key a set or game was read in: key= after the
// line's other fields, only when a key was chosen, read back, and a key the
// program does not know read as none.
#include <gtest/gtest.h>

#include <string>

#include "base/clef.h"
#include "settings/progress_history.h"

namespace {

TEST(KeyRecord, LinesSayTheKeyOnlyWhenOneWasChosen) {
  ProgressEntry hearing{"2026-12-20T14:05:09+09:00", ProgressKind::Hearing, 3, 80, 0};
  EXPECT_EQ(formatProgressLine(hearing), "2026-12-20T14:05:09+09:00 hearing level=3 score=80");
  hearing.key = -1;
  EXPECT_EQ(formatProgressLine(hearing), "2026-12-20T14:05:09+09:00 hearing level=3 score=80 key=-1");
  ProgressEntry game{"2026-12-20T14:15:00+09:00", ProgressKind::Game, 0, 4200, 2, BassClef};
  game.key = 0;
  EXPECT_EQ(formatProgressLine(game), "2026-12-20T14:15:00+09:00 game score=4200 stage=2 clef=bass key=0");
  for (const ProgressEntry& written : {hearing, game}) {
    ProgressEntry read;
    ASSERT_TRUE(parseProgressLine(formatProgressLine(written), read));
    EXPECT_EQ(read, written);
  }
  ProgressEntry read;
  ASSERT_TRUE(parseProgressLine("2026-12-20T14:05:09+09:00 hearing level=3 score=80 key=9", read));
  EXPECT_EQ(read.key, NO_KEY);
  EXPECT_EQ(read.score, 80) << "the line stands; only the key is dropped";
}

}  // namespace
