#include "shell/staff_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "base/modes.h"
#include "base/translation.h"
#include "platform/platform.h"
#include "sequence/midi_file.h"
#include "sequence/musicxml_file.h"
#include "settings/file_access.h"
#include "sound/midi_out.h"
#include "view/staff_mapping.h"

const char* const OPEN_FILTER = textToTranslate("MIDI・MusicXML (*.mid *.midi *.musicxml *.mxl *.xml)");
// saveAs casts the position of the chosen filter to StaffFormat, so this list, the enum and
// FORMAT_ENDINGS must keep the same order.
const std::vector<std::string> SAVE_FILTERS = {
    "MIDI (*.mid *.midi)",
    "MusicXML (*.musicxml *.xml)",
    textToTranslate("MusicXML 圧縮 (*.mxl)"),
};

namespace {

constexpr const char* ERROR_CAPTION = "Error";
constexpr const char* PROGRAM_NAME = "Velanti";
constexpr const char* UNSAVED_MARK = "*";
constexpr const char* UNTITLED = textToTranslate("無題");
constexpr const char* FORMAT_ENDINGS[] = {".mid", ".musicxml", ".mxl"};

// Only the name is lowered, so `suffix` must be given in lower case. The cast to unsigned char
// matters for names with non-ASCII bytes, since std::tolower is undefined for negative values
// other than EOF.
bool endsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/home/a/song.mid" gives "/home/a" and "/song.mid" gives "/", where a plain cut would leave
// nothing. A name without a slash gives an empty text, which dialogFolder takes as no folder.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The save dialog's filters in the interface's language, in SAVE_FILTERS' order.
std::vector<std::string> saveFilters() {
  std::vector<std::string> filters;
  for (const std::string& filter : SAVE_FILTERS) filters.push_back(translated(filter.c_str()));
  return filters;
}

// The reason the system gave for the last failure, as a second line.
std::string reasonLine(int error) { return error != 0 ? std::string("\n") + std::strerror(error) : std::string(); }

}  // namespace

// On false `format` is left untouched, so a caller must set it before use. Case does not count:
// "Song.MID" is MIDI.
bool formatOfName(const std::string& path, StaffFormat& format) {
  if (endsWithNoCase(path, ".mid") || endsWithNoCase(path, ".midi")) format = StaffFormat::Midi;
  else if (endsWithNoCase(path, ".musicxml") || endsWithNoCase(path, ".xml")) format = StaffFormat::MusicXml;
  else if (endsWithNoCase(path, ".mxl")) format = StaffFormat::CompressedMusicXml;
  else return false;
  return true;
}

bool StaffDocument::writesOwnNotes() const { return program.mode() == Mode::Keyboard || program.mode() == Mode::Record; }

// Only the first userCount() entries of userNotes are the staff; what lies behind them must not be
// copied.
std::vector<NoteEvent> StaffDocument::currentNotes() const {
  return {notes.userNotes.begin(), notes.userNotes.begin() + notes.userCount()};
}

bool StaffDocument::hasChanges() const {
  if (!writesOwnNotes()) return false;
  const auto n = size_t(notes.userCount());
  // The sizes are compared first, so std::equal never reads beyond the notes in use. Order counts
  // as well: the same notes in another sequence are a change.
  return n != keptNotes.size() || !std::equal(keptNotes.begin(), keptNotes.end(), notes.userNotes.begin());
}

StaffContent StaffDocument::content() const {
  StaffContent c;
  c.notes = currentNotes();
  c.clef = program.clef();
  c.key = program.key();
  const int32_t index = program.instrumentIndex();
  c.program = index >= 0 && index < int32_t(instrumentTable.size()) ? instrumentTable[size_t(index)].program : 0;
  return c;
}

void StaffDocument::keep(const std::string& newPath) {
  recovered = false;
  path = newPath;
  keptNotes = currentNotes();
  refreshTitle();
}

void StaffDocument::forget() {
  ++openings;  // a file still being read no longer comes onto the staff
  recovered = false;
  path.clear();
  keptNotes.clear();
  refreshTitle();
}

