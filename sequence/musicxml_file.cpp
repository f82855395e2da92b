#include "sequence/musicxml_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/key_notes.h"
#include "sequence/xml_document.h"
#include "sequence/zip_container.h"

namespace {

constexpr int MEASURE_UNITS = 64;  // a 4/4 bar, as the staff draws them
constexpr int MEASURES = STAFF_TIME_UNITS / MEASURE_UNITS;
constexpr int DIVISIONS = 16;  // per quarter note: one time unit each
constexpr const char* SCORE_NAME = "score.musicxml";
constexpr const char* MXL_MEDIA_TYPE = "application/vnd.recordare.musicxml";

struct NoteValue {
  int units;
  const char* type;
  bool dotted;
};
constexpr std::array<NoteValue, 12> NOTE_VALUES = {{
    {64, "whole", false}, {48, "half", true}, {32, "half", false}, {24, "quarter", true},
    {16, "quarter", false}, {12, "eighth", true}, {8, "eighth", false}, {6, "16th", true},
    {4, "16th", false}, {3, "32nd", true}, {2, "32nd", false}, {1, "64th", false},
}};

constexpr std::array<char, 7> STEPS = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};
constexpr std::array<int, 7> STEP_SEMITONES = {0, 2, 4, 5, 7, 9, 11};

// A chord of notes that start together and last alike; the notes of one
// voice follow each other without overlapping.
struct Chord {
  int start, end;
  std::vector<NoteEvent> notes;
};
using Voice = std::vector<Chord>;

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
      if (placed) break;
    }
    if (!placed) voices.push_back({{start, end, {n}}});
  }
  return voices;
}

// The note values a stretch is written as, longest first.
std::vector<const NoteValue*> valuesFor(int units) {
  std::vector<const NoteValue*> parts;
  for (const NoteValue& v : NOTE_VALUES)
    while (units >= v.units) {
      parts.push_back(&v);
      units -= v.units;
    }
  return parts;
}

void writePitch(std::string& out, const NoteEvent& n) {
  uint8_t pitch = n.pitch;
  int alter = 0;
  if (soundingPitch(n) != n.pitch) {
    alter = soundingPitch(n) > n.pitch ? 1 : -1;
  } else if (isBlackKey(n.pitch)) {
    --pitch;
    alter = 1;
  }
  const int octave = pitch / 12 - 1;
  const int semitone = pitch % 12;
  int step = 0;
  while (step + 1 < 7 && STEP_SEMITONES[size_t(step + 1)] <= semitone) ++step;
  out += "        <pitch>\n          <step>";
  out += STEPS[size_t(step)];
  out += "</step>\n";
  if (alter != 0) out += "          <alter>" + std::to_string(alter) + "</alter>\n";
  out += "          <octave>" + std::to_string(octave) + "</octave>\n        </pitch>\n";
}

void writeRest(std::string& out, int units, int voice, bool wholeBar) {
  if (wholeBar) {
    out += "      <note>\n        <rest measure=\"yes\"/>\n        <duration>" + std::to_string(units) +
           "</duration>\n        <voice>" + std::to_string(voice) + "</voice>\n      </note>\n";
    return;
  }
  for (const NoteValue* v : valuesFor(units)) {
    out += "      <note>\n        <rest/>\n        <duration>" + std::to_string(v->units) +
           "</duration>\n        <voice>" + std::to_string(voice) + "</voice>\n        <type>" + v->type +
           "</type>\n";
    if (v->dotted) out += "        <dot/>\n";
    out += "      </note>\n";
  }
}

void writeForward(std::string& out, int units, int voice) {
  out += "      <forward>\n        <duration>" + std::to_string(units) + "</duration>\n        <voice>" +
         std::to_string(voice) + "</voice>\n      </forward>\n";
}

