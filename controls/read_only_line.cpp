#include "controls/input_line.h"
#include "settings/settings_record.h"

ReadOnlyLine::ReadOnlyLine(int16_t x, int16_t y, int16_t columns, int16_t max_length,
                           uint16_t help_context)
    : InputLine(x, y, columns, max_length, help_context) {}

void ReadOnlyLine::DrawCursor(uint8_t) {}

// The text can be scrolled but not changed; the keys go on to the dialog.
void ReadOnlyLine::HandleEvent(Event& event) {
  if ((State & stActive) && event.Kind == evKey) {
    const int16_t length = Text[0];
    const int16_t index = static_cast<int16_t>(CursorColumn + Scroll);
    const int16_t scroll = Scroll;
    switch (event.KeyCode) {
      case kbHome:
        if (index > 1) {
          CursorColumn = 1;
          Scroll = 0;
        }
        break;
      case kbLeft:
        if (index > 1) {
          if (CursorColumn == 1)
            --Scroll;
          else
            --CursorColumn;
        }
        break;
      case kbRight:
        if (index <= length) {
          if (CursorColumn == Columns + 1)
            ++Scroll;
          else
            ++CursorColumn;
        }
        break;
      case kbEnd:
        if (index != length + 1) {
          CursorColumn = static_cast<int16_t>(length + 1 - Scroll);
          if (CursorColumn > Columns) {
            CursorColumn = static_cast<int16_t>(Columns + 1);
            Scroll = static_cast<int16_t>(length - Columns);
          }
        }
        break;
      case kbCtrlLeft:
        if (Scroll > 0) {
          --Scroll;
          if (CursorColumn <= Columns) ++CursorColumn;
        }
        break;
      case kbCtrlRight:
        if (length - Scroll > Columns) {
          ++Scroll;
          if (CursorColumn > 1) --CursorColumn;
        }
        break;
      default:
        break;
    }
    if (Scroll != scroll) {
      const int16_t now = Scroll;
      Scroll = scroll;
      DrawText(static_cast<uint8_t>(Settings.FieldColor));
      Scroll = now;
      DrawText(static_cast<uint8_t>(Settings.FieldTextColor));
    }
  }
  View::HandleEvent(event);
}
