#include "shell/menu_commands.h"

#include <algorithm>

#include "base/window_events.h"
#include "shell/program_objects.h"
#include "view/progress_chart.h"

const char* const NO_PROGRESS_TEXT =
    "まだ記録がありません。\nヒアリングを10問やり終えるか、ミニゲームを遊ぶと、ここに成績が残ります。";

namespace {

constexpr int32_t HEARING_TOP_SCORE = 100;
constexpr int32_t HEARING_LEVELS = 5;

int32_t noteNamesOf(int commandId) {
  switch (commandId) {
    case CMD_MENU_NAMES_LETTERS: return LetterNames;
    case CMD_MENU_NAMES_SOLFEGE: return SolfegeNames;
    default: return NoNames;
  }
}

bool questionWaitsForAnswer() {
  return appState.mode == Hearing && appState.phase == Input && midiOut.activity() == Idle;
}

// The staff's files are the free-play and record modes' own notes, and open
// only while nothing plays.
bool staffFilesWork() {
  return (appState.mode == Keyboard || appState.mode == Record) && appState.phase == Ready &&
         midiOut.activity() != Sequence;
}

struct Series {
  std::vector<int32_t> scores;
  int32_t lastStage = 0;
};

std::string figures(const Series& series, const char* unit) {
  const int32_t best = *std::max_element(series.scores.begin(), series.scores.end());
  std::string text = "最高 " + std::to_string(best) + unit + "　最新 " + std::to_string(series.scores.back()) + unit;
  if (series.lastStage > 0) text += "（ステージ" + std::to_string(series.lastStage) + "）";
  return text + "　" + std::to_string(series.scores.size()) + "回";
}

platform::ProgressPanel panel(std::string title, const Series& series, int32_t topScore, const char* unit) {
  return {std::move(title), drawProgressChart(series.scores, topScore), figures(series, unit)};
}

void showProgressReport() {
  platform::showProgressDialog(progressPanels(readProgress()), NO_PROGRESS_TEXT);
}

}  // namespace

platform::MenuItemState menuItemState(int commandId) {
  switch (commandId) {
    case CMD_MENU_NAMES_NONE:
    case CMD_MENU_NAMES_LETTERS:
    case CMD_MENU_NAMES_SOLFEGE: return {true, mainView.noteNames == noteNamesOf(commandId)};
    case CMD_MENU_SHOW_ANSWER: return {appState.mode == Hearing, appState.showAnswer};
    case CMD_MENU_HEAR_AGAIN: return {questionWaitsForAnswer(), false};
    case CMD_MENU_OPEN:
    case CMD_MENU_SAVE:
    case CMD_MENU_SAVE_AS: return {staffFilesWork(), false};
    default: return {};
  }
}

bool runMenuCommand(int32_t commandId) {
  switch (commandId) {
    case CMD_MENU_NAMES_NONE:
    case CMD_MENU_NAMES_LETTERS:
    case CMD_MENU_NAMES_SOLFEGE: mainView.setNoteNames(noteNamesOf(commandId)); return true;
    case CMD_MENU_SHOW_ANSWER:
      if (appState.mode != Hearing) return true;
      appState.showAnswer = !appState.showAnswer;
      // Turned off while a wrong answer's notes are shown, they go at once.
      if (!appState.showAnswer && mainView.answerShown) mainView.showAnswer(false);
      return true;
    case CMD_MENU_HEAR_AGAIN: appState.replayQuestion(); return true;
    case CMD_MENU_HISTORY: showProgressReport(); return true;
    case CMD_MENU_OPEN:
    case CMD_MENU_SAVE:
    case CMD_MENU_SAVE_AS:
      // The shortcuts arrive whatever the menu would allow.
      if (!staffFilesWork()) return true;
      midiOut.releaseAllKeys();
      if (commandId == CMD_MENU_OPEN) staffDocument.open();
      else if (commandId == CMD_MENU_SAVE) staffDocument.save();
      else staffDocument.saveAs();
      return true;
    default: return false;
  }
}

std::vector<platform::ProgressPanel> progressPanels(const std::vector<ProgressEntry>& entries) {
  Series levels[HEARING_LEVELS];
  Series game;
  for (const ProgressEntry& entry : entries) {
    if (entry.kind == ProgressKind::Hearing) {
      levels[entry.level - 1].scores.push_back(entry.score);
    } else {
      game.scores.push_back(entry.score);
      game.lastStage = entry.stage;
    }
  }
  std::vector<platform::ProgressPanel> panels;
  for (int32_t level = 1; level <= HEARING_LEVELS; ++level) {
    const Series& series = levels[level - 1];
    if (!series.scores.empty())
      panels.push_back(panel("ヒアリング　レベル" + std::to_string(level), series, HEARING_TOP_SCORE, "点"));
  }
  if (!game.scores.empty()) {
    const int32_t best = *std::max_element(game.scores.begin(), game.scores.end());
    panels.push_back(panel("ミニゲーム", game, chartTopFor(best), "点"));
  }
  return panels;
}
