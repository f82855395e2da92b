// The small chart of the record of progress: scores in the order played.
#pragma once

#include <cstdint>
#include <vector>

#include "base/raster.h"

constexpr int PROGRESS_CHART_WIDTH = 300;
constexpr int PROGRESS_CHART_HEIGHT = 96;
// At most this many of the latest scores are plotted.
constexpr int PROGRESS_CHART_POINTS = 30;

constexpr Pixel CHART_PAPER = rgb(255, 255, 255);
constexpr Pixel CHART_GRID = rgb(208, 208, 208);
constexpr Pixel CHART_LINE = rgb(0, 0, 128);
constexpr Pixel CHART_LATEST = rgb(255, 0, 0);

// The axis runs from 0 to `topScore` (scores above it are drawn at the top).
Image drawProgressChart(const std::vector<int32_t>& scores, int32_t topScore);

// Where the chart puts a score: the centre of its point.
struct ChartPoint {
  int x = 0, y = 0;
  bool operator==(const ChartPoint&) const = default;
};
ChartPoint chartPoint(int index, int count, int32_t score, int32_t topScore);

// A round top for the axis: the next multiple of 1000 at or above the best
// score, at least 1000.
int32_t chartTopFor(int32_t bestScore);

// The weak-notes view: one bar for each note, as tall as its share of right
// answers (0..100); a note never asked (a negative share) has no bar.
Image drawAccuracyChart(const std::vector<int32_t>& percents);
