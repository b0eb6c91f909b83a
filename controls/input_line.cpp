/*
 * Edits a length-prefixed string in a heap buffer through a window of Columns characters. The
 * position is kept in two parts, CursorColumn on screen and Scroll for the characters hidden on
 * the left; their sum is the 1-based index into Text. PlaceAfterKey works out pure cursor
 * movements without changing anything, and HandleEvent applies them and does the clicks,
 * insertions and deletions itself. Changes made there are shown by painting the old text and
 * cursor in the field colour, then the new ones in the text colour, so the erasing must come
 * before the members change.
 */
#include "controls/input_line.h"

#include <cstring>
#include <string_view>

#include "app/utilities/utilities.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/focus_mark.h"
#include "windows/relief.h"

namespace {

constexpr int16_t kMostCharacters = 255;  // the length byte's range

int16_t Clamp(int16_t value, int16_t low, int16_t high) { return Max(low, Min(value, high)); }

void CharacterAt(int x, int y, uint8_t character) {
  const char text[1] = {static_cast<char>(character)};
  OutTextXY(x, y, std::string_view(text, 1));
}

}  // namespace

// Eight pixels per character and eight of margin on each side: 20 columns give 8 * 20 + 16 = 176.
// The limits are clamped because the length must fit in one byte: a max_length of 300 becomes 255
// with a 256-byte buffer, a negative one becomes 0 with room for the length byte alone.
InputLine::InputLine(int16_t x, int16_t y, int16_t columns, int16_t max_length,
                     uint16_t help_context)
    : View(x, y, static_cast<int16_t>(8 * Clamp(columns, 1, kMostCharacters) + 16), 23,
           help_context),
      Text(new uint8_t[Clamp(max_length, 0, kMostCharacters) + 1]),
      MaxLength(Clamp(max_length, 0, kMostCharacters)),
      Columns(Clamp(columns, 1, kMostCharacters)) {
  Text[0] = 0;
  Options |= opSelectable | opFocusable;
}

void InputLine::Done(bool release) {
  ClearTextEntry(this);
  // Passing false keeps the object alive, so that Text can still be freed here; the object itself
  // goes last.
  View::Done(false);
  delete[] Text;
  Text = nullptr;
  if (release) delete this;
}

void InputLine::Draw() {
  BeginDraw(this);
  HideMouse();
  DrawRelief(0, 0, Width, Height, Settings.FieldColor, false);
  DrawText(static_cast<uint8_t>(Settings.FieldTextColor));
  ShowMouse();
  // A redrawn active line keeps its marks.
  if (State & stActive) {
    DrawFocusMark(this, Settings.FieldTextColor);
    DrawCursor(static_cast<uint8_t>(Settings.FieldTextColor));
  }
}

void InputLine::DrawText(uint8_t color) {
  HideMouse();
  SetViewportToBounds(this);
  SetColor(color);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, CenterText);
  const int length = Text[0];
  if (length > Scroll) {
    // With length 30, Scroll 5 and 20 columns, 25 characters remain and 20 are shown, starting at
    // Text[6], since Text[0] holds the length.
    const int shown = length - Scroll < Columns ? length - Scroll : Columns;
    OutTextXY(8, 11,
              std::string_view(reinterpret_cast<const char*>(Text + 1 + Scroll),
                               static_cast<size_t>(shown)));
  }
  // Marks in the margins tell that text is hidden on the left or right. They take the caller's
  // colour too, so a call with the field colour erases them along with the text.
  if (Scroll > 0) CharacterAt(3, 11, 0x11);
  if (length - Scroll > Columns) CharacterAt(Width - 11, 11, 0x10);
  ShowMouse();
}

// The character of column c starts at x = 8 * c and the cursor four pixels before it, so column 1
// puts it at x = 4. Erasing it needs the same CursorColumn and InsertMode it was drawn with.
void InputLine::DrawCursor(uint8_t color) {
  HideMouse();
  SetViewportToBounds(this);
  SetColor(color);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, CenterText);
  if (InsertMode)
    CharacterAt(8 * CursorColumn - 4, 18, 0x7F);
  else
    CharacterAt(8 * CursorColumn - 4, 17, 0xDC);
  ShowMouse();
}

