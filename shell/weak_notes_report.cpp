/*
 * Turns one exercise's tallies and its practice plan into a single panel of chart, text and note
 * map. weakNotesPanels collects the notes that were asked, sorts them by sound, and builds the
 * chart's percentages and the table from that one order. Below the table it adds the weak notes,
 * the commonest confusions and the practice lines. Tallies, plan notes and standings are all
 * indexed by the spelled note. The map is built from the plan alone, so it can show standings for
 * notes the tallies never asked.
 */
#include "shell/weak_notes_report.h"

#include <algorithm>
#include <cstdio>

#include "base/key_signature.h"
#include "base/translation.h"

#include "view/progress_chart.h"

namespace {

// Caps only the line on what to practise next; the list of notes due today is written in full.
constexpr size_t NEXT_NOTES_SHOWN = 5;
// From this box on a note comes back after four days or more: it is known.
constexpr int32_t KNOWN_BOX = 3;
constexpr int CONFUSIONS_SHOWN = 3;
// Four notes with their times to a line keep two panels side by side within
// a screen 1024 pixels wide in either language.
constexpr int NOTES_A_LINE = 4;

// Rounds down, so 2 right of 3 gives 66. A note never asked gives -1 rather than a division by
// zero, and the 64-bit product keeps large counts from overflowing.
int32_t percentRight(const PitchTally& t) { return t.asked > 0 ? int32_t(int64_t(t.right) * 100 / t.asked) : -1; }

// The mean time of the right answers alone: 6400 ms over 4 right answers gives 1.6. With none
// right there is no mean, hence the empty text.
std::string seconds(const PitchTally& t) {
  if (t.right == 0) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", double(t.rightMs) / double(t.right) / 1000.0);
  return filledIn(translated("%1秒"), {text});
}

// `item` after the items of `list`.
std::string listed(const std::string& list, const std::string& item) {
  // The first item goes in bare, so no separator leads the list.
  return list.empty() ? item : filledIn(translated("%1、%2"), {list, item});
}

std::string namesListed(const std::vector<SpelledNote>& pitches, size_t most) {
  std::string names;
  for (size_t i = 0; i < pitches.size() && i < most; ++i) names = listed(names, noteName(pitches[i]));
  return names;
}

std::string accuracyLine(SpelledNote pitch, const PitchTally& t, bool timed) {
  std::string text = noteName(pitch) + " " + std::to_string(percentRight(t)) + "%";
  // Without a right answer seconds() is empty, and the brackets would enclose nothing.
  if (timed && t.right > 0) text += filledIn(translated("（%1）"), {seconds(t)});
  return text;
}

// Due today, the map's key, and in one line what to practise next: the
// notes due first, then the weak ones.
std::string practiceLines(const PracticePlan& plan) {
  const std::string due = namesListed(plan.due, plan.due.size());
  std::string text = filledIn(translated("今日の復習: %1"), {due.empty() ? translated("なし") : due});
  // Due notes come first and a weak note already among them is not repeated. The cut comes after
  // the merge, so five due notes leave no room for a weak one.
  std::vector<SpelledNote> next = plan.due;
  for (SpelledNote pitch : plan.weak)
    if (std::find(next.begin(), next.end(), pitch) == next.end()) next.push_back(pitch);
  text += "\n" + (next.empty() ? std::string(translated("次の練習: 今日の復習はありません。新しい音や次のレベルへ進みましょう"))
                                : filledIn(translated("次の練習: %1を「苦手な音を多く」で"),
                                           {namesListed(next, NEXT_NOTES_SHOWN)}));
  text += "\n" + std::string(translated("地図: 赤 苦手・まちがえた　橙 今日の復習\n水色 覚えかけ　紺 覚えた　白抜き まだ"));
  return text;
}

}  // namespace

std::string noteName(SpelledNote note) {
  static const char LETTERS[] = "CDEFGAB";
  // The octave follows the written letter, not the sound: Cb5 is written at 72, and 72 / 12 - 1
  // gives 5, though it sounds at 71.
  const int32_t written = writtenOf(note), alteration = alterationOf(note);
  const char* sign = alteration > 0 ? "#" : alteration < 0 ? "b" : "";
  return LETTERS[stepOfPitch(written)] + std::string(sign) + std::to_string(written / 12 - 1);
}

std::array<NoteStanding, SPELLED_NOTE_COUNT> noteStandings(const PracticePlan& plan) {
  std::array<NoteStanding, SPELLED_NOTE_COUNT> standings{};
  for (size_t pitch = 0; pitch < plan.notes.size(); ++pitch) {
    const NotePractice& note = plan.notes[pitch];
    // The first test that holds decides, so a note both weak and due stands as Missed. Box 0
    // counts as Missed even when the note is not weak; boxes 1 and 2 are Learning.
    if (!note.schedule.seen) standings[pitch] = NoteStanding::Unseen;
    else if (note.weak || note.schedule.box == 0) standings[pitch] = NoteStanding::Missed;
    else if (note.due) standings[pitch] = NoteStanding::Due;
    else if (note.schedule.box < KNOWN_BOX) standings[pitch] = NoteStanding::Learning;
    else standings[pitch] = NoteStanding::Known;
  }
  return standings;
}

std::vector<platform::ProgressPanel> weakNotesPanels(const std::string& title, const PitchTallies& tallies,
                                                     const PracticePlan& plan, int32_t clef, bool timed) {
  std::vector<SpelledNote> asked;
  for (size_t note = 0; note < tallies.size(); ++note)
    if (tallies[note].asked > 0) asked.push_back(SpelledNote(note));
  if (asked.empty()) return {};
  // Low to high, and of two notes that sound alike the lower letter first:
  // F4, F#4, Gb4, G4.
  std::stable_sort(asked.begin(), asked.end(), [](SpelledNote a, SpelledNote b) {
    // F#4 and Gb4 both sound at 66; their written pitches, 65 and 67, settle the order.
    return soundingOf(a) != soundingOf(b) ? soundingOf(a) < soundingOf(b) : writtenOf(a) < writtenOf(b);
  });

  std::vector<int32_t> percents;
  std::string table;
  // A new row starts at i = 4, 8 and so on; other entries join the current row through the
  // translated pattern.
  for (size_t i = 0; i < asked.size(); ++i) {
    percents.push_back(percentRight(tallies[asked[i]]));
    const std::string line = accuracyLine(asked[i], tallies[asked[i]], timed);
    if (i == 0) table = line;
    else if (i % NOTES_A_LINE == 0) table += "\n" + line;
    else table = filledIn(translated("%1　%2"), {table, line});
  }

  std::string weakList;
  // These figures come from the plan's recent tally, so they can differ from the same note's entry
  // in the table.
  for (SpelledNote pitch : plan.weak) weakList = listed(weakList, accuracyLine(pitch, plan.notes[pitch].recent, timed));
  std::string summary =
      table + "\n" + filledIn(translated("苦手な音: %1"), {weakList.empty() ? translated("なし") : weakList});

  struct Confusion {
    SpelledNote asked, given;
    int32_t count;
  };
  std::vector<Confusion> confusions;
  for (SpelledNote pitch : asked)
    for (const auto& [given, count] : tallies[pitch].givenInstead) confusions.push_back({pitch, given, count});
  // Being stable, the sort leaves equal counts in the order of the asked notes, low to high.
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
  summary += "\n" + practiceLines(plan);
  platform::ProgressPanel panel;
  panel.title = title;
  panel.chart = drawAccuracyChart(percents);
  panel.summary = summary;
  panel.map = drawNoteMap(clef, noteStandings(plan));
  return {panel};
}
