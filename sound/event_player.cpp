// The timed player: a list of MidiEvents sent on TIMER_MAIN, one tick for
// each non-zero delay, and the two jingles played the same way.
#include "base/modes.h"
#include "platform/platform.h"
#include "sequence/note_sequence.h"
#include "sound/jingles.h"
#include "sound/midi_out.h"

namespace {

constexpr uint32_t NOTE_ON_BIT = 0x10;  // set in 9n, clear in 8n
constexpr uint8_t CONTROL_CHANGE = 0xB0;
constexpr uint8_t CONTROLLER_ALL_NOTES_OFF = 123;

bool playedNotesAreShown(Mode mode) { return mode == Mode::Keyboard || mode == Mode::Record; }

}  // namespace

bool MidiOut::startSequence(const MidiEvent* list) {
  if (activity_ != Idle || list == nullptr) return false;
  const int32_t n = notes.eventCount();
  if (n <= 0) return false;
  releasePedal();
  events = list;
  count = n;
  position = 0;
  activity_ = Sequence;
  platform::armTimer(events[0].delay);
  return true;
}

int32_t MidiOut::tick() {
  if (activity_ != Sequence) return 0;
  // Events with a delay of 0 go out in the same tick as the one before them,
  // so that chords and a release followed by the next note sound together.
  do {
    const uint32_t message = events[position].message;
    send(message);
    if (playedNotesAreShown(mode())) lights.show(uint8_t(message >> 8), (message & NOTE_ON_BIT) != 0);
    ++position;
    if (position >= count) {
      platform::disarmTimer();
      activity_ = Idle;
      return 0;
    }
  } while (events[position].delay == 0);
  platform::armTimer(events[position].delay);
  return position;
}

bool MidiOut::stop() {
  if (activity_ != Sequence) return false;
  // The program is left as it is: a jingle cut short keeps its instrument.
  send(packMessage(CONTROL_CHANGE, CONTROLLER_ALL_NOTES_OFF, 0));
  lights.releaseAll();
  // All notes off has silenced the keys held from before the list began too.
  heldBy.fill(0);
  activity_ = Idle;
  platform::disarmTimer();
  return true;
}

void MidiOut::playGoodJingle() { startJingle(GOOD_JINGLE); }

void MidiOut::playBadJingle() { startJingle(BAD_JINGLE); }

void MidiOut::startJingle(const std::array<MidiEvent, 6>& jingle) {
  releasePedal();
  jingleEvents = jingle;
  events = jingleEvents.data();
  count = int32_t(jingleEvents.size());
  position = 0;
  activity_ = Sequence;
  platform::armTimer(events[0].delay);
}
