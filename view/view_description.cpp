// The view's parts in words, for a screen reader: the staff with its clef
// and notes ("C4 half note, E4 quarter note"), the game's note at the judge
// line, the status line's text, the roller, the volume, each key and whether
// it is held.
#include <string>

#include "base/key_notes.h"
#include "base/key_signature.h"
#include "base/modes.h"
#include "base/translation.h"
#include "platform/platform.h"
#include "sound/midi_out.h"
#include "view/main_view.h"

namespace {

const char* const CLEF_NAMES[] = {textToTranslate("ト音記号"), textToTranslate("ヘ音記号"), textToTranslate("大譜表")};

// "C4", "C#4": the name of a MIDI note, middle C being C4.
std::string pitchName(uint8_t pitch) {
  static const char* const NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return std::string(NAMES[pitch % 12]) + std::to_string(pitch / 12 - 1);
}

// A written note: its name as it stands on the staff, the white key it is
// written on with its sign ("F#4" in G major, "Bb4" in F major).
std::string writtenName(const NoteEvent& note) {
  static const char* const LETTERS = "CCDDEFFGGAAB";
  const int32_t alteration = alterationOfBits(note.accidentals);
  std::string name(1, LETTERS[note.pitch % 12]);
  if (alteration != 0) name += alteration > 0 ? "#" : "b";
  return name + std::to_string(note.pitch / 12 - 1);
}

const char* lengthWords(uint8_t length) {
  switch (length) {
    case unitsOf(NoteLength::Whole): return textToTranslate("%1 全音符");
    case unitsOf(NoteLength::Half): return textToTranslate("%1 ２分音符");
    default: return textToTranslate("%1 ４分音符");
  }
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// Where the staff cursor stands, as a musician counts: the staff holds five
// bars of four beats.
std::string cursorWords(const StaffCursorPlace& place) {
  constexpr int32_t BAR = unitsOf(NoteLength::Whole), BEAT = unitsOf(NoteLength::Quarter);
  return filledIn(translated("カーソル: %1（%2小節目の%3拍目）"),
                  {pitchName(WHITE_KEY_NOTES[size_t(place.whiteIndex)]), std::to_string(place.time / BAR + 1),
                   std::to_string(place.time % BAR / BEAT + 1)});
}

platform::ViewPart part(platform::ViewPartRole role, Rect place, const std::string& name) {
  platform::ViewPart p;
  p.role = role;
  p.place = place;
  p.name = name;
  return p;
}

}  // namespace

std::vector<platform::ViewPart> MainView::describeParts() const {
  using platform::ViewPart;
  using platform::ViewPartRole;
  const ViewLayout& l = layout_;
  std::vector<ViewPart> parts;

  ViewPart staff = part(ViewPartRole::Staff, {l.staffLeft, l.staffTop, l.staffRight, l.staffBottom}, translated("五線"));
  const int32_t shownClef = clef();
  std::vector<std::string> noteWords;
  if (program.mode() == Mode::Game) {
    const NoteEvent& judged = notes.userNotes[size_t(notes.scrollPosition)];
    staff.description = filledIn(translated("判定の音: %1"), {judged.pitch != 0 ? writtenName(judged) : translated("なし")});
  } else {
    for (int32_t i = 0; i < notes.userCount(); ++i) {
      const NoteEvent& note = notes.userNotes[size_t(i)];
      if (note.pitch != 0) noteWords.push_back(filledIn(translated(lengthWords(note.length)), {writtenName(note)}));
    }
    const std::string clefName = translated(CLEF_NAMES[shownClef >= 0 && shownClef <= 2 ? shownClef : 0]);
    staff.description = clefName + ": " + (noteWords.empty() ? translated("音符なし") : joined(noteWords));
    if (cursorShown) staff.description += "; " + cursorWords(staffCursorPlace());
    // The line under the staff that says why a note is written wrong is read with it.
    if (!spellingReasonShown.empty()) staff.description += " " + spellingReasonShown;
  }
  parts.push_back(staff);

  const StatusText status = composeStatusText();
  std::string statusWords(status.chars, sizeof(status.chars));
  statusWords = statusWords.substr(0, statusWords.find('\0'));
  statusWords = statusWords.substr(0, statusWords.find_last_not_of(' ') + 1);
  ViewPart statusLine = part(ViewPartRole::StatusLine, {l.statusLeft, l.statusTop, l.statusRight, l.statusBottom}, statusWords);
  statusLine.description = statusWords;
  parts.push_back(statusLine);

  ViewPart roller = part(ViewPartRole::Roller,
                         {l.rollerLeft, l.rollerTop, l.rollerLeft + l.rollerWidth, l.rollerTop + l.rollerHeight},
                         translated("ローラー"));
  if (program.mode() == Mode::Keyboard) {
    const int32_t index = program.instrumentIndex();
    roller.name = translated("楽器");
    roller.hasValue = true;
    roller.value = index;
    roller.maximum = int(instrumentTable.size()) - 1;
    if (index >= 0 && index < int32_t(instrumentTable.size())) roller.valueText = instrumentTable[size_t(index)].name;
  } else if (program.mode() == Mode::Hearing) {
    roller.name = translated("レベル");
    roller.hasValue = true;
    roller.value = program.hearingLevel();
    roller.minimum = 1;
    roller.maximum = highestHearingLevel(isKeyFifths(key()));
    roller.valueText = std::to_string(roller.value);
  }
  parts.push_back(roller);

  ViewPart volume = part(ViewPartRole::Slider,
                         {l.sliderLeft, l.sliderTop, l.sliderLeft + l.sliderWidth, l.sliderTop + l.sliderHeight},
                         translated("音量"));
  volume.hasValue = true;
  volume.value = sound.volume();
  volume.maximum = 100;
  volume.valueText = std::to_string(volume.value);
  parts.push_back(volume);

  for (const uint8_t note : CHROMATIC_NOTES) {
    ViewPart key = part(ViewPartRole::Key, keyPlace(l, note), pitchName(note));
    key.pressed = sound.keySounds(note);
    key.description = key.pressed ? translated("押されている") : "";
    parts.push_back(key);
  }
  return parts;
}

void MainView::announceChanges() {
  const Announced now{program.mode(), program.phase(), notes.scrollPosition};
  const bool gameRuns = now.mode == Mode::Game && now.phase != Phase::Ready;
  const bool gameRan = announced.mode == Mode::Game && announced.phase != Phase::Ready;
  std::string text;
  if (gameRuns) {
    // Each note as it reaches the judge line, the one the keys are judged by.
    const NoteEvent& judged = notes.userNotes[size_t(now.position)];
    if ((!gameRan || announced.position != now.position) && judged.pitch != 0) text = writtenName(judged);
  } else if (now.mode == Mode::Hearing && (now.phase == Phase::Good || now.phase == Phase::Bad)) {
    const bool answered = announced.mode != Mode::Hearing || announced.phase != now.phase;
    if (answered) text = translated(now.phase == Phase::Good ? textToTranslate("正解") : textToTranslate("不正解"));
  }
  // A rest at the judge line is not told, nor moves what was: the next note
  // after it is new.
  if (gameRuns && gameRan && text.empty()) return;
  announced = now;
  if (!text.empty()) platform::announce(text);
}
