#include "views/mouse_hold.h"

#include "platform/pc/mouse_driver.h"
#include "views/mouse.h"

MouseHold HoldStart(const Event& press) {
  MouseHold hold;
  hold.X = press.X;
  hold.Y = press.Y;
  hold.Buttons = press.Buttons;
  if (press.Condition & mcLeftPressed) hold.Buttons |= 1;
  return hold;
}

bool HoldPoll(MouseHold& hold) {
  Event mouse;
  if (GetMouseEvent(mouse)) {
    hold.X = mouse.X;
    hold.Y = mouse.Y;
    hold.Buttons = mouse.Buttons;
    return true;
  }
  // A release someone else took, or one that came with its press: read from the
  // driver, it is news as much as an event is.
  const uint8_t before = hold.Buttons;
  if (!LeftButtonDown()) hold.Buttons &= static_cast<uint8_t>(~1);
  if ((MouseButtons() & 7) == 0) hold.Buttons = 0;
  return hold.Buttons != before;
}
