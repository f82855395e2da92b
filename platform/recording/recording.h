// The recording platform: every call the logic makes into the platform is
// kept here for the unit tests to read, and dialogs are answered by a script.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/raster.h"
#include "platform/platform.h"

namespace platform {

// Nothing is painted on: a paint is recorded by its rectangle.
class Painter {};

}  // namespace platform

namespace recording {

constexpr int64_t DISARMED = -1;

struct DialogRecord {
  std::string templateName;
  std::map<int, std::string> items;  // item id -> text, as the procedure last set it
  int result = -1;
  bool ended = false;
};

struct Log {
  // MIDI port.
  int midiOpens = 0;
  std::vector<uint8_t> programsInUse;  // as the port was told before it opened
  int midiCloses = 0;
  std::vector<uint32_t> midi;
  // MIDI input.
  int midiInputOpens = 0;
  int midiInputCloses = 0;
  bool midiInputOpen = false;
  // TIMER_MAIN: every arm (its interval) and disarm (DISARMED), in order.
  std::vector<int64_t> timer;
  bool timerArmed = false;
  uint32_t timerInterval = 0;
  // The client sizes asked for, in order.
  std::vector<std::pair<int, int>> clientSizes;
  // Invalidated rectangles and paints.
  std::vector<Rect> invalidated;
  std::vector<Rect> painted;
  // What assistive technology was told to say, in order.
  std::vector<std::string> announcements;
  // Toolbar.
  bool toolbarCreated = false;
  std::map<int, uint8_t> toolbarStates;
  // Dialogs, in the order they ran.
  std::vector<DialogRecord> dialogs;
  // Command ids pressed in the dialogs that run next, one per press; a dialog
  // whose script runs out is left open (its record says not ended).
  std::deque<int> dialogScript;
  // Called after a dialog's initialisation, with its record.
  std::function<void(const DialogRecord&)> onDialogShown;
  std::vector<std::pair<std::string, std::string>> messageBoxes;  // text, caption
  std::vector<std::pair<int, int>> popupMenus;
  // What the last menu opened asks its items' states from.
  platform::MenuStateQuery popupMenuStates;
  struct ProgressDialogRecord {
    std::vector<platform::ProgressPanel> panels;
    std::string emptyText;
    std::vector<platform::ProgressPanel> weakNotes;
  };
  std::vector<ProgressDialogRecord> progressDialogs;
  // The range dialog: what it was offered, and the answers it gives in turn
  // (cancelled once they run out).
  struct SpanDialogRecord {
    std::vector<std::string> names;
    int lowest, highest;
    bool keysNotes = false;
    bool blackKeysOffered = false, blackKeys = false;
  };
  std::vector<SpanDialogRecord> spanDialogs;
  std::deque<platform::SpanChoice> spanAnswers;
  // Every text drawn for the back buffer, in order.
  std::vector<std::string> textPictures;
  int helpShown = 0;
  std::vector<std::string> helpLanguages;  // every language asked of the help, in order
  // Questions asked, and the answers they get, one per question (Cancel
  // when the script runs out).
  std::vector<std::string> questions;
  std::deque<platform::Answer> answers;
  std::string windowTitle;
  // File dialogs: what each was shown (caption, folder), and the paths they
  // answer, one per dialog (empty: cancelled; none left: cancelled); the
  // save dialog's chosen filter.
  struct FileDialogRecord {
    std::string caption;
    std::string folder;
    std::vector<std::string> filters;
  };
  std::vector<FileDialogRecord> fileDialogs;
  std::deque<std::string> chosenPaths;
  int chosenFilter = 0;
  std::string documentFolder = "/home/learner/Music";
  int quitCode = -1;  // -1 until postQuit
  int exitSaveDoneCode = -1;  // -1 until exitSaveDone
  bool inputOpenAtExitSave = false;  // the instrument input, as exitSaveDone found it
};

Log& log();
// Forgets everything recorded; toolbar states included.
void reset();

}  // namespace recording
