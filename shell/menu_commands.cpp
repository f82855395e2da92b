#include "shell/menu_commands.h"

#include <algorithm>
#include <ctime>

#include "base/interface_language.h"
#include "base/key_signature.h"
#include "base/modes.h"
#include "base/translation.h"
#include "base/window_events.h"
#include "shell/interface_texts.h"
#include "shell/program.h"
#include "shell/staff_cursor_keys.h"
#include "shell/weak_notes_report.h"
#include "view/progress_chart.h"

// Only marked for translation here. translated() looks the text up when the dialog is shown, so a
// language chosen in the meantime applies; the titles below work the same way.
const char* const NO_PROGRESS_TEXT = textToTranslate(
    "まだ記録がありません。\nヒアリングを10問やり終えるか、ミニゲームを遊ぶと、ここに成績が残ります。");

int32_t modeButtonOfMenuItem(int32_t commandId) {
  switch (commandId) {
    case CMD_MENU_MODE_KEYBOARD: return CMD_MODE_KEYBOARD;
    case CMD_MENU_MODE_RECORD: return CMD_MODE_RECORD;
    case CMD_MENU_MODE_HEARING: return CMD_MODE_HEARING;
    case CMD_MENU_MODE_GAME: return CMD_MODE_GAME;
    default: return 0;
  }
}

