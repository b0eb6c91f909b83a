/*
 * Turns an input line into a display field: keys may move the column and the scroll position, but
 * no key reaches InputLine's own handler.
 */
#include "controls/read_only_line.h"

#include "settings/record/settings_record.h"

ReadOnlyLine::ReadOnlyLine(int16_t x, int16_t y, int16_t columns, int16_t max_length,
                           uint16_t help_context)
    : InputLine(x, y, columns, max_length, help_context) {
  Typed = Typing::kNothing;
}

void ReadOnlyLine::DrawCursor(uint8_t) {}

// The text can be scrolled but not changed; the keys go on to the dialog.
void ReadOnlyLine::HandleEvent(Event& event) {
  if ((State & stActive) && event.Kind == evKey) {
    if (const std::optional<Place> place = PlaceAfterKey(event.KeyCode)) {
      const bool scrolled = place->Scroll != Scroll;
      // Erases the text by drawing it in the field's colour, which must happen while Scroll still
      // has the old position.
      if (scrolled) DrawText(static_cast<uint8_t>(Settings.FieldColor));
      CursorColumn = place->Column;
      Scroll = place->Scroll;
      if (scrolled) DrawText(static_cast<uint8_t>(Settings.FieldTextColor));
    }
  }
  View::HandleEvent(event);
}