// The part of a chord that lies in one bar, as tied notes where it needs
// more than one value; `tiedIn` and `tiedOut` say whether the chord goes on
// from the bar before or into the bar after.
void writeChordPiece(std::string& out, const Chord& chord, int units, int voice, bool tiedIn, bool tiedOut) {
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
      if (soundingPitch(n) != n.pitch || isBlackKey(n.pitch))
        out += soundingPitch(n) < n.pitch ? "        <accidental>flat</accidental>\n"
                                          : "        <accidental>sharp</accidental>\n";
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

void writeVoiceInBar(std::string& out, const Voice& voice, int number, int barStart) {
  const int barEnd = barStart + MEASURE_UNITS;
  int cursor = barStart;
  bool any = false;
  for (const Chord& chord : voice) {
    if (chord.end <= barStart || chord.start >= barEnd) continue;
    const int from = std::max(chord.start, barStart), to = std::min(chord.end, barEnd);
    if (from > cursor) number == 1 ? writeRest(out, from - cursor, number, false) : writeForward(out, from - cursor, number);
    writeChordPiece(out, chord, to - from, number, chord.start < barStart, chord.end > barEnd);
    cursor = to;
    any = true;
  }
  if (number == 1 && cursor < barEnd) writeRest(out, barEnd - cursor, number, !any);
  else if (cursor < barEnd) writeForward(out, barEnd - cursor, number);
}

const char* clefSign(int32_t) { return "G"; }
int clefLine(int32_t) { return 2; }

}  // namespace

std::string writeMusicXml(const StaffContent& content) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"3.1\">\n"
      "  <identification>\n    <encoding>\n      <software>Velanti</software>\n    </encoding>\n"
      "  </identification>\n"
      "  <part-list>\n    <score-part id=\"P1\">\n      <part-name>Velanti</part-name>\n"
      "      <score-instrument id=\"P1-I1\">\n        <instrument-name>Velanti</instrument-name>\n"
      "      </score-instrument>\n"
      "      <midi-instrument id=\"P1-I1\">\n        <midi-channel>1</midi-channel>\n        <midi-program>" +
      std::to_string((content.program & 0x7F) + 1) +
      "</midi-program>\n      </midi-instrument>\n    </score-part>\n  </part-list>\n  <part id=\"P1\">\n";
  const std::vector<Voice> voices = voicesOf(content.notes);
  for (int m = 0; m < MEASURES; ++m) {
    out += "    <measure number=\"" + std::to_string(m + 1) + "\">\n";
    if (m == 0) {
      out += "      <attributes>\n        <divisions>" + std::to_string(DIVISIONS) +
             "</divisions>\n        <key>\n          <fifths>0</fifths>\n        </key>\n"
             "        <time>\n          <beats>4</beats>\n          <beat-type>4</beat-type>\n        </time>\n"
             "        <clef>\n          <sign>" +
             std::string(clefSign(content.clef)) + "</sign>\n          <line>" +
             std::to_string(clefLine(content.clef)) + "</line>\n        </clef>\n      </attributes>\n";
      // A quarter note plays for 512 ms.
      out += "      <sound tempo=\"117.1875\"/>\n";
    }
    if (voices.empty()) writeRest(out, MEASURE_UNITS, 1, true);
    for (size_t v = 0; v < voices.size(); ++v) {
      if (v > 0) out += "      <backup>\n        <duration>" + std::to_string(MEASURE_UNITS) + "</duration>\n      </backup>\n";
      writeVoiceInBar(out, voices[v], int(v + 1), m * MEASURE_UNITS);
    }
    if (m + 1 == MEASURES) out += "      <barline location=\"right\">\n        <bar-style>light-heavy</bar-style>\n      </barline>\n";
    out += "    </measure>\n";
  }
  out += "  </part>\n</score-partwise>\n";
  return out;
}

std::string writeCompressedMusicXml(const StaffContent& content) {
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container>\n  <rootfiles>\n"
      "    <rootfile full-path=\"" + std::string(SCORE_NAME) +
      "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n  </rootfiles>\n</container>\n";
  std::vector<ZipEntry> entries = {
      {"mimetype", MXL_MEDIA_TYPE, false},
      {"META-INF/container.xml", container, true},
      {SCORE_NAME, writeMusicXml(content), true},
  };
  return writeZip(entries);
}

namespace {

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
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return fallback;
  return v;
}

// The MIDI note of a <pitch>, and how the staff writes it; false when it has none.
bool pitchOf(const XmlElement& pitch, int& sounding, uint8_t& written, uint8_t& accidentals) {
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
    spellSounding(sounding, written, accidentals);
  }
  return true;
}

bool hasTie(const XmlElement& note, const char* type) {
  for (const auto& c : note.children)
    if (c->name == "tie" && c->attribute("type") == type) return true;
  return false;
}