namespace {

constexpr int32_t HEARING_TOP_SCORE = 100;
constexpr int32_t HEARING_LEVELS = OUTSIDE_KEY_LEVEL;
// The clefs' values serve as array indices, so GrandStaff must stay the highest of them, and the
// title tables must list their texts in the order of those values.
constexpr int32_t CLEF_COUNT = GrandStaff + 1;
const char* const GAME_PANEL_TITLES[CLEF_COUNT] = {textToTranslate("ミニゲーム"), textToTranslate("ミニゲーム　ヘ音記号"),
                                                    textToTranslate("ミニゲーム　大譜表")};
// The weak notes' panels of each clef.
const char* const HEARING_WEAK_TITLES[CLEF_COUNT] = {textToTranslate("苦手な音　ヒアリング"),
                                                     textToTranslate("苦手な音　ヒアリング　ヘ音記号"),
                                                     textToTranslate("苦手な音　ヒアリング　大譜表")};
const char* const GAME_WEAK_TITLES[CLEF_COUNT] = {textToTranslate("苦手な音　ミニゲーム"),
                                                  textToTranslate("苦手な音　ミニゲーム　ヘ音記号"),
                                                  textToTranslate("苦手な音　ミニゲーム　大譜表")};
// A score with its unit.
const char* const POINTS = textToTranslate("%1点");

// The command for no names has no case of its own: it and ids outside the group come out as
// NoNames. Callers therefore pick out the group's ids first. The same holds for languageOf and
// clefOf below, with their own defaults.
int32_t noteNamesOf(int commandId) {
  switch (commandId) {
    case CMD_MENU_NAMES_LETTERS: return LetterNames;
    case CMD_MENU_NAMES_SOLFEGE: return SolfegeNames;
    default: return NoNames;
  }
}

int32_t languageOf(int commandId) {
  switch (commandId) {
    case CMD_MENU_LANGUAGE_JAPANESE: return JapaneseLanguage;
    case CMD_MENU_LANGUAGE_ENGLISH: return EnglishLanguage;
    default: return AutomaticLanguage;
  }
}

int32_t clefOf(int commandId) {
  switch (commandId) {
    case CMD_MENU_CLEF_BASS: return BassClef;
    case CMD_MENU_CLEF_GRAND: return GrandStaff;
    default: return TrebleClef;
  }
}

// The key a key item chooses: NO_KEY or its fifths; false for another item.
bool keyOfItem(int commandId, int32_t& key) {
  if (commandId == CMD_MENU_KEY_NONE) {
    key = NO_KEY;
    return true;
  }
  key = commandId - CMD_MENU_KEY_C_MAJOR;
  return isKeyFifths(key);
}

// The newest note can be raised or lowered where notes are written by hand
// or from the keys, while nothing plays.
bool newestNoteMayChange(const Program& p) {
  return p.appState.mode() != Mode::Game && p.appState.phase() != Phase::Playing && p.midiOut.activity() != Sequence;
}

bool alterNewestNote(Program& p, int32_t semitones) {
  if (!newestNoteMayChange(p) || !p.noteSequence.alterNewest(semitones)) return false;
  p.mainView.redrawStaff();
  return true;
}

// A clef is changed only while nothing plays and no set or game runs.
bool clefMayChange(const Program& p) { return p.appState.phase() == Phase::Ready && p.midiOut.activity() == Idle; }

bool questionWaitsForAnswer(const Program& p) {
  return p.appState.mode() == Mode::Hearing && p.appState.phase() == Phase::Input && p.midiOut.activity() == Idle;
}

// The staff's files are the free-play and record modes' own notes, and open
// only while nothing plays.
bool staffFilesWork(const Program& p) {
  return (p.appState.mode() == Mode::Keyboard || p.appState.mode() == Mode::Record) && p.appState.phase() == Phase::Ready &&
         p.midiOut.activity() != Sequence;
}

bool answerKeptAndQuiet(const Program& p) { return p.appState.answerKept() && p.midiOut.activity() == Idle; }

// The roller chooses the free play's instrument and the ear training's level.
bool rollerSteps(const Program& p) { return p.appState.mode() == Mode::Keyboard || p.appState.mode() == Mode::Hearing; }

// A tenth of the slider a press: eleven steps from silence to the loudest.
constexpr int VOLUME_KEY_STEP = 10;
constexpr uint8_t BUTTON_ENABLED = 4;  // the bit a checked button keeps too

Mode modeOfButton(int32_t button) {
  switch (button) {
    case CMD_MODE_RECORD: return Mode::Record;
    case CMD_MODE_HEARING: return Mode::Hearing;
    case CMD_MODE_GAME: return Mode::Game;
    default: return Mode::Keyboard;
  }
}


// A chart's points are the finished sets or games; the stopped ones are
// only counted, since a score cut short says nothing of the learner's.
struct Series {
  std::vector<int32_t> scores;
  int32_t lastStage = 0;
  int32_t stopped = 0;  // sets or games stopped before their end, not among the scores
  std::vector<std::string> dates;  // of each score, as the record writes them
  void add(const ProgressEntry& entry) {
    if (entry.stopped) {
      ++stopped;
      return;
    }
    scores.push_back(entry.score);
    lastStage = entry.stage;
    dates.push_back(entry.when);
  }
  bool empty() const { return scores.empty() && stopped == 0; }
};

// "12/20", with the year when the chart's dates span more than one.
std::string shortDate(const std::string& when, bool withYear) {
  // The cuts below rely on year, month and day standing at characters 0, 5 and 8. "2031-12-05"
  // gives "12/5", or "2031/12/5" with the year; a text too short for a date is returned unchanged.
  if (when.size() < 10) return when;
  const std::string month = when.substr(5, 2), day = when.substr(8, 2);
  auto unpadded = [](const std::string& two) { return two[0] == '0' ? two.substr(1) : two; };
  return (withYear ? when.substr(0, 4) + "/" : "") + unpadded(month) + "/" + unpadded(day);
}

void labelTimeAxis(platform::ProgressPanel& panel, const Series& series) {
  if (series.dates.empty()) return;
  // The labels belong to the points drawn, not to the whole record. With 30 dates and room for 20,
  // for example, the first label comes from dates[10].
  const size_t shown = std::min(series.dates.size(), size_t(PROGRESS_CHART_POINTS));
  const std::string& first = series.dates[series.dates.size() - shown];
  const std::string& last = series.dates.back();
  const bool withYear = first.substr(0, 4) != last.substr(0, 4);
  panel.firstDate = shortDate(first, withYear);
  panel.lastDate = shortDate(last, withYear);
}

std::string figures(const Series& series, const char* unit) {
  if (series.scores.empty())
    return filledIn(translated("やり終えた回はまだありません（途中でやめた回 %1）"), {std::to_string(series.stopped)});
  const int32_t best = *std::max_element(series.scores.begin(), series.scores.end());
  auto scored = [unit](int32_t score) { return filledIn(translated(unit), {std::to_string(score)}); };
  std::string text = filledIn(translated("最高 %1　最新 %2"), {scored(best), scored(series.scores.back())});
  if (series.lastStage > 0) text += filledIn(translated("（ステージ%1）"), {std::to_string(series.lastStage)});
  text += filledIn(translated("　%1回"), {std::to_string(series.scores.size() + size_t(series.stopped))});
  if (series.stopped > 0) text += filledIn(translated("（うち途中でやめた回 %1）"), {std::to_string(series.stopped)});
  // The chart has room for the latest few; the count says all.
  if (series.scores.size() > size_t(PROGRESS_CHART_POINTS))
    text += filledIn(translated("　グラフは最新の%1回"), {std::to_string(PROGRESS_CHART_POINTS)});
  return text;
}

int32_t gameTop(const Series& game) {
  return chartTopFor(game.scores.empty() ? 0 : *std::max_element(game.scores.begin(), game.scores.end()));
}

platform::ProgressPanel panel(std::string title, const Series& series, int32_t topScore, const char* unit) {
  platform::ProgressPanel made;
  made.title = std::move(title);
  made.chart = drawProgressChart(series.scores, topScore);
  made.summary = figures(series, unit);
  labelTimeAxis(made, series);
  return made;
}

// The white keys the clef's staves write, named as the letter names with
// their octave (C4 is middle C); under a key each letter as the key alters
// it (F♯4 in D major), since that is the note the exercises ask there.
std::vector<std::string> spanNoteNames(int32_t lowest, int32_t highest, int32_t key) {
  static const char* const LETTERS[7] = {"C", "D", "E", "F", "G", "A", "B"};
  std::vector<std::string> names;
  for (int32_t index = lowest; index <= highest; ++index) {
    const int32_t alteration = isKeyFifths(key) ? keyAlteration(key, index % 7) : 0;
    const char* sign = alteration > 0 ? "♯" : alteration < 0 ? "♭" : "";
    names.push_back(LETTERS[index % 7] + std::string(sign) + std::to_string(2 + index / 7));
  }
  return names;
}

void choosePracticeSpan(Program& p) {
  const int32_t lowest = lowestWritableIndex(p.appState.clef());
  const int32_t highest = highestWritableIndex(p.appState.clef());
  const NoteSpan current = p.appState.practiceSpan();
  // Unset, the dialog offers the whole of the clef's staves.
  const NoteSpan shown = current.isSet() ? current : NoteSpan{lowest, highest};
  const int32_t key = p.appState.key();
  // C major alters no letter: only a key with sharps or flats brings black keys in.
  // Any chosen key, C major too, can bring in the black keys outside it.
  const platform::SpanChoice choice =
      platform::askNoteSpan(spanNoteNames(lowest, highest, key), shown.lowest - lowest, shown.highest - lowest,
                            fifthsOf(key) != 0, isKeyFifths(key), current.blackKeys);
  if (choice.answer == platform::SpanAnswer::Set)
    p.appState.setPracticeSpan({lowest + choice.lowest, lowest + choice.highest,
                                isKeyFifths(key) ? choice.blackKeys : current.blackKeys});
  else if (choice.answer == platform::SpanAnswer::Cleared)
    p.appState.setPracticeSpan({});
}

void showProgressReport() {
  int32_t future = 0;
  const std::vector<ProgressEntry> entries = progressByDate(readProgressWithStopped(), std::time(nullptr), future);
  std::vector<platform::ProgressPanel> panels = progressPanels(entries);
  // Lines dated after today (a clock set wrong) are no one's latest result.
  if (future > 0 && !panels.empty())
    panels.back().summary += "\n" + filledIn(translated("日付が未来の記録 %1件は除きました"), {std::to_string(future)});
  const NoteRecord notes = readNoteRecord();
  const int64_t today = progressToday(std::time(nullptr));
  // Each clef apart: its notes are read from other lines and spaces.
  std::vector<platform::ProgressPanel> weakNotes;
  for (int32_t clef = TrebleClef; clef < CLEF_COUNT; ++clef) {
    const size_t c = size_t(clef);
    for (auto& weak : weakNotesPanels(translated(HEARING_WEAK_TITLES[clef]), notes.hearing[c],
                                      planPractice(notes.hearingHistory[c], today), clef, false))
      weakNotes.push_back(std::move(weak));
    for (auto& weak : weakNotesPanels(translated(GAME_WEAK_TITLES[clef]), notes.game[c],
                                      planPractice(notes.gameHistory[c], today), clef, true))
      weakNotes.push_back(std::move(weak));
  }
  platform::showProgressDialog(panels, translated(NO_PROGRESS_TEXT), weakNotes);
}

}  // namespace

