// The chart is drawn with the view's own raster operations and the digits of
// IDB_KEY_NAMES, so that it looks the same wherever it is shown.
#include "view/progress_chart.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "view/key_names.h"

namespace {

constexpr int PLOT_LEFT = 40;  // room for five digits
constexpr int LABEL_GAP = 10;  // from the numbers' right end to the plot
constexpr int PLOT_RIGHT = PROGRESS_CHART_WIDTH - 10;
constexpr int PLOT_TOP = 8;
constexpr int PLOT_BOTTOM = PROGRESS_CHART_HEIGHT - 8;
constexpr int MOST_SPACING = 16;  // between points while few are plotted
constexpr int POINT_HALF = 1;
constexpr int LATEST_HALF = 2;

void drawNumber(Image& chart, int right, int middleY, int32_t value) {
  const Image& glyphs = platform::loadBitmap("IDB_KEY_NAMES");
  const std::string digits = std::to_string(value);
  int x = right - int(digits.size()) * DIGIT_CELL_WIDTH;
  const int top = middleY - KEY_NAME_CELL_HEIGHT / 2 - 1;
  for (char d : digits) {
    andBlock(chart, x, top, DIGIT_CELL_WIDTH, KEY_NAME_CELL_HEIGHT, glyphs, DIGITS_LEFT + (d - '0') * DIGIT_CELL_WIDTH,
             0);
    x += DIGIT_CELL_WIDTH;
  }
}

void drawDot(Image& chart, const ChartPoint& p, int half, Pixel colour) {
  fillRect(chart, {p.x - half, p.y - half, p.x + half + 1, p.y + half + 1}, colour);
}

// A one-pixel line between two points, both ends drawn.
void drawLine(Image& chart, ChartPoint from, const ChartPoint& to, Pixel colour) {
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  while (true) {
    fillRect(chart, {from.x, from.y, from.x + 1, from.y + 1}, colour);
    if (from == to) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      from.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      from.y += sy;
    }
  }
}

}  // namespace

// The plot starts where the top of the axis leaves room for its number: an
// axis of more than five digits moves it right.
int plotLeft(int32_t topScore) {
  const int digits = int(std::to_string(topScore).size());
  return std::max(PLOT_LEFT, digits * DIGIT_CELL_WIDTH + LABEL_GAP);
}

ChartPoint chartPoint(int index, int count, int32_t score, int32_t topScore) {
  const int left = plotLeft(topScore);
  const int spacing = count > 1 ? std::min(MOST_SPACING, (PLOT_RIGHT - left) / (count - 1)) : 0;
  const int32_t shown = std::clamp(score, 0, std::max(topScore, 1));
  const int height = PLOT_BOTTOM - PLOT_TOP;
  return {left + index * spacing, PLOT_BOTTOM - int(int64_t(shown) * height / std::max(topScore, 1))};
}

int32_t chartTopFor(int32_t bestScore) {
  constexpr int64_t STEP = 1000;
  // The round number above the highest score a file can hold is beyond the
  // type: that score is its own top.
  const int64_t rounded = (int64_t(bestScore) + STEP - 1) / STEP * STEP;
  return int32_t(std::clamp(rounded, STEP, int64_t(INT32_MAX)));
}

Image drawProgressChart(const std::vector<int32_t>& scores, int32_t topScore) {
  Image chart(PROGRESS_CHART_WIDTH, PROGRESS_CHART_HEIGHT, CHART_PAPER);
  for (int32_t value : {0, topScore / 2, topScore}) {
    const int y = chartPoint(0, 1, value, topScore).y;
    const int left = plotLeft(topScore);
    fillRect(chart, {left - 3, y, PLOT_RIGHT + 1, y + 1}, CHART_GRID);
    drawNumber(chart, left - 6, y, value);
  }
  const int count = std::min(int(scores.size()), PROGRESS_CHART_POINTS);
  const auto first = scores.end() - count;
  for (int i = 1; i < count; ++i)
    drawLine(chart, chartPoint(i - 1, count, first[i - 1], topScore), chartPoint(i, count, first[i], topScore),
             CHART_LINE);
  for (int i = 0; i + 1 < count; ++i) drawDot(chart, chartPoint(i, count, first[i], topScore), POINT_HALF, CHART_LINE);
  if (count > 0) drawDot(chart, chartPoint(count - 1, count, first[count - 1], topScore), LATEST_HALF, CHART_LATEST);
  return chart;
}

Image drawAccuracyChart(const std::vector<int32_t>& percents) {
  constexpr int32_t TOP = 100;
  Image chart(PROGRESS_CHART_WIDTH, PROGRESS_CHART_HEIGHT, CHART_PAPER);
  const int left = plotLeft(TOP);
  for (int32_t value : {0, TOP / 2, TOP}) {
    const int y = chartPoint(0, 1, value, TOP).y;
    fillRect(chart, {left - 3, y, PLOT_RIGHT + 1, y + 1}, CHART_GRID);
    drawNumber(chart, left - 6, y, value);
  }
  if (percents.empty()) return chart;
  const int pitch = (PLOT_RIGHT - left) / int(percents.size());
  const int barWidth = std::max(1, pitch - 4);
  for (size_t i = 0; i < percents.size(); ++i) {
    if (percents[i] < 0) continue;
    const int x = left + int(i) * pitch + 2;
    const int top = chartPoint(0, 1, percents[i], TOP).y;
    fillRect(chart, {x, top, x + barWidth, PLOT_BOTTOM + 1}, CHART_LINE);
  }
  return chart;
}
