// The staff kept in a file: open, save and save as through the desktop's
// file dialogs, the window's title naming the file with a mark while changes
// are unsaved, and the question before New, Open or Exit would drop them.
// Until a file is opened or saved the program behaves as it always has:
// the title is "Velanti" and New and Exit clear without asking; only Open,
// which is new, asks before it replaces notes never saved. Only the
// free-play and record modes write the user's own notes; the other modes'
// notes are exercises and are never saved or asked about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/app_state.h"
#include "sequence/note_sequence.h"
#include "sequence/staff_file.h"
#include "view/main_view.h"

enum class StaffFormat { Midi, MusicXml, CompressedMusicXml };

// The format a file name asks for by its ending, or false for none known.
bool formatOfName(const std::string& path, StaffFormat& format);

// The name filters of the dialogs: the open dialog's one, and the save
// dialog's, one a format in StaffFormat's order.
extern const char* const OPEN_FILTER;
extern const std::vector<std::string> SAVE_FILTERS;

class StaffDocument {
 public:
  StaffDocument(NoteSequence& notes, AppState& program, MainView& view) : notes(notes), program(program), view(view) {}

  // Whether the staff differs from what was last opened or saved (from the
  // empty staff when neither was).
  bool hasChanges() const;
  // True when changes may go: there are none, no file is open (unless
  // `evenUntitled`), or the user saved them or chose to drop them; false
  // when the user cancelled or the save failed.
  bool mayDropChanges(bool evenUntitled = false);
  // The staff was cleared by New: no file is open any more.
  void forget();

  void open();
  // Writes the staff to its file, or asks for one; with nothing changed
  // since the last open or save (an empty staff and no file included) it
  // does nothing.
  bool save();
  bool saveAs();
  // Reads `path` onto the staff; a message box says why when it cannot, and
  // the staff is left as it was.
  bool openPath(const std::string& path);
  // Writes the staff to `path` whole; a message box says why when it cannot,
  // and a file already there is left as it was.
  bool saveTo(const std::string& path, StaffFormat format);

  // The program ended without a word with the user (a signal, the session's
  // end): changes not in a file are written to the recovery file beside
  // vk.ini, with the name of the file they belong to; without changes any
  // recovery file is left as it is. False when they could not be kept.
  bool keepForRecovery() const;
  // The desktop session is ending: where the session lets the program ask,
  // the question before changes are dropped, even for an untitled staff
  // (false when the user cancels); elsewhere the changes are kept for
  // recovery. Changes the user answered for are not kept again at the
  // signal that follows.
  bool mayEndSession(bool mayAsk);
  // At start: notes a run before kept for recovery are offered back. Yes
  // puts them on the staff as unsaved changes of their file (or of an
  // untitled staff that Exit asks about) and No drops them, both removing
  // the recovery file; Cancel leaves it for the next start. Once a run.
  void offerRecovery();

  // Brings the title up to date with the file and the changes: "Velanti"
  // while no file is open, as always.
  void refreshTitle();
  std::string title() const;

  // The folder the dialogs last used; empty until one was.
  std::string lastFolder;
  std::string path;

 private:
  NoteSequence& notes;
  AppState& program;
  MainView& view;
  std::vector<NoteEvent> keptNotes;  // as last opened or saved
  // The notes came back from the recovery file onto an untitled staff: Exit
  // and New ask before dropping them, as for a file's changes.
  bool recovered = false;
  bool recoveryOffered = false;
  // The notes as they were when the user answered for them at a session's end.
  std::vector<NoteEvent> answeredNotes;
  bool answered = false;
  std::string shownTitle = "Velanti";

  bool writesOwnNotes() const;
  std::vector<NoteEvent> currentNotes() const;
  StaffContent content() const;
  void putOnStaff(const StaffContent& content);
  bool finishOpening(const std::string& chosen, bool opened, int error, const StaffFileReading& reading);
  // Counts the files begun to be read, so that only the last one's reading
  // reaches the staff.
  uint64_t openings = 0;
  void keep(const std::string& newPath);
  std::string dialogFolder() const;
  void useSoundOf(const StaffContent& opened);
};
