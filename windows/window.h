#pragma once
// A framed group with a close box that copies the screen it covers before its
// first drawing (and again after a repaint of the whole screen) and puts it back
// when hidden; without a copy, hiding it asks for a repaint (ScreenRepaintDue).
#include "windows/framed_group.h"
#include "windows/screen_save.h"

class Window : public FramedGroup {
 public:
  Window(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title,
         uint8_t title_color, uint16_t help_context);
  void Hide() override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  // Appended after Insert.
  virtual void Close();

  ScreenSave* SaveUnder = nullptr;  // owned
};