void StaffDocument::useSoundOf(const StaffContent& opened) {
  // The roller chooses the sound in free play only; a program the table
  // does not hold leaves the sound as it is.
  if (program.mode() != Mode::Keyboard || opened.notes.empty()) return;
  for (size_t i = 0; i < instrumentTable.size(); ++i)
    if (instrumentTable[i].program == opened.program && int32_t(i) != program.instrumentIndex()) {
      program.setInstrument(int32_t(i));
      view.drawStatusLine();
    }
}

std::string StaffDocument::dialogFolder() const {
  struct stat folder {};
  // The remembered folder is also restored from the settings and may have been removed since, so
  // it is used only while it is still a directory.
  if (!lastFolder.empty() && ::stat(lastFolder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) return lastFolder;
  return platform::defaultDocumentFolder();
}

bool StaffDocument::mayDropChanges(bool evenUntitled) {
  if (!hasChanges() || (path.empty() && !evenUntitled && !recovered)) return true;
  const std::string question = filledIn(translated("「%1」の変更を保存しますか？\n保存しないと、変更は失われます。"),
                                        {path.empty() ? std::string(translated(UNTITLED)) : baseName(path)});
  switch (platform::askYesNoCancel(question.c_str(), PROGRAM_NAME)) {
    case platform::Answer::Yes: return save();
    case platform::Answer::No: return true;
    default: return false;
  }
}

void StaffDocument::open() {
  // The question about unsaved notes comes before the file dialog. Cancelling either one leaves
  // the staff as it is.
  if (!writesOwnNotes() || !mayDropChanges(true)) return;
  const std::string chosen = platform::chooseFileToOpen(translated("開く"), dialogFolder(), {translated(OPEN_FILTER)});
  if (chosen.empty()) return;
  lastFolder = folderOf(chosen);
  openPath(chosen);
}

bool StaffDocument::save() {
  // Nothing to keep: the file holds the staff already, or there is neither
  // a file nor a note.
  if (!hasChanges()) return true;
  StaffFormat format;
  // formatOfName sets `format` only when it succeeds, and in the other cases saveAs finds a format
  // itself.
  if (path.empty() || !formatOfName(path, format)) return saveAs();
  return saveTo(path, format);
}

bool StaffDocument::saveAs() {
  int filter = 0;
  std::string chosen = platform::chooseFileToSave(translated("名前を付けて保存"), dialogFolder(), saveFilters(), filter);
  if (chosen.empty()) return false;
  lastFolder = folderOf(chosen);
  StaffFormat format;
  // A known ending wins over the filter: "song.mid" is written as MIDI whichever filter is chosen.
  // With the second filter, "song" becomes "song.musicxml".
  if (!formatOfName(chosen, format)) {
    // A name without a known ending takes the chosen filter's.
    format = filter >= 0 && filter < int(SAVE_FILTERS.size()) ? StaffFormat(filter) : StaffFormat::Midi;
    chosen += FORMAT_ENDINGS[int(format)];
  }
  return saveTo(chosen, format);
}

namespace {

// A file read off the main thread: whether it could be opened (with the
// system's reason when not), and what its bytes give.
struct FileReading {
  bool opened = false;
  int error = 0;
  StaffFileReading reading;
};

FileReading readFileAt(const std::string& chosen) {
  FileReading read;
  errno = 0;
  const int fd = openRegularFileForReading(chosen);
  if (fd < 0) {
    read.error = errno;
    return read;
  }
  read.opened = true;
  // One byte more than any reader takes tells a file that is too large.
  const std::string bytes = readAtMost(fd, STAFF_FILE_READ_LIMIT + 1);
  ::close(fd);
  read.reading = readStaffFile(bytes, stavesOfClef);
  return read;
}

}  // namespace

bool StaffDocument::openPath(const std::string& chosen) {
  // The file is read off the main thread, so that the window, the exit and
  // a logout go on meanwhile; the staff changes only once it is read. New,
  // another Open, a note written or a mode left meanwhile drop the reading.
  const uint64_t ticket = ++openings;
  const std::vector<NoteEvent> before = currentNotes();
  const Mode mode = program.mode();
  auto read = std::make_shared<FileReading>();
  auto result = std::make_shared<std::optional<bool>>();
  platform::runOffMainThread([chosen, read] { *read = readFileAt(chosen); },
                             [this, chosen, read, result, ticket, before, mode] {
                               if (ticket != openings || program.mode() != mode || currentNotes() != before) {
                                 *result = false;
                                 return;
                               }
                               *result = finishOpening(chosen, read->opened, read->error, read->reading);
                             });
  // Read at once (no event loop to hand it back through): its outcome.
  return result->value_or(true);
}

bool StaffDocument::finishOpening(const std::string& chosen, bool opened, int error, const StaffFileReading& reading) {
  if (!opened) {
    const std::string text = translated("ファイルを開けません。") + ("\n" + chosen) + reasonLine(error);
    platform::messageBox(text.c_str(), ERROR_CAPTION);
    return false;
  }
  if (!reading.ok) {
    const std::string text = translated("ファイルを開けません。") + ("\n" + chosen) + "\n" + reading.problem;
    platform::messageBox(text.c_str(), ERROR_CAPTION);
    return false;
  }
  putOnStaff(reading.content);
  keep(chosen);
  if (!reading.changes.empty()) {
    std::string text = translated("五線に合わせて、次のように変えました。");
    for (const std::string& change : reading.changes) text += "\n" + filledIn(translated("・%1"), {change});
    platform::messageBox(text.c_str(), PROGRAM_NAME);
  }
  return true;
}

void StaffDocument::putOnStaff(const StaffContent& opened) {
  // The file's clef, as the staff menu would choose it: the staff is drawn
  // anew for it and the settings keep it.
  program.setClef(opened.clef);
  // The file's key signature too; C major's changes nothing while no key is
  // chosen, so that a file of white keys opens as it always did.
  if ((isKeyFifths(opened.key) && opened.key != 0) || (opened.key == 0 && program.key() != NO_KEY))
    program.setKey(opened.key);
  notes.clear();
  for (const NoteEvent& n : opened.notes) notes.addNote(n);
  // Opening is not a step that Undo takes back note by note.
  notes.undoDepth = 0;
  view.placeRecordCursor(0, 0);
  view.redrawStaff();
  useSoundOf(opened);
}

bool StaffDocument::saveTo(const std::string& chosen, StaffFormat format) {
  const StaffContent c = content();
  std::string bytes;
  switch (format) {
    case StaffFormat::Midi: bytes = writeMidiFile(c); break;
    case StaffFormat::MusicXml: bytes = writeMusicXml(c); break;
    case StaffFormat::CompressedMusicXml: bytes = writeCompressedMusicXml(c); break;
  }
  errno = 0;
  // Empty bytes mean that no file could be built, so the disk is not touched. errno is then still
  // 0 and the message gives no system reason.
  const FileWrite written = bytes.empty() ? FileWrite::NotWritten : writeWholeFile(chosen, bytes);
  if (written != FileWrite::Written) {
    // Taken at once, since the calls that build the message could change errno.
    const int error = errno;
    const std::string text = std::string(written == FileWrite::NotCreated
                                             ? translated("ファイルを作れないため、保存できませんでした。")
                                             : translated("書き込みに失敗したため、保存できませんでした。")) +
                             "\n" + chosen + reasonLine(error) + "\n" +
                             translated("元のファイルがあれば、そのまま残っています。");
    platform::messageBox(text.c_str(), ERROR_CAPTION);
    return false;
  }
  keep(chosen);
  return true;
}

// With unsaved changes to "/music/song.mid" the program's name is followed by " - *song.mid".
std::string StaffDocument::title() const {
  if (path.empty()) return PROGRAM_NAME;
  return std::string(PROGRAM_NAME) + " - " + (hasChanges() ? UNSAVED_MARK : "") + baseName(path);
}

void StaffDocument::refreshTitle() {
  // The notes of an exercise are no file's: leaving the user's modes clears
  // the staff, and with it the file it came from.
  if (!writesOwnNotes() && (!path.empty() || !keptNotes.empty())) {
    path.clear();
    keptNotes.clear();
    recovered = false;
  }
  const std::string now = title();
  if (now == shownTitle) return;
  shownTitle = now;
  platform::setWindowTitle(now);
}
