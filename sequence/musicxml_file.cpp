#include "sequence/musicxml_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/translation.h"
#include "base/key_notes.h"
#include "base/key_signature.h"
#include "sequence/accidental_signs.h"
#include "sequence/instrument_names.h"
#include "sequence/xml_document.h"
#include "sequence/zip_container.h"

namespace {

constexpr int MEASURE_UNITS = 64;  // a 4/4 bar, as the staff draws them
constexpr int MEASURES = STAFF_TIME_UNITS / MEASURE_UNITS;
// Because a division is exactly one time unit, the writer can put unit counts into <duration>
// unchanged; the reader has to scale by the file's own divisions.
constexpr int DIVISIONS = 16;  // per quarter note: one time unit each
constexpr const char* SCORE_NAME = "score.musicxml";
constexpr const char* MXL_MEDIA_TYPE = "application/vnd.recordare.musicxml";

struct NoteValue {
  int units;
  const char* type;
  bool dotted;
};
// valuesFor takes values greedily, so the order must stay longest first, and the last entry must
// be 1 unit so that any positive length can be used up.
constexpr std::array<NoteValue, 12> NOTE_VALUES = {{
    {64, "whole", false}, {48, "half", true}, {32, "half", false}, {24, "quarter", true},
    {16, "quarter", false}, {12, "eighth", true}, {8, "eighth", false}, {6, "16th", true},
    {4, "16th", false}, {3, "32nd", true}, {2, "32nd", false}, {1, "64th", false},
}};

constexpr std::array<char, 7> STEPS = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};
// Semitones above C, index for index with STEPS; writePitch and pitchOf both rely on the two
// arrays matching.
constexpr std::array<int, 7> STEP_SEMITONES = {0, 2, 4, 5, 7, 9, 11};

// The sign each note of the staff is written with, found by the note.
using SignOfNote = std::map<std::tuple<uint16_t, uint8_t, uint8_t, uint8_t>, AccidentalSign>;

SignOfNote signsOf(const StaffContent& content) {
  const std::vector<AccidentalSign> signs =
      accidentalSigns(content.notes.data(), content.notes.size(), fifthsOf(content.key));
  SignOfNote found;
  for (size_t i = 0; i < content.notes.size(); ++i) {
    const NoteEvent& n = content.notes[i];
    found[{n.time, n.pitch, n.accidentals, n.staff}] = signs[i];
  }
  return found;
}

const char* accidentalText(AccidentalSign sign) {
  switch (sign) {
    case AccidentalSign::Sharp: return "sharp";
    case AccidentalSign::Flat: return "flat";
    case AccidentalSign::Natural: return "natural";
    default: return nullptr;
  }
}

// A chord of notes that start together and last alike; the notes of one
// voice follow each other without overlapping.
struct Chord {
  // In time units from the start of the staff; the end is exclusive, so a chord ending at 16 and
  // one starting at 16 fit in the same voice.
  int start, end;
  std::vector<NoteEvent> notes;
};
using Voice = std::vector<Chord>;

// First fit: a note joins a voice's last chord when both start and end agree, or follows it when
// that chord is over, and otherwise opens a new voice. Only the last chord is looked at, so the
// notes must come in order of start. Notes 0-32, 0-16 and 16-32 give two voices: the first holds
// 0-32, the second the other two.
std::vector<Voice> voicesOf(const std::vector<NoteEvent>& notes) {
  std::vector<Voice> voices;
  for (const NoteEvent& n : notes) {
    const int start = n.time, end = n.time + n.length;
    bool placed = false;
    for (Voice& v : voices) {
      Chord& last = v.back();
      if (last.start == start && last.end == end) {
        last.notes.push_back(n);
        placed = true;
      } else if (last.end <= start) {
        v.push_back({start, end, {n}});
        placed = true;
      }
      // Without this stop a later voice could take the same note a second time.
      if (placed) break;
    }
    if (!placed) voices.push_back({{start, end, {n}}});
  }
  return voices;
}

