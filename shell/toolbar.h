// The toolbar's 18 buttons, their tooltips and the two radio groups that the
// program keeps itself.
#pragma once

#include <array>
#include <cstdint>

enum ToolbarState : uint8_t { TBSTATE_ENABLED = 4, TBSTATE_CHECKED_ENABLED = 5, TBSTATE_DISABLED = 16 };

struct ToolbarButton {
  int32_t image;
  int32_t commandId;
  uint8_t state;
  int32_t tooltipString;  // string-table id, 0 for the blank buttons
};

class Toolbar {
 public:
  Toolbar();

  std::array<ToolbarButton, 18> TOOLBAR_BUTTONS{};

  bool create();
  bool checkModeButton(int32_t commandId);
  bool checkNoteLengthButton(int32_t commandId);
  bool enableButton(int32_t commandId, int32_t flag);
  void setNoteLengthButtonStates(uint8_t whole, uint8_t half, uint8_t quarter);
  // The string-table id of the tooltip of the button of `commandId`, 0 for none.
  int32_t tooltipText(int32_t commandId) const;
};
