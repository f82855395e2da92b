// The staff's unsaved notes kept when the program is ended without a word
// with the user, and offered back at the next start: a MusicXML file beside
// vk.ini that names, in its identification, the file the notes belong to.
#include <unistd.h>

#include "base/translation.h"
#include "platform/platform.h"
#include "sequence/musicxml_file.h"
#include "sequence/xml_document.h"
#include "settings/file_access.h"
#include "settings/settings_folder.h"
#include "shell/staff_document.h"
#include "view/staff_mapping.h"

namespace {

constexpr const char* RECOVERY_FILE_NAME = "vk_recovery.musicxml";
constexpr const char* FILE_FIELD = "velanti-file";
constexpr const char* PROGRAM_NAME = "Velanti";

std::string escapedXml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The score with the file's name among its identification's fields.
std::string recoveryBytes(const StaffContent& content, const std::string& path) {
  std::string score = writeMusicXml(content);
  const std::string end = "  </identification>\n";
  const size_t at = score.find(end);
  if (at != std::string::npos && !path.empty())
    score.insert(at, "    <miscellaneous>\n      <miscellaneous-field name=\"" + std::string(FILE_FIELD) + "\">" +
                         escapedXml(path) + "</miscellaneous-field>\n    </miscellaneous>\n");
  return score;
}

bool recoveryElement(const std::string& name) {
  return name == "identification" || name == "miscellaneous" || name == "miscellaneous-field";
}

std::string fileNamedIn(const std::string& score) {
  const XmlReading xml = parseXml(score, recoveryElement);
  if (!xml.root) return {};
  const XmlElement* identification = xml.root->child("identification");
  const XmlElement* fields = identification ? identification->child("miscellaneous") : nullptr;
  if (!fields) return {};
  for (const auto& field : fields->children)
    if (field->name == "miscellaneous-field" && field->attribute("name") == FILE_FIELD) return field->text;
  return {};
}

// A file the recovery may write through a link to: one it wrote, or none yet.
bool holdsRecovery(int fd) {
  char start[6] = {};
  const ssize_t n = ::pread(fd, start, sizeof start, 0);
  return n == 0 || (n == ssize_t(sizeof start) && std::string(start, sizeof start) == "<?xml ");
}

}  // namespace

bool StaffDocument::mayEndSession(bool mayAsk) {
  if (!hasChanges()) return true;
  if (!mayAsk) return keepForRecovery(), true;
  if (!mayDropChanges(true)) return false;
  answered = true;
  answeredNotes = currentNotes();
  return true;
}

bool StaffDocument::keepForRecovery() const {
  if (!hasChanges() || (answered && currentNotes() == answeredNotes)) return true;
  const ReplaceRules rules{.mustBeReadable = true, .acceptsLinkedFile = holdsRecovery};
  return writeWholeFile(settingsPath(RECOVERY_FILE_NAME), recoveryBytes(content(), path), rules) == FileWrite::Written;
}

void StaffDocument::offerRecovery() {
  if (recoveryOffered) return;
  recoveryOffered = true;
  const std::string recoveryPath = settingsPath(RECOVERY_FILE_NAME);
  const int fd = openRegularFileForReading(recoveryPath);
  if (fd < 0) return;
  std::string score(STAFF_FILE_READ_LIMIT + 1, '\0');
  score.resize(readUpTo(fd, score.data(), score.size()));
  ::close(fd);
  const StaffFileReading reading = readStaffFile(score, stavesOfClef);
  if (!reading.ok || reading.content.notes.empty() || !writesOwnNotes()) {
    ::unlink(recoveryPath.c_str());
    return;
  }
  const std::string file = fileNamedIn(score);
  const std::string question =
      filledIn(translated("前回の終了で保存されなかった音符が%1個残っています。\n五線に戻しますか？"),
               {std::to_string(reading.content.notes.size())});
  // Yes the default: Return keeps what the user wrote.
  switch (platform::askYesNoCancel(question.c_str(), PROGRAM_NAME, platform::Answer::Yes)) {
    case platform::Answer::Yes:
      putOnStaff(reading.content);
      // Changes of their file, or of an untitled staff, not yet saved.
      path = file;
      keptNotes.clear();
      recovered = path.empty();
      refreshTitle();
      ::unlink(recoveryPath.c_str());
      break;
    case platform::Answer::No: ::unlink(recoveryPath.c_str()); break;
    default: break;
  }
}
