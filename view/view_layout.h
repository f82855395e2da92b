// The fixed pixel geometry of the view, in client coordinates.
#pragma once

struct ViewLayout {
  int staffLeft = 0, staffRight = 0, timeOriginX = 0, pixelsPerUnit = 0;
  int staffTop = 0, staffBottom = 0, lineSpacing = 0;
  int statusLeft = 0, statusRight = 0, statusTextX = 0, glyphWidth = 0;
  int statusTop = 0, statusBottom = 0;
  int rollerLeft = 0, rollerWidth = 0, rollerTop = 0, rollerHeight = 0;
  int keyboardLeft = 0, whiteKeyWidth = 0, keyboardRight = 0, keyboardTop = 0;
  int blackKeyBottom = 0, keyboardBottom = 0;
  int sliderLeft = 0, sliderWidth = 0, knobLeft = 0, knobWidth = 0;
  int sliderTop = 0, sliderHeight = 0, knobHeight = 0, knobTopMin = 0, knobTopMax = 0;
  int bufferWidth = 0, bufferHeight = 0;

  // Assigns every metric in order, each derived one from those before it;
  // a second staff under the first makes the staff area taller by
  // `lowerStaffOffset`, and every part under it moves down as much.
  // A key signature moves the time origin right by `keyShift`.
  void assign(int lowerStaffOffset = 0, int keyShift = 0);
};

// The values the layout step assigns, for code that needs them as constants.
inline ViewLayout standardLayout(int lowerStaffOffset = 0) {
  ViewLayout layout;
  layout.assign(lowerStaffOffset);
  return layout;
}