void InputLine::Activate() {
  View::Activate();
  // Where text is edited now: a phone's page brings up its keyboard when that
  // place is tapped.
  if (Typed != Typing::kNothing)
    SetTextEntry(this, TextEntry{OriginX, OriginY, Width, Height, Typed == Typing::kDigits});
  if (State & stExposed) {
    DrawFocusMark(this, Settings.FieldTextColor);
    DrawCursor(static_cast<uint8_t>(Settings.FieldTextColor));
  }
}

void InputLine::Deactivate() {
  View::Deactivate();
  ClearTextEntry(this);
  if (State & stExposed) {
    DrawCursor(static_cast<uint8_t>(Settings.FieldColor));
    DrawText(static_cast<uint8_t>(Settings.FieldTextColor));  // the cursor may touch it
    DrawFocusMark(this, 7);
  }
}

uint16_t InputLine::DataSize() { return static_cast<uint16_t>(MaxLength + 1); }

// Copies MaxLength + 1 bytes whatever the length byte says, so the record must be that large.
void InputLine::SetData(const void* record) {
  MoveBytes(record, Text, DataSize());
  // A length beyond the buffer would let the text run past it.
  if (Text[0] > MaxLength) Text[0] = static_cast<uint8_t>(MaxLength);
  const int16_t length = Text[0];
  // The cursor goes behind the last character. With 20 columns and length 30, column 31 does not
  // fit, so it becomes column 21 with Scroll 10.
  CursorColumn = static_cast<int16_t>(length + 1);
  Scroll = 0;
  if (CursorColumn > Columns) {
    CursorColumn = static_cast<int16_t>(Columns + 1);
    Scroll = static_cast<int16_t>(length - Columns);
  }
  if (State & stExposed) Draw();
}

void InputLine::GetData(void* record) {
  // Clearing first leaves zeros, not old bytes, behind the text in the record.
  std::memset(record, 0, DataSize());
  MoveBytes(Text, record, static_cast<uint16_t>(Text[0] + 1));
}

// The column runs from 1 to Columns + 1; the extra one lets the cursor stand behind the last
// visible character. The index runs from 1 to length + 1.
std::optional<InputLine::Place> InputLine::PlaceAfterKey(uint16_t key) const {
  const int16_t length = Text[0];
  const int16_t index = static_cast<int16_t>(CursorColumn + Scroll);
  Place place{CursorColumn, Scroll};
  switch (key) {
    case kbHome:
      if (index > 1) place = {1, 0};
      break;
    case kbLeft:
      if (index > 1) {
        // In column 1 an index above 1 means that Scroll is above 0, so it cannot become negative
        // here.
        if (place.Column == 1)
          --place.Scroll;
        else
          --place.Column;
      }
      break;
    case kbRight:
      if (index <= length) {
        if (place.Column == Columns + 1)
          ++place.Scroll;
        else
          ++place.Column;
      }
      break;
    case kbEnd:
      if (index != length + 1) {
        // Scrolls only if the end is out of view. With length 30 and 20 columns, Scroll 15 gives
        // column 16 and stays, while Scroll 5 would give column 26 and so becomes column 21 with
        // Scroll 10.
        place.Column = static_cast<int16_t>(length + 1 - Scroll);
        if (place.Column > Columns)
          place = {static_cast<int16_t>(Columns + 1), static_cast<int16_t>(length - Columns)};
      }
      break;
    case kbCtrlLeft:
      if (Scroll > 0) {
        --place.Scroll;
        if (place.Column <= Columns) ++place.Column;  // the cursor stays on its character
      }
      break;
    case kbCtrlRight:
      if (length - Scroll > Columns) {
        ++place.Scroll;
        if (place.Column > 1) --place.Column;
      }
      break;
    default:
      return std::nullopt;
  }
  return place;
}

