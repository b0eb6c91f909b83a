#include "controls/menu.h"
#include "platform/display.h"

MenuBox::MenuBox() : Window(0, 0, 0, 0, "", 0, 0) {
  Options &= static_cast<uint16_t>(~opClosable);
  NextKey = kbDown;
  PrevKey = kbUp;
}

// A finished box belongs to no group. Hiding it puts the screen back and also takes
// the box and its entries off the screen, so that nothing draws them while closed.
void MenuBox::Hide() {
  ClearSwipeArea(this);
  Window::Hide();
}

void MenuBox::HandleEvent(Event& event) {
  // Marked while a box below this one is open: keys go to the innermost box.
  if ((State & stDisabled) && event.Kind == evKey) {
    if (Current != nullptr) Current->HandleEvent(event);
    return;
  }
  Window::HandleEvent(event);
}

void MenuBox::Insert(View* view) {
  if (view == nullptr) return;
  view->MoveBy(NextX, NextY);
  Window::Insert(view);
  NextY = static_cast<int16_t>(NextY + view->Height + 2);
}
