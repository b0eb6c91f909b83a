/*
 * Joins a menu title to the box that drops from it. The mfOpen bit of MenuFlags says whether the
 * box is open: while it is, events reach the box first and the title's owner carries stDisabled.
 * Opening sets the bit and then calls Activate, which draws the box; closing hides the box, clears
 * the bit and takes the mark off the owner. Shortcut searches and command switches go on to the
 * box's entries whether it is open or not.
 */
#include "controls/menu.h"
#include "platform/display.h"
#include "views/group.h"

namespace {

constexpr uint16_t kOpenBox = 2;  // the command a title gives itself; it never leaves

void ClearOwnerMark(View* item) {
  if (item->Owner != nullptr) item->Owner->State &= static_cast<uint16_t>(~stDisabled);
}

}  // namespace

SubmenuItem::SubmenuItem(int16_t x, int16_t y, int16_t width, int16_t height,
                         std::string_view caption, uint16_t help_context, MenuBox* box)
    : MenuItem(x, y, width, height, kOpenBox, 0, caption, help_context), Box(box) {}

void SubmenuItem::Done(bool release) {
  if (Box != nullptr) {
    Box->Done(true);
    Box = nullptr;
  }
  MenuItem::Done(release);
}

void SubmenuItem::MoveBy(int16_t dx, int16_t dy) {
  MenuItem::MoveBy(dx, dy);
  if (Box != nullptr) Box->MoveBy(dx, dy);
}

void SubmenuItem::HandleEvent(Event& event) {
  if ((MenuFlags & mfOpen) && Box != nullptr) {
    Box->HandleEvent(event);
    if (event.Kind == evKey && event.KeyCode == kbEsc) {
      // Esc closes the box without deactivating the title; the event is cleared before the title's
      // own handler gets it.
      Box->Deactivate();
      Box->Hide();
      MenuFlags &= static_cast<uint8_t>(~mfOpen);
      ClearEvent(event);
      ClearOwnerMark(this);
    }
  }
  // Commands out of the box pass through untouched.
  if (event.Kind == evCommand) return;
  MenuItem::HandleEvent(event);
  if (event.Kind == evCommand && event.Command == kOpenBox) {
    ClearEvent(event);
    // Deactivate closes a box that is already open and clears mfOpen with it, so the bit is set
    // after this, and before Activate, which tests it.
    if (MenuFlags & mfOpen) Deactivate();
    MenuFlags |= mfOpen;
    Activate();
  }
}

void SubmenuItem::Activate() {
  MenuItem::Activate();
  if ((MenuFlags & mfOpen) && Box != nullptr) {
    SetSwipeArea(Box, SwipeArea{});  // swipes over an open menu walk nothing
    Box->Draw();
    Box->Activate();
    if (Owner != nullptr) Owner->State |= stDisabled;
  }
}

void SubmenuItem::Deactivate() {
  Button::Deactivate();
  if ((MenuFlags & mfOpen) && Box != nullptr) {
    Box->Deactivate();
    Box->Hide();
    MenuFlags &= static_cast<uint8_t>(~mfOpen);
    ClearOwnerMark(this);
  }
}

uint16_t SubmenuItem::FindShortcut(uint16_t key_code) {
  if (Box == nullptr) return 0;
  for (View* view = Box->First; view != nullptr; view = view->Next) {
    auto* entry = dynamic_cast<MenuItem*>(view);
    if (entry == nullptr) continue;
    // Zero means no match; the first entry in list order with another answer wins.
    const uint16_t command = entry->FindShortcut(key_code);
    if (command != 0) return command;
  }
  return 0;
}

void SubmenuItem::DisableCommand(uint16_t command) {
  if (Box == nullptr) return;
  for (View* view = Box->First; view != nullptr; view = view->Next)
    if (auto* entry = dynamic_cast<MenuItem*>(view)) entry->DisableCommand(command);
}

void SubmenuItem::EnableCommand(uint16_t command) {
  if (Box == nullptr) return;
  for (View* view = Box->First; view != nullptr; view = view->Next)
    if (auto* entry = dynamic_cast<MenuItem*>(view)) entry->EnableCommand(command);
}
