#include "sequence/midi_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/key_signature.h"
#include "base/translation.h"
#include "sequence/instrument_names.h"

namespace {

constexpr int TICKS_PER_UNIT = MIDI_FILE_TICKS_PER_QUARTER / 16;
constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t NOTE_OFF = 0x80;
constexpr uint8_t PROGRAM_CHANGE = 0xC0;
constexpr uint8_t VELOCITY = 127;
constexpr int DRUM_CHANNEL = 9;
// More notes than this in one track are more than the staff could ever show.
constexpr size_t NOTE_LIMIT = 100000;

void put16(std::string& out, uint32_t v) {
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}

void put32(std::string& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

void putVariable(std::string& out, uint32_t v) {
  char bytes[4];
  int n = 0;
  bytes[n++] = char(v & 0x7F);
  while ((v >>= 7) != 0 && n < 4) bytes[n++] = char(0x80 | (v & 0x7F));
  while (n > 0) out += bytes[--n];
}

struct TimedMessage {
  uint32_t time;  // ticks
  bool off;
  uint8_t status, data1, data2;
};

// A bounded reader over the file's bytes: every read past the end fails
// and leaves the reader failed, so that a damaged file is told apart from
// one that merely ends.
class Bytes {
 public:
  Bytes(const std::string& data, size_t begin, size_t end) : data(data), at(begin), end(end) {}
  bool failed = false;
  bool atEnd() const { return at >= end; }
  size_t position() const { return at; }
  uint8_t byte() {
    if (at >= end) {
      failed = true;
      return 0;
    }
    return uint8_t(data[at++]);
  }
  uint32_t number(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | byte();
    return v;
  }
  uint32_t variable() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    failed = true;  // a length of more than four bytes
    return 0;
  }
  void skip(uint32_t n) {
    if (n > end - at) {
      failed = true;
      at = end;
      return;
    }
    at += n;
  }

 private:
  const std::string& data;
  size_t at;
  size_t end;
};

struct HeldNote {
  uint64_t start = 0;
  bool held = false;
  size_t index = 0;  // of its note, made when it was struck
};

struct ChannelNotes {
  std::vector<FileNote> notes;
  std::array<HeldNote, 128> held{};
  int program = -1;  // the program change before the first note, if any
  bool limitReached = false;
};

// A time signature event: the tick it stands at, beats and the beat's note
// value as a power of two.
struct TimeSignature {
  uint64_t tick = 0;
  int beats = 4, beatPower = 2;
  uint64_t barTicks(uint32_t division) const { return uint64_t(beats) * 4 * division >> beatPower; }
};
// The first two time signatures tell a pickup; later ones are not kept.
constexpr size_t TIME_SIGNATURES_KEPT = 2;

struct TrackReading {
  std::array<ChannelNotes, 16> channels;
  int firstChannel = -1;  // the first channel other than the drums' to sound
  std::vector<TimeSignature> timeSignatures;
  int32_t key = NO_KEY;  // the first key signature's fifths
};

constexpr uint8_t KEY_SIGNATURE_META = 0x59;
constexpr uint8_t TRACK_END_META = 0x2F;

double unitsOf(uint64_t ticks, uint32_t division) { return double(ticks) * 16.0 / double(division); }

// Notes are kept in the order they were struck, which is a chord's order
// on the staff.
void startNote(ChannelNotes& c, uint8_t key, uint64_t now, uint32_t division) {
  if (c.notes.size() >= NOTE_LIMIT) {
    c.limitReached = true;
    return;
  }
  FileNote n;
  n.start = unitsOf(now, division);
  spellSounding(key, n.pitch, n.accidentals);
  c.held[key] = {now, true, c.notes.size()};
  c.notes.push_back(n);
}

void endNote(ChannelNotes& c, uint8_t key, uint64_t now, uint32_t division) {
  HeldNote& h = c.held[key];
  if (!h.held) return;
  h.held = false;
  c.notes[h.index].length = unitsOf(now - h.start, division);
}

void channelMessage(TrackReading& track, uint8_t status, uint8_t d1, uint8_t d2, uint64_t now,
                    uint32_t division) {
  const int channel = status & 0x0F;
  ChannelNotes& c = track.channels[size_t(channel)];
  const uint8_t kind = status & 0xF0;
  const uint8_t key = d1 & 0x7F;
  if (kind == NOTE_ON && d2 != 0) {
    // A key struck again while it sounds ends the sound before.
    endNote(c, key, now, division);
    startNote(c, key, now, division);
    if (channel != DRUM_CHANNEL && track.firstChannel < 0) track.firstChannel = channel;
  } else if (kind == NOTE_OFF || kind == NOTE_ON) {
    endNote(c, key, now, division);
  } else if (kind == PROGRAM_CHANGE && c.program < 0 && c.notes.empty()) {
    c.program = d1 & 0x7F;
  }
}

// Reads one track chunk's events; false when they are damaged.
bool readTrack(const std::string& bytes, size_t begin, size_t end, uint32_t division, TrackReading& track) {
  Bytes in(bytes, begin, end);
  uint64_t now = 0;
  uint8_t running = 0;
  while (!in.atEnd()) {
    now += in.variable();
    uint8_t status = in.byte();
    if (in.failed) return false;
    if (status == 0xFF) {
      const uint8_t type = in.byte();
      const uint32_t length = in.variable();
      if (type == 0x58 && length >= 2 && track.timeSignatures.size() < TIME_SIGNATURES_KEPT) {
        const size_t at = in.position();
        const uint8_t beats = in.byte(), power = in.byte();
        if (!in.failed && beats > 0 && power <= 6) track.timeSignatures.push_back({now, beats, power});
        in.skip(length - uint32_t(in.position() - at));
      } else if (type == KEY_SIGNATURE_META && length == 2 && track.key == NO_KEY) {
        const int32_t fifths = int8_t(in.byte());
        in.byte();  // major or minor: the same signature
        if (isKeyFifths(fifths)) track.key = fifths;
      } else {
        in.skip(length);
      }
      if (in.failed) return false;
      if (type == TRACK_END_META) break;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      in.skip(in.variable());
      if (in.failed) return false;
      running = 0;
      continue;
    }
    if (status >= 0xF0) return false;  // no system message belongs in a file
    uint8_t first;
    if (status & 0x80) {
      running = status;
      first = in.byte();
    } else {
      if (running == 0) return false;
      first = status;
      status = running;
    }
    const uint8_t kind = status & 0xF0;
    const uint8_t second = (kind == 0xC0 || kind == 0xD0) ? 0 : in.byte();
    if (in.failed || (first & 0x80) || (second & 0x80)) return false;
    channelMessage(track, status, first, second, now, division);
  }
  // Notes still sounding at the track's end end there.
  for (ChannelNotes& c : track.channels)
    if (!c.notes.empty())
      for (int key = 0; key < 128; ++key) endNote(c, uint8_t(key), now, division);
  return true;
}

// General MIDI's pianos are its first eight programs; a channel that never
// chooses one plays the first.
bool isPiano(const ChannelNotes& c) { return c.program < 8; }

// A channel of the track other than its first and the drums', with notes
// and a piano's sound; -1 for none.
int otherPianoChannel(const TrackReading& track) {
  for (int ch = 0; ch < 16; ++ch)
    if (ch != track.firstChannel && ch != DRUM_CHANNEL && !track.channels[size_t(ch)].notes.empty() &&
        isPiano(track.channels[size_t(ch)]))
      return ch;
  return -1;
}

double meanPitch(const std::vector<FileNote>& notes) {
  double sum = 0;
  for (const FileNote& n : notes) sum += n.pitch;
  return notes.empty() ? 0 : sum / double(notes.size());
}

// The higher-sounding hand on the upper staff, the other on the lower, each
// note keeping its hand's staff; the two become one list in `first`.
void putHandsOnStaves(std::vector<FileNote>& first, std::vector<FileNote>& second) {
  const bool firstIsUpper = meanPitch(first) >= meanPitch(second);
  for (FileNote& n : first) {
    n.staff = firstIsUpper ? UpperStaff : LowerStaff;
    n.staffGiven = true;
  }
  for (FileNote& n : second) {
    n.staff = firstIsUpper ? LowerStaff : UpperStaff;
    n.staffGiven = true;
  }
  first.insert(first.end(), second.begin(), second.end());
}

// A first bar shorter than the time signature that follows it at its end is
// a pickup; the piece's bars are those of the signature after it.
PieceMetre metreOf(const std::vector<TimeSignature>& signatures, uint32_t division) {
  PieceMetre metre;
  if (signatures.empty() || signatures[0].tick != 0) return metre;
  const TimeSignature* bars = &signatures[0];
  if (signatures.size() > 1) {
    const TimeSignature& next = signatures[1];
    const uint64_t firstBar = signatures[0].barTicks(division);
    if (next.tick == firstBar && next.barTicks(division) > firstBar) {
      metre.pickupUnits = unitsOf(firstBar, division);
      bars = &next;
    }
  }
  metre.beats = bars->beats;
  metre.beatType = 1 << bars->beatPower;
  return metre;
}

void spellByKey(std::vector<FileNote>& notes, int32_t key) {
  if (!isKeyFifths(key)) return;
  for (FileNote& n : notes) {
    const Spelling spelled = spellInKey(soundingPitch({0, 0, n.pitch, n.accidentals}), key);
    n.pitch = spelled.pitch;
    n.accidentals = spelled.accidentals;
  }
}

StaffFileReading refused(const char* problem) {
  StaffFileReading result;
  result.problem = problem;
  return result;
}

}  // namespace