struct PartReading {
  std::vector<FileNote> notes;
  int32_t clef = TrebleClef;
  bool clefSeen = false;
  bool otherClef = false;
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
  if (!pitchOf(*pitch, sounding, n.pitch, n.accidentals)) return;
  n.start = start;
  n.length = duration;
  if (hasTie(note, "stop")) {
    // The continuation of the same note ended where this begins.
    for (auto it = part.notes.rbegin(); it != part.notes.rend(); ++it)
      if (it->pitch == n.pitch && it->accidentals == n.accidentals && std::fabs(it->start + it->length - start) < 1e-6) {
        it->length += duration;
        return;
      }
  }
  part.notes.push_back(n);
}

void readClef(const XmlElement& attributes, PartReading& part) {
  const XmlElement* clef = attributes.child("clef");
  if (!clef || part.clefSeen) return;
  part.clefSeen = true;
  if (trimmed(clef->childText("sign")) != "G") part.otherClef = true;
}

PartReading readPart(const XmlElement& element) {
  PartReading part;
  double divisions = 1;
  double measureStart = 0;
  for (const auto& measure : element.children) {
    if (measure->name != "measure") continue;
    double position = 0, lastStart = 0, furthest = 0;
    for (const auto& item : measure->children) {
      if (item->name == "attributes") {
        const double d = numberOf(item->childText("divisions"), divisions);
        if (d > 0) divisions = d;
        readClef(*item, part);
      } else if (item->name == "note") {
        double local = measureStart + position;
        double last = measureStart + lastStart;
        readNote(*item, local, last, divisions, part);
        position = local - measureStart;
        lastStart = last - measureStart;
      } else if (item->name == "backup") {
        position = std::max(0.0, position - numberOf(item->childText("duration"), 0) * 16.0 / divisions);
      } else if (item->name == "forward") {
        position += std::max(0.0, numberOf(item->childText("duration"), 0)) * 16.0 / divisions;
      }
      furthest = std::max(furthest, position);
    }
    measureStart += furthest;
  }
  return part;
}

// The elements the reader looks at; a score's others (beams, stems, words,
// layout...) are never kept.
bool readElement(const std::string& name) {
  static const char* const NAMES[] = {
      "part-list", "score-part", "midi-instrument", "midi-program", "part", "measure", "attributes",
      "divisions", "clef", "sign", "note", "chord", "grace", "cue", "rest", "pitch", "step", "alter",
      "octave", "duration", "tie", "backup", "forward",
  };
  for (const char* n : NAMES)
    if (name == n) return true;
  return false;
}

StaffFileReading refused(std::string problem) {
  StaffFileReading result;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

StaffFileReading readMusicXml(const std::string& bytes) {
  const XmlReading xml = parseXml(bytes, readElement);
  if (!xml.root) return refused("MusicXMLファイルが壊れています（" + xml.problem + "）。");
  if (xml.root->name == "score-timewise") return refused("timewise形式のMusicXMLファイルは開けません。");
  if (xml.root->name != "score-partwise") return refused("MusicXMLファイルではありません。");
  for (const auto& element : xml.root->children) {
    if (element->name != "part") continue;
    PartReading part = readPart(*element);
    if (part.notes.empty()) continue;
    StaffFileReading result = placeOnStaff(std::move(part.notes), TrebleClef, 0);
    if (const XmlElement* list = xml.root->child("part-list"))
      for (const auto& scorePart : list->children)
        if (scorePart->name == "score-part" && scorePart->attribute("id") == element->attribute("id"))
          if (const XmlElement* midi = scorePart->child("midi-instrument")) {
            const double program = numberOf(midi->childText("midi-program"), 1);
            if (program >= 1 && program <= 128) result.content.program = uint8_t(program - 1);
          }
    if (result.ok && part.otherClef) result.changes.push_back("ト音記号の五線に書きました。");
    return result;
  }
  // A score of rests only, or of no part at all, is an empty staff.
  return placeOnStaff({}, TrebleClef, 0);
}

StaffFileReading readCompressedMusicXml(const std::string& bytes) {
  std::string score, problem;
  if (!readMusicXmlFromZip(bytes, score, problem)) return refused(problem);
  return readMusicXml(score);
}