// The note values a stretch is written as, longest first.
std::vector<const NoteValue*> valuesFor(int units) {
  // The pointers lead into the constant table and outlive the call. 40 units become 32 + 8, a half
  // and an eighth; 7 become 6 + 1. Zero units give an empty list, so the callers write nothing.
  std::vector<const NoteValue*> parts;
  for (const NoteValue& v : NOTE_VALUES)
    while (units >= v.units) {
      parts.push_back(&v);
      units -= v.units;
    }
  return parts;
}

// A note with an accidental keeps its written letter, and the direction in which the sound differs
// gives the alter. A black key without an accidental is written as the sharp of the white key
// below: 61 becomes C with alter 1.
void writePitch(std::string& out, const NoteEvent& n) {
  uint8_t pitch = n.pitch;
  int alter = 0;
  if (soundingPitch(n) != n.pitch) {
    alter = soundingPitch(n) > n.pitch ? 1 : -1;
  } else if (isBlackKey(n.pitch)) {
    --pitch;
    alter = 1;
  }
  // MIDI note 60 is C4: 60 / 12 - 1 = 4.
  const int octave = pitch / 12 - 1;
  const int semitone = pitch % 12;
  // Ends on the highest step not above the semitone; for 65, semitone 5, that is index 3, the F.
  int step = 0;
  while (step + 1 < 7 && STEP_SEMITONES[size_t(step + 1)] <= semitone) ++step;
  out += "        <pitch>\n          <step>";
  out += STEPS[size_t(step)];
  out += "</step>\n";
  if (alter != 0) out += "          <alter>" + std::to_string(alter) + "</alter>\n";
  out += "          <octave>" + std::to_string(octave) + "</octave>\n        </pitch>\n";
}

// The staff of the grand staff a note or rest stands on, counted from 1;
// 0 on a clef of one staff, whose files name none.
std::string staffElement(int staff) {
  return staff > 0 ? "        <staff>" + std::to_string(staff) + "</staff>\n" : std::string();
}

void writeRest(std::string& out, int units, int voice, bool wholeBar, int staff) {
  // A whole-bar rest has no <type>, since it fills the bar whatever note value that would be.
  // Other gaps are split into note values as chords are, but without ties.
  if (wholeBar) {
    out += "      <note>\n        <rest measure=\"yes\"/>\n        <duration>" + std::to_string(units) +
           "</duration>\n        <voice>" + std::to_string(voice) + "</voice>\n" + staffElement(staff) +
           "      </note>\n";
    return;
  }
  for (const NoteValue* v : valuesFor(units)) {
    out += "      <note>\n        <rest/>\n        <duration>" + std::to_string(v->units) +
           "</duration>\n        <voice>" + std::to_string(voice) + "</voice>\n        <type>" + v->type +
           "</type>\n";
    if (v->dotted) out += "        <dot/>\n";
    out += staffElement(staff) + "      </note>\n";
  }
}

// Moves the time on without printing anything, so that a second voice does not cover the first
// with rests.
void writeForward(std::string& out, int units, int voice, int staff) {
  out += "      <forward>\n        <duration>" + std::to_string(units) + "</duration>\n        <voice>" +
         std::to_string(voice) + "</voice>\n" + staffElement(staff) + "      </forward>\n";
}

// The part of a chord that lies in one bar, as tied notes where it needs
// more than one value; `tiedIn` and `tiedOut` say whether the chord goes on
// from the bar before or into the bar after.
void writeChordPiece(std::string& out, const Chord& chord, int units, int voice, bool tiedIn, bool tiedOut, int staff,
                     const SignOfNote& signs) {
  const std::vector<const NoteValue*> values = valuesFor(units);
  for (size_t k = 0; k < values.size(); ++k) {
    const bool stop = tiedIn || k > 0;
    const bool start = tiedOut || k + 1 < values.size();
    for (size_t i = 0; i < chord.notes.size(); ++i) {
      const NoteEvent& n = chord.notes[i];
      out += "      <note>\n";
      if (i > 0) out += "        <chord/>\n";
      writePitch(out, n);
      out += "        <duration>" + std::to_string(values[k]->units) + "</duration>\n";
      if (stop) out += "        <tie type=\"stop\"/>\n";
      if (start) out += "        <tie type=\"start\"/>\n";
      out += "        <voice>" + std::to_string(voice) + "</voice>\n        <type>" + values[k]->type + "</type>\n";
      if (values[k]->dotted) out += "        <dot/>\n";
      // The sign as the staff shows it, once, where the note begins.
      const auto sign = signs.find({n.time, n.pitch, n.accidentals, n.staff});
      if (!stop && sign != signs.end() && accidentalText(sign->second))
        out += std::string("        <accidental>") + accidentalText(sign->second) + "</accidental>\n";
      out += staffElement(staff);
      if (stop || start) {
        out += "        <notations>\n";
        if (stop) out += "          <tied type=\"stop\"/>\n";
        if (start) out += "          <tied type=\"start\"/>\n";
        out += "        </notations>\n";
      }
      out += "      </note>\n";
    }
  }
}

