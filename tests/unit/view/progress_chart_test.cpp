// The progress chart: where each score stands, the latest marked, the axis
// numbered, and scores beyond the axis kept inside the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/unit/view/view_test_support.h"
#include "view/progress_chart.h"

namespace {

using namespace viewtest;

int countColour(const Image& chart, Pixel colour) {
  int n = 0;
  for (Pixel p : chart.pixels) n += p == colour ? 1 : 0;
  return n;
}

TEST(ProgressChart, ScoresStandAtTheirHeightInTheOrderPlayed) {
  struct Case {
    int32_t score, top;
    int y;
  };
  // The plot runs from row 88 (0) up to row 8 (the top of the axis).
  for (const Case c : {Case{0, 100, 88}, Case{100, 100, 8}, Case{50, 100, 48}, Case{2500, 5000, 48},
                       Case{150, 100, 8}, Case{-10, 100, 88}}) {
    EXPECT_EQ(chartPoint(0, 1, c.score, c.top).y, c.y) << c.score << " of " << c.top;
  }
  // Later sets stand further right, evenly, and a long record still fits.
  for (int count : {2, 10, PROGRESS_CHART_POINTS}) {
    int previous = -1;
    for (int i = 0; i < count; ++i) {
      const int x = chartPoint(i, count, 50, 100).x;
      EXPECT_GT(x, previous);
      EXPECT_LT(x, PROGRESS_CHART_WIDTH);
      previous = x;
    }
  }
}

TEST(ProgressChart, TheLatestScoreIsMarkedAndTheLineJoinsThePoints) {
  const std::vector<int32_t> scores = {30, 80, 60};
  const Image chart = drawProgressChart(scores, 100);
  ASSERT_EQ(chart.width, PROGRESS_CHART_WIDTH);
  ASSERT_EQ(chart.height, PROGRESS_CHART_HEIGHT);
  const ChartPoint latest = chartPoint(2, 3, 60, 100);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(chart.at(latest.x + dx, latest.y + dy), CHART_LATEST);
  EXPECT_EQ(countColour(chart, CHART_LATEST), 25);
  for (int i = 0; i < 2; ++i) {
    const ChartPoint p = chartPoint(i, 3, scores[size_t(i)], 100);
    EXPECT_EQ(chart.at(p.x, p.y), CHART_LINE);
  }
  // Halfway between the first two points the line passes.
  const ChartPoint a = chartPoint(0, 3, 30, 100), b = chartPoint(1, 3, 80, 100);
  bool crossed = false;
  for (int y = 0; y < chart.height; ++y) crossed = crossed || chart.at((a.x + b.x) / 2, y) == CHART_LINE;
  EXPECT_TRUE(crossed);
  // The axis is numbered: digits stand left of the plot.
  int ink = 0;
  for (int y = 0; y < chart.height; ++y)
    for (int x = 0; x < 36; ++x) ink += chart.at(x, y) == BLACK ? 1 : 0;
  EXPECT_GT(ink, 30);
}

TEST(ProgressChart, OnlyTheLatestScoresArePlotted) {
  std::vector<int32_t> scores(PROGRESS_CHART_POINTS + 20, 10);
  scores.back() = 90;
  const Image chart = drawProgressChart(scores, 100);
  const ChartPoint latest = chartPoint(PROGRESS_CHART_POINTS - 1, PROGRESS_CHART_POINTS, 90, 100);
  EXPECT_EQ(chart.at(latest.x, latest.y), CHART_LATEST);
  EXPECT_EQ(countColour(chart, CHART_LATEST), 25);
}

TEST(ProgressChart, TheGameAxisEndsOnARoundNumber) {
  struct Case {
    int32_t best, top;
  };
  for (const Case c : {Case{0, 1000}, Case{1, 1000}, Case{1000, 1000}, Case{4200, 5000}, Case{15050, 16000}})
    EXPECT_EQ(chartTopFor(c.best), c.top) << c.best;
}

// The highest score a line of the record can hold: the axis ends on it, the
// point stands at the top, and the axis numbers, twice as long as five digits,
// stand whole left of the plot.
TEST(ProgressChart, TheHighestScoreARecordCanHoldDraws) {
  struct Case {
    int32_t best, top;
  };
  for (const Case c : {Case{2147483000, 2147483000}, Case{2147483001, INT32_MAX}, Case{INT32_MAX, INT32_MAX}})
    EXPECT_EQ(chartTopFor(c.best), c.top) << c.best;
  const int32_t top = chartTopFor(INT32_MAX);
  const Image chart = drawProgressChart({5000, INT32_MAX}, top);
  const ChartPoint first = chartPoint(0, 2, 5000, top), latest = chartPoint(1, 2, INT32_MAX, top);
  EXPECT_EQ(latest.y, chartPoint(0, 1, 100, 100).y);  // the top of the axis
  EXPECT_EQ(chart.at(latest.x, latest.y), CHART_LATEST);
  EXPECT_EQ(chart.at(first.x, first.y), CHART_LINE);
  // The digits' ink, column by column: none in the first column (a number cut
  // at the edge would reach it) and none from the grid's start on.
  int leftmost = chart.width, rightmost = -1;
  for (int y = 0; y < chart.height; ++y)
    for (int x = 0; x < first.x; ++x)
      if (chart.at(x, y) == BLACK) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
  EXPECT_GT(leftmost, 0);
  EXPECT_LT(rightmost, first.x - 3);
  EXPECT_GE(rightmost - leftmost + 1, 10 * 5) << "ten digits";
}

}  // namespace
