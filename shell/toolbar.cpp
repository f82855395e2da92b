/*
 * Builds the toolbar from one fixed table and changes its buttons afterwards through the platform
 * layer. The current states live in the platform's toolbar, not here: the table gives only the
 * starting ones, and the radio groups read the live state to find the checked button. Tooltips are
 * looked up in the same table by command.
 */
#include "shell/toolbar.h"

#include "base/window_events.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t CHECKED_BIT = 1;

constexpr std::array<int32_t, 4> MODE_GROUP = {CMD_MODE_KEYBOARD, CMD_MODE_RECORD, CMD_MODE_HEARING, CMD_MODE_GAME};
// The eraser shares the group, so choosing it unchecks the note length.
constexpr std::array<int32_t, 4> NOTE_LENGTH_GROUP = {CMD_WHOLE, CMD_HALF, CMD_QUARTER, CMD_ERASER};

// Moves the check mark of a radio group to `commandId`; refused when no
// member of the group is checked.
bool checkInGroup(const std::array<int32_t, 4>& group, int32_t commandId) {
  // With whole checked and half asked for, whole becomes plain enabled, then half checked.
  // Clearing comes first so that asking for the button already checked leaves it checked.
  for (int32_t member : group) {
    if (platform::toolbarState(member) & CHECKED_BIT) {
      platform::setToolbarState(member, TBSTATE_ENABLED);
      platform::setToolbarState(commandId, TBSTATE_CHECKED_ENABLED);
      return true;
    }
  }
  return false;
}

}  // namespace

// Each radio group starts with one checked button, whole and keyboard, because checkInGroup can
// only move an existing mark.
Toolbar::Toolbar()
    : TOOLBAR_BUTTONS{{
          {0, CMD_NEW, TBSTATE_ENABLED, 1},
          {1, CMD_ERASER, TBSTATE_ENABLED, 3},
          {2, CMD_UNDO, TBSTATE_ENABLED, 4},
          {3, CMD_WHOLE, TBSTATE_CHECKED_ENABLED, 2},
          {4, CMD_HALF, TBSTATE_ENABLED, 12},
          {5, CMD_QUARTER, TBSTATE_ENABLED, 13},
          {6, 0, TBSTATE_DISABLED, 0},
          {7, CMD_PLAY, TBSTATE_ENABLED, 5},
          {8, CMD_STOP, TBSTATE_DISABLED, 6},
          {9, CMD_CHECK, TBSTATE_DISABLED, 7},
          {10, 0, TBSTATE_DISABLED, 0},
          {11, CMD_MODE_KEYBOARD, TBSTATE_CHECKED_ENABLED, 8},
          {12, CMD_MODE_RECORD, TBSTATE_ENABLED, 14},
          {13, CMD_MODE_HEARING, TBSTATE_ENABLED, 9},
          {14, CMD_MODE_GAME, TBSTATE_ENABLED, 10},
          {15, 0, TBSTATE_DISABLED, 0},
          {16, CMD_HELP, TBSTATE_ENABLED, 15},
          {17, CMD_EXIT, TBSTATE_ENABLED, 11},
      }} {}

bool Toolbar::create() {
  // The size must match the table's 18 rows.
  std::array<platform::ToolbarButtonSpec, 18> specs{};
  for (size_t i = 0; i < TOOLBAR_BUTTONS.size(); ++i)
    specs[i] = {TOOLBAR_BUTTONS[i].image, TOOLBAR_BUTTONS[i].commandId, TOOLBAR_BUTTONS[i].state};
  platform::createToolbar(specs.data(), int(specs.size()));
  return true;
}

bool Toolbar::checkModeButton(int32_t commandId) { return checkInGroup(MODE_GROUP, commandId); }

bool Toolbar::checkNoteLengthButton(int32_t commandId) { return checkInGroup(NOTE_LENGTH_GROUP, commandId); }

bool Toolbar::enableButton(int32_t commandId, int32_t flag) {
  // The whole state is replaced, so enabling a checked button also removes its check mark.
  platform::setToolbarState(commandId, flag == 1 ? TBSTATE_ENABLED : TBSTATE_DISABLED);
  return true;
}

// The eraser's state is left alone; the caller keeps the group to one check mark.
void Toolbar::setNoteLengthButtonStates(uint8_t whole, uint8_t half, uint8_t quarter) {
  platform::setToolbarState(CMD_WHOLE, whole);
  platform::setToolbarState(CMD_HALF, half);
  platform::setToolbarState(CMD_QUARTER, quarter);
}

int32_t Toolbar::tooltipText(int32_t commandId) const {
  // Three rows share command 0, so it names no single button.
  if (commandId == 0) return 0;
  for (const ToolbarButton& button : TOOLBAR_BUTTONS)
    if (button.commandId == commandId) return button.tooltipString;
  return 0;
}