// A staff's first voice fills its bar with rests; the others skip forward.
void writeVoiceInBar(std::string& out, const Voice& voice, int number, bool first, int staff, int barStart,
                     const SignOfNote& signs) {
  const int barEnd = barStart + MEASURE_UNITS;
  int cursor = barStart;
  bool any = false;
  for (const Chord& chord : voice) {
    if (chord.end <= barStart || chord.start >= barEnd) continue;
    const int from = std::max(chord.start, barStart), to = std::min(chord.end, barEnd);
    if (from > cursor)
      first ? writeRest(out, from - cursor, number, false, staff) : writeForward(out, from - cursor, number, staff);
    writeChordPiece(out, chord, to - from, number, chord.start < barStart, chord.end > barEnd, staff, signs);
    cursor = to;
    any = true;
  }
  if (first && cursor < barEnd) writeRest(out, barEnd - cursor, number, !any, staff);
  else if (cursor < barEnd) writeForward(out, barEnd - cursor, number, staff);
}

// A number of 0 leaves the attribute out, for a part with one staff.
std::string clefElement(bool bass, int number) {
  return std::string("        <clef") + (number > 0 ? " number=\"" + std::to_string(number) + "\"" : "") +
         ">\n          <sign>" + (bass ? "F" : "G") + "</sign>\n          <line>" + (bass ? "4" : "2") +
         "</line>\n        </clef>\n";
}

// The clef of the staff; the grand staff is one piano part of two staves
// joined by a brace, its bar lines drawn through both as a part's are.
std::string clefAttributes(int32_t clef) {
  if (clef == GrandStaff)
    return "        <staves>2</staves>\n        <part-symbol>brace</part-symbol>\n" + clefElement(false, 1) +
           clefElement(true, 2);
  return clefElement(clef == BassClef, 0);
}

// The voices of one staff, numbered from `firstNumber`.
struct StaffVoices {
  // 0 when the part has a single staff, which makes staffElement write nothing; otherwise 1 or 2.
  int staff;
  int firstNumber;
  std::vector<Voice> voices;
};

std::vector<StaffVoices> staffVoicesOf(const StaffContent& content) {
  // Outside the grand staff the notes' own staff field is not looked at.
  if (content.clef != GrandStaff) return {{0, 1, voicesOf(content.notes)}};
  std::vector<NoteEvent> upper, lower;
  for (const NoteEvent& n : content.notes) (n.staff == LowerStaff ? lower : upper).push_back(n);
  StaffVoices top{1, 1, voicesOf(upper)};
  // The lower staff's voices start at 5, as notation programs number them.
  const int next = std::max(5, top.firstNumber + int(top.voices.size()));
  // The number of upper voices had to be taken before this move empties them. Six upper voices
  // make the lower staff start at 7 instead of 5, so no voice number is used on both staves.
  return {std::move(top), {2, next, voicesOf(lower)}};
}

}  // namespace

