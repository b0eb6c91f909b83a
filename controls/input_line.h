#pragma once
// One-line text fields: an editor that scrolls horizontally, a read-only variant,
// and numeric lines that exchange a 16-bit or 8-bit number with the data record.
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

class ReadOnlyLine : public InputLine {
 public:
  ReadOnlyLine(int16_t x, int16_t y, int16_t columns, int16_t max_length, uint16_t help_context);
  void HandleEvent(Event& event) override;
  void DrawCursor(uint8_t color) override;
};

class NumericLine : public InputLine {
 public:
  void HandleEvent(Event& event) override;
  bool Valid(uint16_t command) override;
  void SetRange(int32_t minimum, int32_t maximum);

  bool Invalid = false;
  bool RangeOn = false;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  // The greatest number the data record holds (65535 or 255): anything above it
  // is refused like a number above the maximum, range or not.
  const int32_t Largest;

 protected:
  NumericLine(int16_t x, int16_t y, int16_t columns, int32_t largest, uint16_t help_context);
};

class WordLine : public NumericLine {
 public:
  WordLine(int16_t x, int16_t y, uint16_t help_context);
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
};

class ByteLine : public NumericLine {
 public:
  ByteLine(int16_t x, int16_t y, uint16_t help_context);
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
};
