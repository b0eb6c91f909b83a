#pragma once
// The push button, and the window close box.
#include <string_view>

#include "app/utilities/heap_string.h"
#include "views/view.h"

class Button : public View {
 public:
  // caption: code page 437 with the hot letter after "~".
  Button(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
         uint16_t shortcut_key, std::string_view caption, uint16_t help_context);
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  bool IsHotKey(uint16_t key_code) override;
  void Activate() override;
  void Deactivate() override;
  // Appended after GetHelpContext.
  virtual void DrawFace(bool raised);

  HeapString Caption = nullptr;  // owned
  uint16_t ShortcutKey = 0;
  uint8_t HotCharPos = 0;
  uint16_t Command = 0;
  uint16_t TextColor, DisabledColor, HotKeyColor, FaceColor;
};

class CloseBox : public Button {
 public:
  CloseBox(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
           uint16_t shortcut_key, std::string_view caption, uint16_t help_context);
  bool IsHotKey(uint16_t key_code) override;
};