std::string writeMidiFile(const StaffContent& content) {
  std::vector<TimedMessage> messages;
  for (const NoteEvent& n : content.notes) {
    const uint8_t p = soundingPitch(n);
    messages.push_back({uint32_t(n.time) * TICKS_PER_UNIT, false, NOTE_ON, p, VELOCITY});
    messages.push_back({uint32_t(n.time + n.length) * TICKS_PER_UNIT, true, NOTE_OFF, p, 0});
  }
  // At one instant the releases go first, as the program plays them, so that
  // a note ending where the next begins is let go before the next sounds.
  std::stable_sort(messages.begin(), messages.end(), [](const TimedMessage& a, const TimedMessage& b) {
    return a.time != b.time ? a.time < b.time : a.off && !b.off;
  });

  std::string track;
  putVariable(track, 0);
  track += "\xFF\x51\x03";
  track += char((MIDI_FILE_TEMPO_US_PER_QUARTER >> 16) & 0xFF);
  track += char((MIDI_FILE_TEMPO_US_PER_QUARTER >> 8) & 0xFF);
  track += char(MIDI_FILE_TEMPO_US_PER_QUARTER & 0xFF);
  putVariable(track, 0);
  track += std::string("\xFF\x58\x04\x04\x02\x18\x08", 7);  // 4/4
  // The track is named after its sound, as a score names the part.
  const std::string name = partNameOfProgram(content.program);
  putVariable(track, 0);
  track += "\xFF\x03";
  putVariable(track, uint32_t(name.size()));
  track += name;
  // A chosen key's signature, major; under none the file is as it always was.
  if (isKeyFifths(content.key)) {
    putVariable(track, 0);
    track += std::string("\xFF\x59\x02", 3);
    track += char(int8_t(content.key));
    track += char(0);
  }
  putVariable(track, 0);
  track += char(PROGRAM_CHANGE);
  track += char(content.program & 0x7F);
  uint32_t previous = 0;
  for (const TimedMessage& m : messages) {
    putVariable(track, m.time - previous);
    previous = m.time;
    track += char(m.status);
    track += char(m.data1);
    track += char(m.data2);
  }
  putVariable(track, 0);
  track += std::string("\xFF\x2F\x00", 3);

  std::string out = "MThd";
  put32(out, 6);
  put16(out, 0);  // format 0: one track
  put16(out, 1);
  put16(out, MIDI_FILE_TICKS_PER_QUARTER);
  out += "MTrk";
  put32(out, uint32_t(track.size()));
  return out + track;
}