std::string writeMusicXml(const StaffContent& content) {
  // The part is named after its sound, as a score names the instrument.
  const std::string partName = partNameOfProgram(content.program);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"3.1\">\n"
      "  <identification>\n    <encoding>\n      <software>Velanti</software>\n    </encoding>\n"
      "  </identification>\n"
      "  <part-list>\n    <score-part id=\"P1\">\n      <part-name>" + partName + "</part-name>\n"
      "      <score-instrument id=\"P1-I1\">\n        <instrument-name>" + partName + "</instrument-name>\n"
      "      </score-instrument>\n"
      "      <midi-instrument id=\"P1-I1\">\n        <midi-channel>1</midi-channel>\n        <midi-program>" +
      std::to_string((content.program & 0x7F) + 1) +
      "</midi-program>\n      </midi-instrument>\n    </score-part>\n  </part-list>\n  <part id=\"P1\">\n";
  const std::vector<StaffVoices> staves = staffVoicesOf(content);
  const SignOfNote signs = signsOf(content);
  for (int m = 0; m < MEASURES; ++m) {
    out += "    <measure number=\"" + std::to_string(m + 1) + "\">\n";
    if (m == 0) {
      out += "      <attributes>\n        <divisions>" + std::to_string(DIVISIONS) +
             "</divisions>\n        <key>\n          <fifths>" + std::to_string(fifthsOf(content.key)) +
             "</fifths>\n        </key>\n"
             "        <time>\n          <beats>4</beats>\n          <beat-type>4</beat-type>\n        </time>\n"
             + clefAttributes(content.clef) + "      </attributes>\n";
      // A quarter note plays for 512 ms: the mark shows the whole beats a
      // minute a musician reads, the sound keeps the exact tempo.
      out += "      <direction placement=\"above\">\n        <direction-type>\n          <metronome>\n"
             "            <beat-unit>quarter</beat-unit>\n            <per-minute>117</per-minute>\n"
             "          </metronome>\n        </direction-type>\n        <sound tempo=\"117.1875\"/>\n"
             "      </direction>\n";
    }
    bool backUp = false;
    for (const StaffVoices& staff : staves) {
      if (staff.voices.empty()) {
        if (backUp) out += "      <backup>\n        <duration>" + std::to_string(MEASURE_UNITS) + "</duration>\n      </backup>\n";
        writeRest(out, MEASURE_UNITS, staff.firstNumber, true, staff.staff);
        backUp = true;
      }
      for (size_t v = 0; v < staff.voices.size(); ++v) {
        if (backUp) out += "      <backup>\n        <duration>" + std::to_string(MEASURE_UNITS) + "</duration>\n      </backup>\n";
        writeVoiceInBar(out, staff.voices[v], staff.firstNumber + int(v), v == 0, staff.staff, m * MEASURE_UNITS,
                        signs);
        backUp = true;
      }
    }
    if (m + 1 == MEASURES) out += "      <barline location=\"right\">\n        <bar-style>light-heavy</bar-style>\n      </barline>\n";
    out += "    </measure>\n";
  }
  out += "  </part>\n</score-partwise>\n";
  return out;
}

std::string writeCompressedMusicXml(const StaffContent& content) {
  // The path named here and the entry's name below come from one constant, since a reader finds
  // the score by following this path.
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container>\n  <rootfiles>\n"
      "    <rootfile full-path=\"" + std::string(SCORE_NAME) +
      "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n  </rootfiles>\n</container>\n";
  // The media type goes first, where the compressed format expects it.
  std::vector<ZipEntry> entries = {
      {"mimetype", MXL_MEDIA_TYPE, false},
      {"META-INF/container.xml", container, true},
      {SCORE_NAME, writeMusicXml(content), true},
  };
  return writeZip(entries);
}

