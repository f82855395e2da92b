#include "shell/weak_notes_report.h"

#include <algorithm>
#include <cstdio>

#include "base/translation.h"

#include "view/progress_chart.h"

namespace {

constexpr int WEAKEST_SHOWN = 3;
constexpr int CONFUSIONS_SHOWN = 3;
constexpr int NOTES_A_LINE = 5;

int32_t percentRight(const PitchTally& t) { return t.asked > 0 ? int32_t(int64_t(t.right) * 100 / t.asked) : -1; }

std::string seconds(const PitchTally& t) {
  if (t.right == 0) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", double(t.rightMs) / double(t.right) / 1000.0);
  return filledIn(translated("%1秒"), {text});
}

std::string accuracyLine(uint8_t pitch, const PitchTally& t, bool timed) {
  std::string text = noteName(pitch) + " " + std::to_string(percentRight(t)) + "%";
  if (timed && t.right > 0) text += filledIn(translated("（%1）"), {seconds(t)});
  return text;
}

// `item` after the items of `list`.
std::string listed(const std::string& list, const std::string& item) {
  return list.empty() ? item : filledIn(translated("%1、%2"), {list, item});
}

}  // namespace

std::string noteName(uint8_t pitch) {
  static const char* const NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return NAMES[pitch % 12] + std::to_string(int(pitch) / 12 - 1);
}

std::vector<platform::ProgressPanel> weakNotesPanels(const std::string& title, const PitchTallies& tallies,
                                                     bool timed) {
  std::vector<uint8_t> asked;
  for (size_t pitch = 0; pitch < tallies.size(); ++pitch)
    if (tallies[pitch].asked > 0) asked.push_back(uint8_t(pitch));
  if (asked.empty()) return {};

  std::vector<int32_t> percents;
  std::string table;
  for (size_t i = 0; i < asked.size(); ++i) {
    percents.push_back(percentRight(tallies[asked[i]]));
    const std::string line = accuracyLine(asked[i], tallies[asked[i]], timed);
    if (i == 0) table = line;
    else if (i % NOTES_A_LINE == 0) table += "\n" + line;
    else table = filledIn(translated("%1　%2"), {table, line});
  }

  // The weakest: the lowest share right, then the slowest.
  std::vector<uint8_t> weakest = asked;
  auto meanMs = [&](uint8_t p) { return tallies[p].right > 0 ? tallies[p].rightMs / tallies[p].right : 0; };
  std::stable_sort(weakest.begin(), weakest.end(), [&](uint8_t a, uint8_t b) {
    const int32_t pa = percentRight(tallies[a]), pb = percentRight(tallies[b]);
    return pa != pb ? pa < pb : meanMs(a) > meanMs(b);
  });
  weakest.resize(std::min(weakest.size(), size_t(WEAKEST_SHOWN)));
  std::string weakList;
  for (size_t i = 0; i < weakest.size(); ++i)
    weakList = listed(weakList, accuracyLine(weakest[i], tallies[weakest[i]], timed));
  std::string summary = table + "\n" + filledIn(translated("苦手な音: %1"), {weakList});

  struct Confusion {
    uint8_t asked, given;
    int32_t count;
  };
  std::vector<Confusion> confusions;
  for (uint8_t pitch : asked)
    for (const auto& [given, count] : tallies[pitch].givenInstead) confusions.push_back({pitch, given, count});
  std::stable_sort(confusions.begin(), confusions.end(),
                   [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
  if (!confusions.empty()) {
    std::string mistakes;
    for (size_t i = 0; i < confusions.size() && i < size_t(CONFUSIONS_SHOWN); ++i)
      mistakes = listed(mistakes, filledIn(translated("%1 → %2: %3回"), {noteName(confusions[i].asked),
                                                                          noteName(confusions[i].given),
                                                                          std::to_string(confusions[i].count)}));
    summary += "\n" + filledIn(translated("よくある間違い: %1"), {mistakes});
  }
  platform::ProgressPanel panel;
  panel.title = title;
  panel.chart = drawAccuracyChart(percents);
  panel.summary = summary;
  return {panel};
}
