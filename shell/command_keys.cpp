/*
 * Maps a pressed key to a command id after asking the toolbar or the menu whether that command is
 * enabled; 0 covers unmapped and disabled keys alike, and the main window then passes the key on
 * as a playing key.
 */
#include "shell/command_keys.h"

#include "base/window_events.h"
#include "platform/platform.h"
#include "shell/menu_commands.h"

namespace {

constexpr uint8_t BUTTON_ENABLED = 4;  // the bit a checked button keeps too

bool buttonEnabled(int32_t commandId) { return (platform::toolbarState(commandId) & BUTTON_ENABLED) != 0; }

int32_t whenEnabled(int32_t commandId) { return buttonEnabled(commandId) ? commandId : 0; }

int32_t whenMenuEnabled(const Program& p, int32_t commandId) {
  return menuItemState(p, commandId).enabled ? commandId : 0;
}

}  // namespace

int32_t commandOfKey(const Program& p, Key key) {
  switch (key) {
    // Play wins while its button is enabled; otherwise Space stops, or gives 0 when both are
    // disabled.
    case Key::Space: return buttonEnabled(CMD_PLAY) ? CMD_PLAY : whenEnabled(CMD_STOP);
    case Key::Return: return whenEnabled(CMD_CHECK);
    case Key::Escape: return whenEnabled(CMD_STOP);
    case Key::Backspace: return whenEnabled(CMD_UNDO);
    case Key::F1: return whenEnabled(CMD_HELP);
    case Key::Digit1: return whenEnabled(CMD_WHOLE);
    case Key::Digit2: return whenEnabled(CMD_HALF);
    case Key::Digit3: return whenEnabled(CMD_QUARTER);
    case Key::Digit4: return whenEnabled(CMD_ERASER);
    // R and M go by the menu item's state, not a toolbar button's.
    case Key::R: return whenMenuEnabled(p, CMD_MENU_HEAR_AGAIN);
    case Key::M: return whenMenuEnabled(p, CMD_MENU_HEAR_OWN);
    default: return 0;
  }
}