platform::MenuItemState menuItemState(const Program& p, int commandId) {
  if (int32_t key = 0; keyOfItem(commandId, key)) return {clefMayChange(p), p.appState.key() == key};
  if (const CursorAction action = cursorActionOfCommand(commandId); action != CursorAction::None)
    return {cursorActionPossible(p, action), false};
  switch (commandId) {
    case CMD_MENU_NAMES_NONE:
    case CMD_MENU_NAMES_LETTERS:
    case CMD_MENU_NAMES_SOLFEGE: return {true, p.mainView.noteNames() == noteNamesOf(commandId)};
    case CMD_MENU_SHOW_ANSWER: return {p.appState.hearingAidMayChange(), p.appState.showAnswer()};
    case CMD_MENU_HEAR_AGAIN: return {questionWaitsForAnswer(p) || answerKeptAndQuiet(p), false};
    case CMD_MENU_HEAR_OWN: return {answerKeptAndQuiet(p), false};
    case CMD_MENU_KEEP_ANSWER: return {p.appState.keepAnswerMayChange(), p.appState.keepAnswer()};
    case CMD_MENU_WEAK_NOTES: return {p.appState.weakNotesAidMayChange(), p.appState.weakNotesAid()};
    case CMD_MENU_WAIT: return {p.appState.waitMayChange(), p.appState.waitForKeys()};
    case CMD_MENU_ANSWER_KEYS: return {p.appState.hearingAidMayChange(), p.appState.answerOnKeys()};
    case CMD_MENU_TONIC: return {p.appState.hearingAidMayChange(), p.appState.tonicFirst()};
    case CMD_MENU_OPEN:
    case CMD_MENU_SAVE:
    case CMD_MENU_SAVE_AS: return {staffFilesWork(p), false};
    case CMD_MENU_CLEF_TREBLE:
    case CMD_MENU_CLEF_BASS:
    case CMD_MENU_CLEF_GRAND: return {clefMayChange(p), p.appState.clef() == clefOf(commandId)};
    case CMD_MENU_RANGE: return {clefMayChange(p), p.appState.practiceSpan().isSet()};
    case CMD_MENU_LANGUAGE_AUTO:
    case CMD_MENU_LANGUAGE_JAPANESE:
    case CMD_MENU_LANGUAGE_ENGLISH: return {true, chosenLanguage() == languageOf(commandId)};
    case CMD_MENU_RAISE_NOTE:
    case CMD_MENU_LOWER_NOTE: return {newestNoteMayChange(p) && p.noteSequence.undoDepth > 0, false};
    case CMD_MENU_MODE_KEYBOARD:
    case CMD_MENU_MODE_RECORD:
    case CMD_MENU_MODE_HEARING:
    case CMD_MENU_MODE_GAME: {
      const int32_t button = modeButtonOfMenuItem(commandId);
      return {(platform::toolbarState(button) & BUTTON_ENABLED) != 0, p.appState.mode() == modeOfButton(button)};
    }
    case CMD_MENU_ROLLER_UP:
    case CMD_MENU_ROLLER_DOWN: return {rollerSteps(p), false};
    default: return {};
  }
}