void InputLine::HandleEvent(Event& event) {
  if (!(State & stActive)) {
    View::HandleEvent(event);
    return;
  }
  const int16_t length = Text[0];
  const int16_t index = static_cast<int16_t>(CursorColumn + Scroll);
  const auto text_color = static_cast<uint8_t>(Settings.FieldTextColor);
  const auto field_color = static_cast<uint8_t>(Settings.FieldColor);
  // Every change is shown the same way: erase, change, draw again.
  const auto erase = [&] {
    DrawCursor(field_color);
    DrawText(field_color);
  };
  const auto redraw = [&] {
    DrawText(text_color);
    DrawCursor(text_color);
  };
  // Removes the character at a 1-based position of the text.
  const auto remove_at = [&](int16_t at) {
    // Closes the gap: removing position 2 of "abcd" moves the 2 bytes "cd" down by one. Both steps
    // use the length read on entry, so this may run only once per event.
    std::memmove(Text + at, Text + at + 1, static_cast<size_t>(length - at));
    Text[0] = static_cast<uint8_t>(length - 1);
  };

  if (event.Kind == evMouse && (event.Condition & mcLeftPressed) && ContainsPoint(event.X, event.Y)) {
    erase();
    const int16_t c = static_cast<int16_t>((event.X - 4 - OriginX) / 8);
    CursorColumn = c;
    // Behind the text or the last column: if text is hidden on the right, the line scrolls by one
    // and the cursor takes the extra column; otherwise it goes behind the last character, so with
    // length 5 and no scrolling a click at column 12 gives column 6.
    if (c > length + 1 - Scroll || c > Columns) {
      if (length - Scroll > Columns) {
        ++Scroll;
        CursorColumn = static_cast<int16_t>(Columns + 1);
      } else {
        CursorColumn = static_cast<int16_t>(length + 1 - Scroll);
      }
    } else if (c < 1) {
      CursorColumn = 1;
      if (Scroll > 0) --Scroll;
    }
    redraw();
    ClearEvent(event);
  } else if (event.Kind == evKey) {
    const uint16_t key = event.KeyCode;
    const auto character = static_cast<uint8_t>(key & 0xFF);
    const auto move_to = [&](Place place) {
      CursorColumn = place.Column;
      Scroll = place.Scroll;
    };
    if (const std::optional<Place> place = PlaceAfterKey(key)) {
      if (*place != Place{CursorColumn, Scroll}) {
        erase();
        move_to(*place);
        redraw();
      }
    } else {
      switch (key) {
        case kbBackspace:
          if (index > 1) {
            erase();
            // PlaceAfterKey has an answer for kbLeft in every case, so the dereference is valid.
            // The index was read before the move, hence index - 1 below is still the character
            // left of the old cursor.
            move_to(*PlaceAfterKey(kbLeft));
            remove_at(static_cast<int16_t>(index - 1));
            redraw();
          }
          break;
        case kbCtrlBackspace:
          erase();
          Text[0] = 0;
          move_to({1, 0});
          redraw();
          break;
        case kbIns:
          erase();
          InsertMode = !InsertMode;
          redraw();
          break;
        case kbDel:
          if (index <= length) {
            erase();
            remove_at(index);
            redraw();
          }
          break;
        default:
          // Control characters, Enter, Tab, Esc and keys without a character are
          // left to the dialog.
          if (character < 0x20) return;
          // Inserting needs a free byte, but overwriting is refused only behind the buffer: with
          // MaxLength and length both 8, index 8 can be overwritten and index 9 cannot. A refused
          // character is still cleared as handled.
          const bool full = InsertMode ? length >= MaxLength : index > MaxLength;
          if (!full) {
            erase();
            if (index > length) {
              Text[length + 1] = character;
              Text[0] = static_cast<uint8_t>(length + 1);
            } else if (InsertMode) {
              // Moves the tail from the cursor on up by one: length 4 and index 2 move 3 bytes.
              // The check for a full line guarantees that the last one still fits.
              std::memmove(Text + index + 1, Text + index, static_cast<size_t>(length - index + 1));
              Text[index] = character;
              Text[0] = static_cast<uint8_t>(length + 1);
            } else {
              Text[index] = character;
            }
            if (CursorColumn > Columns)
              ++Scroll;
            else
              ++CursorColumn;
            redraw();
          }
      }
    }
    ClearEvent(event);
  }
  View::HandleEvent(event);
}
