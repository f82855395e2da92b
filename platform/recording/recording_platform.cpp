/*
 * Carries out the platform's calls without a desktop or a sound device, by writing what it is
 * asked into one shared log. Calls that need an answer from the user take it from queues in that
 * log, front first, and fall back to a cancelled or unfinished outcome when the queue is empty.
 * Whoever drives the logic therefore fills the queues before the call and reads the records after
 * it. Everything runs on the caller's thread and returns at once, with no event loop.
 */
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/recording/recording.h"

namespace recording {

Log& log() {
  static Log instance;
  return instance;
}

// Assigns over the one instance, so references from log() stay valid. Queued answers and the
// onDialogShown callback go too, so they must be set after a reset.
void reset() { log() = Log{}; }

}  // namespace recording

namespace platform {

using recording::log;

void armTimer(uint32_t intervalMs) {
  log().timer.push_back(intervalMs);
  log().timerArmed = true;
  log().timerInterval = intervalMs;
}

// The last interval stays in timerInterval; only timerArmed tells whether it still counts.
void disarmTimer() {
  log().timer.push_back(recording::DISARMED);
  log().timerArmed = false;
}

void setClientSize(int width, int height) { log().clientSizes.emplace_back(width, height); }

void invalidate(const Rect& rect) { log().invalidated.push_back(rect); }

Image drawTextPicture(const std::string& utf8Text, int width, int height, Pixel ink, Pixel paper) {
  log().textPictures.push_back(utf8Text);
  Image picture(width, height, paper);
  int x = 0;
  // One ink pixel in the top row per code point: UTF-8 continuation bytes (10xxxxxx) are skipped.
  // "é4" is the bytes C3 A9 34 and gives two pixels. Pixels past the width are dropped, and a
  // picture of no height gets none.
  for (const char c : utf8Text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && x < width && height > 0) picture.at(x++, 0) = ink;
  return picture;
}

void viewPartChanged(int) {}

void announce(const std::string& utf8Text) { log().announcements.push_back(utf8Text); }

void paintFromBuffer(Painter&, const Image&, const Rect& rect) { log().painted.push_back(rect); }

void createToolbar(const ToolbarButtonSpec* buttons, int count) {
  log().toolbarCreated = true;
  for (int i = 0; i < count; ++i)
    if (buttons[i].commandId != 0) log().toolbarStates[buttons[i].commandId] = buttons[i].state;
}

uint8_t toolbarState(int commandId) {
  // Looked up with find, since operator[] would add an entry for a button merely asked about.
  auto it = log().toolbarStates.find(commandId);
  return it == log().toolbarStates.end() ? 0 : it->second;
}

void setToolbarState(int commandId, uint8_t state) { log().toolbarStates[commandId] = state; }

void nameToolbarButtons() {}

int runModalDialog(const char* templateName, const DialogProc& proc) {
  log().dialogs.push_back({templateName, {}, -1, false});
  // Kept as an index, not a reference: a dialog opened from within proc appends to the same vector
  // and may move its records.
  const size_t index = log().dialogs.size() - 1;
  // One more than the index, so that the first dialog's handle is 1 and not null; the functions
  // taking a handle subtract it again.
  void* handle = reinterpret_cast<void*>(index + 1);
  proc(handle, DialogEvent::Init, 0);
  if (log().onDialogShown) log().onDialogShown(log().dialogs[index]);
  while (!log().dialogs[index].ended && !log().dialogScript.empty()) {
    const int id = log().dialogScript.front();
    // Taken off before proc runs, so that a dialog opened by this command goes on with the next
    // id. A dialog ended during Init takes none.
    log().dialogScript.pop_front();
    proc(handle, DialogEvent::Command, id);
  }
  return log().dialogs[index].result;
}

void setDialogItemText(DialogHandle dialog, int itemId, const std::string& utf8Text) {
  log().dialogs[reinterpret_cast<size_t>(dialog) - 1].items[itemId] = utf8Text;
}

void endDialog(DialogHandle dialog, int result) {
  auto& record = log().dialogs[reinterpret_cast<size_t>(dialog) - 1];
  record.ended = true;
  record.result = result;
}

void showPopupMenu(int clientX, int clientY, const MenuStateQuery& states) {
  log().popupMenus.emplace_back(clientX, clientY);
  log().popupMenuStates = states;
}

void showProgressDialog(const std::vector<ProgressPanel>& panels, const std::string& emptyText,
                        const std::vector<ProgressPanel>& weakNotes) {
  log().progressDialogs.push_back({panels, emptyText, weakNotes});
}

SpanChoice askNoteSpan(const std::vector<std::string>& noteNames, int lowest, int highest, bool keysNotes,
                       bool blackKeysOffered, bool blackKeys) {
  log().spanDialogs.push_back({noteNames, lowest, highest, keysNotes, blackKeysOffered, blackKeys});
  if (log().spanAnswers.empty()) return {};
  const SpanChoice answer = log().spanAnswers.front();
  log().spanAnswers.pop_front();
  return answer;
}

void showHelp() { ++log().helpShown; }
void setHelpLanguage(const std::string& code) { log().helpLanguages.push_back(code); }

// Both run before this returns, work first, so the caller must be ready for done to run inside its
// own call.
void runOffMainThread(std::function<void()> work, std::function<void()> done) {
  work();
  done();
}

void messageBox(const char* text, const char* caption) { log().messageBoxes.emplace_back(text, caption); }

Answer askYesNoCancel(const char* text, const char*, Answer) {
  log().questions.emplace_back(text);
  if (log().answers.empty()) return Answer::Cancel;
  const Answer answer = log().answers.front();
  log().answers.pop_front();
  return answer;
}

void setWindowTitle(const std::string& utf8Title) { log().windowTitle = utf8Title; }

namespace {
std::string nextChosenPath(const char* caption, const std::string& folder, const std::vector<std::string>& filters) {
  log().fileDialogs.push_back({caption, folder, filters});
  if (log().chosenPaths.empty()) return {};
  std::string path = log().chosenPaths.front();
  log().chosenPaths.pop_front();
  return path;
}
}  // namespace

std::string chooseFileToOpen(const char* caption, const std::string& folder, const std::vector<std::string>& filters) {
  return nextChosenPath(caption, folder, filters);
}

std::string chooseFileToSave(const char* caption, const std::string& folder, const std::vector<std::string>& filters,
                             int& chosenFilter) {
  // Set even when the dialog is then answered as cancelled.
  chosenFilter = log().chosenFilter;
  return nextChosenPath(caption, folder, filters);
}

std::string defaultDocumentFolder() { return log().documentFolder; }

void postQuit(int exitCode) { log().quitCode = exitCode; }

void exitSaveDone(int exitCode) {
  log().exitSaveDoneCode = exitCode;
  // Copied now, because a later midiInputClose clears the flag it comes from.
  log().inputOpenAtExitSave = log().midiInputOpen;
}

void midiUsePrograms(std::span<const uint8_t> programs) {
  log().programsInUse.assign(programs.begin(), programs.end());
}

void midiOpen() { ++log().midiOpens; }

void midiSend(uint32_t packedMessage) { log().midi.push_back(packedMessage); }

void midiClose() { ++log().midiCloses; }

void midiInputOpen() {
  ++log().midiInputOpens;
  log().midiInputOpen = true;
}

void midiInputClose() {
  ++log().midiInputCloses;
  log().midiInputOpen = false;
}

}  // namespace platform