bool runMenuCommand(Program& p, int32_t commandId) {
  if (int32_t key = 0; keyOfItem(commandId, key)) {
    if (clefMayChange(p)) p.appState.setKey(key);
    return true;
  }
  if (const CursorAction action = cursorActionOfCommand(commandId); action != CursorAction::None) {
    if (cursorActionPossible(p, action)) runCursorAction(p, action);
    return true;
  }
  switch (commandId) {
    case CMD_MENU_ROLLER_UP:
    case CMD_MENU_ROLLER_DOWN:
      if (rollerSteps(p)) p.mainView.stepRoller(commandId == CMD_MENU_ROLLER_UP ? +1 : -1);
      return true;
    case CMD_MENU_VOLUME_UP:
    case CMD_MENU_VOLUME_DOWN: p.mainView.stepVolume(commandId == CMD_MENU_VOLUME_UP ? +VOLUME_KEY_STEP : -VOLUME_KEY_STEP); return true;
    case CMD_MENU_NAMES_NONE:
    case CMD_MENU_NAMES_LETTERS:
    case CMD_MENU_NAMES_SOLFEGE: p.mainView.setNoteNames(noteNamesOf(commandId)); return true;
    case CMD_MENU_SHOW_ANSWER: p.appState.toggleShowAnswer(); return true;
    case CMD_MENU_HEAR_AGAIN: p.appState.replayQuestion(); return true;
    case CMD_MENU_HEAR_OWN: p.appState.hearKeptAnswer(User); return true;
    case CMD_MENU_WEAK_NOTES: p.appState.toggleWeakNotesAid(); return true;
    case CMD_MENU_WAIT: p.appState.toggleWaitForKeys(); return true;
    case CMD_MENU_ANSWER_KEYS: p.appState.toggleAnswerOnKeys(); return true;
    case CMD_MENU_TONIC: p.appState.toggleTonicFirst(); return true;
    case CMD_MENU_KEEP_ANSWER: p.appState.toggleKeepAnswer(); return true;
    case CMD_MENU_CLEF_TREBLE:
    case CMD_MENU_CLEF_BASS:
    case CMD_MENU_CLEF_GRAND:
      if (clefMayChange(p)) {
        p.midiOut.releaseAllKeys();
        p.appState.setClef(clefOf(commandId));
      }
      return true;
    case CMD_MENU_RANGE:
      if (clefMayChange(p)) choosePracticeSpan(p);
      return true;
    case CMD_MENU_HISTORY: showProgressReport(); return true;
    case CMD_MENU_RAISE_NOTE: alterNewestNote(p, +1); return true;
    case CMD_MENU_LOWER_NOTE: alterNewestNote(p, -1); return true;
    case CMD_MENU_LANGUAGE_AUTO:
    case CMD_MENU_LANGUAGE_JAPANESE:
    case CMD_MENU_LANGUAGE_ENGLISH: chooseLanguage(p.mainView, languageOf(commandId)); return true;
    case CMD_MENU_OPEN:
    case CMD_MENU_SAVE:
    case CMD_MENU_SAVE_AS:
      // The shortcuts arrive whatever the menu would allow.
      if (!staffFilesWork(p)) return true;
      p.midiOut.releaseAllKeys();
      if (commandId == CMD_MENU_OPEN) p.staffDocument.open();
      else if (commandId == CMD_MENU_SAVE) p.staffDocument.save();
      else p.staffDocument.saveAs();
      return true;
    default: return false;
  }
}