bool looksLikeMidiFile(const std::string& bytes) { return bytes.compare(0, 4, "MThd") == 0; }

StaffFileReading readMidiFile(const std::string& bytes) { return readMidiFile(bytes, nullptr); }

StaffFileReading readMidiFile(const std::string& bytes, StavesOfClef staves) {
  Bytes header(bytes, 0, bytes.size());
  header.skip(4);
  const uint32_t headerLength = header.number(4);
  const uint32_t format = header.number(2);
  const uint32_t tracks = header.number(2);
  const uint32_t division = header.number(2);
  if (header.failed || headerLength < 6 || format > 2) return refused(translated("MIDIファイルが壊れています。"));
  if (division & 0x8000) return refused(translated("時間がSMPTEのフレームで刻まれたMIDIファイルは開けません。"));
  if (division == 0) return refused(translated("MIDIファイルが壊れています。"));
  header.skip(headerLength - 6);

  if (header.failed) return refused(translated("MIDIファイルが壊れています。"));
  bool drums = false;
  // A format 1 file keeps its key signature on the first track, before the notes'.
  int32_t key = NO_KEY;
  size_t at = header.position();
  std::vector<TimeSignature> timeSignatures;
  std::unique_ptr<TrackReading> melody;
  std::vector<FileNote> secondHand;
  // Chunks of other kinds are skipped and do not count as tracks.
  for (uint32_t t = 0; t < tracks && at < bytes.size();) {
    Bytes chunk(bytes, at, bytes.size());
    const uint32_t id = chunk.number(4);
    const uint32_t length = chunk.number(4);
    if (chunk.failed || length > bytes.size() - chunk.position()) {
      if (melody) break;
      return refused(translated("MIDIファイルが壊れています（途中で切れています）。"));
    }
    const size_t begin = chunk.position();
    at = begin + length;
    if (id != 0x4D54726B) continue;  // not "MTrk"
    ++t;
    auto track = std::make_unique<TrackReading>();
    if (!readTrack(bytes, begin, at, division, *track)) {
      // The melody read stands; a damaged track after it is not read.
      if (melody) break;
      return refused(translated("MIDIファイルが壊れています。"));
    }
    for (const TimeSignature& ts : track->timeSignatures)
      if (timeSignatures.size() < TIME_SIGNATURES_KEPT) timeSignatures.push_back(ts);
    if (!track->channels[DRUM_CHANNEL].notes.empty()) drums = true;
    if (key == NO_KEY) key = track->key;
    if (track->firstChannel < 0) continue;
    if (melody) {
      // The track after a piano's first is its other hand when a piano plays it too.
      ChannelNotes& c = track->channels[size_t(track->firstChannel)];
      if (isPiano(c)) secondHand = std::move(c.notes);
      break;
    }
    melody = std::move(track);
    ChannelNotes& first = melody->channels[size_t(melody->firstChannel)];
    if (!isPiano(first)) break;
    // Or another piano channel of the same track.
    const int other = otherPianoChannel(*melody);
    if (other >= 0) {
      secondHand = std::move(melody->channels[size_t(other)].notes);
      break;
    }
  }
  if (!melody) {
    if (drums) return refused(translated("MIDIファイルには打楽器の音しかありません。"));
    return placeOnStaff({}, TrebleClef, 0);
  }
  ChannelNotes& c = melody->channels[size_t(melody->firstChannel)];
  std::vector<FileNote> notes = std::move(c.notes);
  // A MIDI file holds sounds only: its key signature spells them, as the
  // keys are spelled under a chosen key.
  spellByKey(notes, key);
  spellByKey(secondHand, key);
  int32_t clef;
  if (!secondHand.empty()) {
    putHandsOnStaves(notes, secondHand);
    // Both hands fill the grand staff.
    clef = staves ? int32_t(GrandStaff) : int32_t(TrebleClef);
  } else {
    // A MIDI file names no clef: its notes choose the one that holds them.
    clef = staves ? clefHolding(notes, staves) : int32_t(TrebleClef);
  }
  const PieceMetre metre = metreOf(timeSignatures, division);
  placePickup(notes, metre);
  StaffFileReading result = placeOnStaff(std::move(notes), clef, uint8_t(std::max(0, c.program)), staves);
  tellMetre(result, metre);
  if (c.limitReached && result.ok) result.changes.push_back(translated("音が多すぎるので、初めの部分だけを読みました。"));
  result.content.key = key;
  return result;
}