namespace {

// Text of blanks alone gives an empty string. The casts are needed because isspace is undefined
// for negative char values.
std::string trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

// A number of the file, or `fallback` when the text is none or absurd.
double numberOf(const std::string& text, double fallback) {
  const std::string t = trimmed(text);
  if (t.empty()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be a number, so "12x" gives the fallback. strtod also accepts "inf" and
  // "nan", which are turned away here, and the bound keeps later conversions to integers in range.
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return fallback;
  return v;
}

// The MIDI note of a <pitch>, and how the staff writes it; false when it has none.
bool pitchOf(const XmlElement& pitch, int& sounding, uint8_t& written, uint8_t& accidentals, bool& respelled) {
  const std::string step = trimmed(pitch.childText("step"));
  const auto found = std::find(STEPS.begin(), STEPS.end(), step.empty() ? ' ' : step[0]);
  if (step.size() != 1 || found == STEPS.end()) return false;
  const double octave = numberOf(pitch.childText("octave"), -100);
  if (octave < 0 || octave > 9) return false;
  const int alter = int(std::lround(numberOf(pitch.childText("alter"), 0)));
  if (alter < -2 || alter > 2) return false;
  const int natural = (int(octave) + 1) * 12 + STEP_SEMITONES[size_t(found - STEPS.begin())];
  sounding = natural + alter;
  if (sounding < 0 || sounding > 127) return false;
  if (alter == 1 || alter == -1) {
    written = uint8_t(natural);
    accidentals = alter == 1 ? SHARP_ACCIDENTAL : FLAT_ACCIDENTAL;
  } else {
    // A double sharp or double flat has no sign on the staff: the same
    // pitch is written the keyboard's way.
    respelled = alter != 0;
    spellSounding(sounding, written, accidentals);
  }
  return true;
}

bool hasTie(const XmlElement& note, const char* type) {
  // A note in the middle of a tied chain has two <tie> children, so all of them are searched, not
  // just the first.
  for (const auto& c : note.children)
    if (c->name == "tie" && c->attribute("type") == type) return true;
  return false;
}

// Where each note read so far ends, by its pitch as written, so that a
// note ending a tie finds the one it continues without looking through every
// note before it. Ends are kept to a millionth of a unit, as near as a tie's
// two halves are taken to meet.
class NoteEnds {
 public:
  void add(const FileNote& n, size_t index) {
    if (indexable(n.start + n.length)) ends[keyOf(n, n.start + n.length)].push_back(index);
  }
  // The note last added that ends at `start`, taken from the index; npos when none.
  size_t take(const FileNote& n, double start) {
    if (!indexable(start)) return std::string::npos;
    const auto found = ends.find(keyOf(n, start));
    if (found == ends.end() || found->second.empty()) return std::string::npos;
    const size_t index = found->second.back();
    found->second.pop_back();
    return index;
  }

 private:
  using Key = std::pair<uint32_t, long long>;
  // Far beyond any staff: such a note is never continued.
  static bool indexable(double end) { return std::fabs(end) < 1e12; }
  static Key keyOf(const FileNote& n, double end) {
    return {uint32_t(n.pitch) << 8 | n.accidentals, std::llround(end * 1e6)};
  }
  std::map<Key, std::vector<size_t>> ends;
};

struct PartReading {
  std::vector<FileNote> notes;
  NoteEnds ends;
  int32_t clef = TrebleClef;
  bool clefSeen = false;
  bool otherClef = false;
  std::string sign;  // the first clef's
  double staves = 0;  // as the first attributes to say give them
  PieceMetre metre;
  bool metreSeen = false;
  int32_t key = NO_KEY;  // the first key signature's fifths
  size_t respelled = 0;  // double sharps and flats written otherwise
};

void readNote(const XmlElement& note, double& position, double& lastStart, double divisions, PartReading& part) {
  if (note.child("grace") || note.child("cue")) return;
  const double duration = std::max(0.0, numberOf(note.childText("duration"), 0)) * 16.0 / divisions;
  const bool chord = note.child("chord") != nullptr;
  const double start = chord ? lastStart : position;
  if (!chord) {
    lastStart = position;
    position += duration;
  }
  const XmlElement* pitch = note.child("pitch");
  if (!pitch || note.child("rest")) return;
  int sounding = 0;
  FileNote n;
  bool respelled = false;
  if (!pitchOf(*pitch, sounding, n.pitch, n.accidentals, respelled)) return;
  if (respelled) ++part.respelled;
  n.start = start;
  n.length = duration;
  if (const XmlElement* staff = note.child("staff")) {
    const double number = numberOf(staff->text, 1);
    n.staff = number >= 2 ? LowerStaff : UpperStaff;
    n.staffGiven = true;
  }
  if (hasTie(note, "stop")) {
    // The continuation of the same note ended where this begins.
    const size_t continued = part.ends.take(n, start);
    if (continued != std::string::npos) {
      FileNote& before = part.notes[continued];
      before.length += duration;
      part.ends.add(before, continued);
      return;
    }
  }
  part.ends.add(n, part.notes.size());
  part.notes.push_back(n);
}

// The first time signature the part gives; one the staff cannot count
// (compound beats like 3+2, a senza-misura) leaves 4/4.
void readTime(const XmlElement& attributes, PartReading& part) {
  const XmlElement* time = attributes.child("time");
  if (!time || part.metreSeen) return;
  part.metreSeen = true;
  const double beats = numberOf(time->childText("beats"), 0), beatType = numberOf(time->childText("beat-type"), 0);
  if (!isCountableMetre(beats, beatType)) return;
  part.metre.beats = int(std::lround(beats));
  part.metre.beatType = int(std::lround(beatType));
}

void readClef(const XmlElement& attributes, PartReading& part) {
  if (part.staves == 0 && attributes.child("staves")) part.staves = numberOf(attributes.childText("staves"), 1);
  if (const XmlElement* key = attributes.child("key"); key && part.key == NO_KEY && key->child("fifths")) {
    const double fifths = numberOf(key->childText("fifths"), 0);
    if (std::fabs(fifths - std::round(fifths)) < 1e-9 && isKeyFifths(int32_t(fifths))) part.key = int32_t(fifths);
  }
  const XmlElement* clef = attributes.child("clef");
  if (!clef || part.clefSeen) return;
  part.clefSeen = true;
  part.sign = trimmed(clef->childText("sign"));
  if (part.sign != "G") part.otherClef = true;
}

// Where a part's reading stands between one measure and the next.
struct PartPlace {
  double divisions = 1;
  double measureStart = 0;
  bool firstMeasure = true;
};

void readMeasure(const XmlElement& measure, PartPlace& at, PartReading& part) {
  double position = 0, lastStart = 0, furthest = 0;
  for (const auto& item : measure.children) {
    if (item->name == "attributes") {
      const double d = numberOf(item->childText("divisions"), at.divisions);
      if (d > 0) at.divisions = d;
      readClef(*item, part);
      readTime(*item, part);
    } else if (item->name == "note") {
      double local = at.measureStart + position;
      double last = at.measureStart + lastStart;
      readNote(*item, local, last, at.divisions, part);
      position = local - at.measureStart;
      lastStart = last - at.measureStart;
    } else if (item->name == "backup") {
      position = std::max(0.0, position - numberOf(item->childText("duration"), 0) * 16.0 / at.divisions);
    } else if (item->name == "forward") {
      position += std::max(0.0, numberOf(item->childText("duration"), 0)) * 16.0 / at.divisions;
    }
    furthest = std::max(furthest, position);
  }
  // A first measure that does not count as a bar is a pickup when it is
  // shorter than the bars of its time signature.
  if (at.firstMeasure && measure.attribute("implicit") == "yes" && furthest < part.metre.barUnits())
    part.metre.pickupUnits = furthest;
  at.firstMeasure = false;
  at.measureStart += furthest;
}

int32_t clefOfPart(const PartReading& part) {
  // Two or more staves decide before the sign does, since the first clef of such a part is
  // commonly a G.
  if (part.staves >= 2) return GrandStaff;
  return part.sign == "F" ? BassClef : TrebleClef;
}

// The parts of a score as the reader meets them, each measure read as it
// ends and let go, so that a score of any length is held as its notes and
// never as its whole tree. Only the first part with notes is put on the
// staff, and the first part's clef opens an empty one: the measures of the
// parts after those are let go unread.
struct ScoreReading {
  PartReading part;  // the one being read
  PartPlace at;
  std::string partId;
  bool partHasNotes = false;
  // The first part with notes, and the clef of the first part of all.
  std::optional<PartReading> withNotes;
  std::string withNotesId;
  std::optional<int32_t> firstClef;
  int32_t firstKey = NO_KEY;  // the first part's key signature
};

constexpr int PART_DEPTH = 1, MEASURE_DEPTH = 2;

bool onClosed(XmlElement& element, int depth, void* context) {
  auto& score = *static_cast<ScoreReading*>(context);
  if (depth == MEASURE_DEPTH && element.name == "measure") {
    const bool needed = !score.withNotes || !score.firstClef;
    if (needed) readMeasure(element, score.at, score.part);
    return true;
  }
  if (depth == PART_DEPTH && element.name == "part") {
    placePickup(score.part.notes, score.part.metre);
    if (!score.firstClef) {
      score.firstClef = clefOfPart(score.part);
      score.firstKey = score.part.key;
    }
    if (!score.withNotes && !score.part.notes.empty()) {
      score.part.ends = {};  // needed only while the part is read
      score.withNotes = std::move(score.part);
      score.withNotesId = element.attribute("id");
    }
    score.part = PartReading{};
    score.at = PartPlace{};
    return true;
  }
  return false;
}

// The elements the reader looks at; a score's others (beams, stems, words,
// layout...) are never kept.
bool readElement(const std::string& name) {
  // Asked of every element of a score: one look-up, not a walk of the list.
  static const std::unordered_set<std::string_view> NAMES = {
      "part-list", "score-part", "midi-instrument", "midi-program", "part", "measure", "attributes",
      "divisions", "clef", "sign", "note", "chord", "grace", "cue", "rest", "pitch", "step", "alter",
      "octave", "duration", "tie", "backup", "forward", "staves", "staff", "time", "beats", "beat-type",
      "key", "fifths",
  };
  return NAMES.count(name) != 0;
}

StaffFileReading refused(std::string problem) {
  StaffFileReading result;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

// Without a staves function the notes go to the treble clef, whatever clef the part names.
StaffFileReading readMusicXml(const std::string& bytes) { return readMusicXml(bytes, nullptr); }

StaffFileReading readMusicXml(const std::string& bytes, StavesOfClef staves) {
  ScoreReading score;
  const XmlReading xml = parseXml(bytes, readElement, {onClosed, &score});
  if (xml.tooLarge) return refused(translated("ファイルが大きすぎます。"));
  if (!xml.root) return refused(filledIn(translated("MusicXMLファイルが壊れています（%1）。"), {xml.problem}));
  if (xml.root->name == "score-timewise") return refused(translated("timewise形式のMusicXMLファイルは開けません。"));
  if (xml.root->name != "score-partwise") return refused(translated("MusicXMLファイルではありません。"));
  if (score.withNotes) {
    PartReading& part = *score.withNotes;
    const int32_t clef = staves ? clefOfPart(part) : int32_t(TrebleClef);
    StaffFileReading result = placeOnStaff(std::move(part.notes), clef, 0, staves);
    tellMetre(result, part.metre);
    result.content.key = part.key;
    if (result.ok && part.respelled > 0)
      result.changes.push_back(filledIn(translated("ダブルシャープ・ダブルフラットの音%1個を、同じ高さの別の書き方にしました。"),
                                        {std::to_string(part.respelled)}));
    if (const XmlElement* list = xml.root->child("part-list"))
      for (const auto& scorePart : list->children)
        if (scorePart->name == "score-part" && scorePart->attribute("id") == score.withNotesId)
          if (const XmlElement* midi = scorePart->child("midi-instrument")) {
            const double program = numberOf(midi->childText("midi-program"), 1);
            if (program >= 1 && program <= 128) result.content.program = uint8_t(program - 1);
          }
    // A clef the staff cannot draw (a C clef, percussion) is read as the treble clef.
    const bool drawnClef = staves && (clef != TrebleClef || part.sign == "G");
    if (result.ok && part.otherClef && !drawnClef) result.changes.push_back(translated("ト音記号の五線に書きました。"));
    return result;
  }
  // A score of rests only, or of no part at all, is an empty staff; a part's
  // clef still holds, so an empty staff opens in the clef it was saved in.
  const int32_t clef = staves && score.firstClef ? *score.firstClef : int32_t(TrebleClef);
  StaffFileReading empty = placeOnStaff({}, clef, 0, staves);
  empty.content.key = score.firstKey;
  return empty;
}

StaffFileReading readCompressedMusicXml(const std::string& bytes) { return readCompressedMusicXml(bytes, nullptr); }

StaffFileReading readCompressedMusicXml(const std::string& bytes, StavesOfClef staves) {
  std::string score, problem;
  // The unpacked score then takes the same path as a plain file; a container that yields none is
  // refused with the problem it reported.
  if (!readMusicXmlFromZip(bytes, score, problem)) return refused(problem);
  return readMusicXml(score, staves);
}
