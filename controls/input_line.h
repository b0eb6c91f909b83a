#pragma once
// A one-line text field: an editor that scrolls horizontally over its text.
#include <optional>

#include "views/view.h"

class InputLine : public View {
 public:
  InputLine(int16_t x, int16_t y, int16_t columns, int16_t max_length, uint16_t help_context);
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
  void Activate() override;
  void Deactivate() override;
  // Appended, in this order.
  virtual void DrawCursor(uint8_t color);
  virtual void DrawText(uint8_t color);

  uint8_t* Text;  // owned heap buffer of MaxLength + 1 bytes, length byte first
  int16_t MaxLength;
  int16_t Columns;
  int16_t CursorColumn = 1;
  int16_t Scroll = 0;
  bool InsertMode = true;

 protected:
  // What the line lets the user type, for a display that brings up a keyboard.
  enum class Typing { kText, kDigits, kNothing };
  Typing Typed = Typing::kText;

  // The cursor column with the characters hidden on the left.
  struct Place {
    int16_t Column;
    int16_t Scroll;
    bool operator==(const Place&) const = default;
  };
  // Where Home, Left, Right, End, Ctrl+Left or Ctrl+Right puts the cursor (where it
  // is when the key has nothing to do there); nothing for any other key.
  std::optional<Place> PlaceAfterKey(uint16_t key) const;
};