std::vector<platform::ProgressPanel> progressPanels(const std::vector<ProgressEntry>& entries) {
  Series levels[HEARING_LEVELS];
  // Sets and games with more of the weak notes are harder: they are charted apart.
  Series weakNotesLevels[HEARING_LEVELS];
  // The games of each clef apart: their notes are not the same to read.
  Series games[CLEF_COUNT];
  Series weakNotesGame;
  for (const ProgressEntry& entry : entries) {
    if (entry.kind == ProgressKind::Hearing)
      (entry.weakNotes ? weakNotesLevels : levels)[entry.level - 1].add(entry);
    else
      (entry.weakNotes ? weakNotesGame : games[isClef(entry.clef) ? entry.clef : TrebleClef]).add(entry);
  }
  std::vector<platform::ProgressPanel> panels;
  for (int32_t level = 1; level <= HEARING_LEVELS; ++level) {
    if (!levels[level - 1].empty())
      panels.push_back(panel(filledIn(translated("ヒアリング　レベル%1"), {std::to_string(level)}), levels[level - 1],
                             HEARING_TOP_SCORE, POINTS));
  }
  for (int32_t level = 1; level <= HEARING_LEVELS; ++level) {
    if (!weakNotesLevels[level - 1].empty())
      panels.push_back(panel(filledIn(translated("ヒアリング　レベル%1　苦手な音を多く"), {std::to_string(level)}),
                             weakNotesLevels[level - 1], HEARING_TOP_SCORE, POINTS));
  }
  for (int32_t clef = TrebleClef; clef < CLEF_COUNT; ++clef)
    if (!games[clef].empty()) panels.push_back(panel(translated(GAME_PANEL_TITLES[clef]), games[clef], gameTop(games[clef]), POINTS));
  if (!weakNotesGame.empty())
    panels.push_back(panel(translated("ミニゲーム　苦手な音を多く"), weakNotesGame, gameTop(weakNotesGame), POINTS));
  return panels;
}
