#include "windows/window.h"

#include "windows/button.h"

Window::Window(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title,
               uint8_t title_color, uint16_t help_context)
    : FramedGroup(x1, y1, x2, y2, title, title_color, help_context) {
  Options |= opClosable;
  if (!title.empty()) {
    auto* close_box = new CloseBox(0, 0, 12, 12, cmdClose, kbAltF4, "", 0);
    // Insert adds (9, 23): the box lands at (8, 8), the left end of the title bar.
    close_box->MoveBy(-1, -15);
    Insert(close_box);
  }
}

void Window::Draw() {
  // After a repaint of the whole screen the copy is taken again, so that hiding
  // the window shows the repainted screen.
  RenewScreenSave(SaveUnder, this, false);
  FramedGroup::Draw();
}

void Window::Hide() {
  FramedGroup::Hide();
  if (SaveUnder != nullptr) {
    delete SaveUnder;
    SaveUnder = nullptr;
  }
}

void Window::HandleEvent(Event& event) {
  FramedGroup::HandleEvent(event);
  if (event.Kind == evCommand && event.Command == cmdClose && (State & stActive) &&
      (Options & opClosable)) {
    if (State & stModal) {
      PutCommand(event, cmdCancel);
    } else {
      ClearEvent(event);
      Close();  // may destroy this window: nothing may follow
    }
  }
}

void Window::Close() {
  if (Valid(cmdClose)) Free(this);
}
