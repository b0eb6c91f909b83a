/*
 * Builds the menu bar and its boxes, then steers focus, open boxes and short-cut keys. While
 * building, CurrentMenu is the group that receives entries: AddSubmenu descends into a new box and
 * EndSubmenu climbs back out. Each AddSubmenu therefore needs its EndSubmenu before events arrive,
 * because HandleEvent reuses CurrentMenu for the view that gets the focus back.
 */
#include "controls/menu.h"

#include <algorithm>

namespace {

constexpr int16_t kEntryHeight = 16;

// Every byte of the title counts, a "~" included: "~File" gives 8 * 5 + 16 = 56.
int16_t EntryWidth(std::string_view title) {
  return static_cast<int16_t>(8 * static_cast<int>(title.size()) + 16);
}

}  // namespace

MenuBar::MenuBar() : Group(0, 0, 0, 0, 0), CurrentMenu(this) {
  NextKey = kbRight;
  PrevKey = kbLeft;
  Options &= static_cast<uint16_t>(~opFocusable);
}

void MenuBar::Insert(View* view) {
  if (view == nullptr) return;
  Group::Insert(view);
  if (const auto* title = dynamic_cast<const MenuItem*>(view)) NoteShortcut(title->ShortcutKey);
  // Titles line up from left to right with a gap of 2: after a first title 56 wide, the next
  // starts at 58.
  view->MoveBy(NextX, TitleY);
  NextX = static_cast<int16_t>(NextX + view->Width + 2);
}

void MenuBar::AddItem(std::string_view title, uint16_t command, uint16_t shortcut_key,
                      uint16_t help_context) {
  auto* item = new MenuItem(0, 0, EntryWidth(title), kEntryHeight, command, shortcut_key, title,
                            help_context);
  if (CurrentMenu == this) item->MenuFlags |= mfOnBar;
  NoteShortcut(shortcut_key);
  // Insert is virtual, so the bar or the box places the entry in its own way.
  static_cast<Group*>(CurrentMenu)->Insert(item);
  // Cleared again after the insertion, so the bar stays unfocusable whatever Insert did to
  // Options.
  Options &= static_cast<uint16_t>(~opFocusable);
}

void MenuBar::NoteShortcut(uint16_t key) {
  // Key 0 stands for no short-cut. Bar items arrive twice, from AddItem and from Insert, and are
  // kept once.
  if (key != 0 && std::find(shortcut_keys_.begin(), shortcut_keys_.end(), key) == shortcut_keys_.end())
    shortcut_keys_.push_back(key);
}

void MenuBar::AddSubmenu(std::string_view title, uint16_t help_context) {
  auto* box = new MenuBox;
  auto* item = new SubmenuItem(0, 0, EntryWidth(title), kEntryHeight, title, help_context, box);
  if (CurrentMenu == this) item->MenuFlags |= mfOnBar;
  auto* menu = static_cast<Group*>(CurrentMenu);
  menu->Insert(item);
  // Owner serves as the way back to the enclosing menu until EndSubmenu clears it. The origin is
  // read after Insert, which may have moved the title.
  box->Owner = menu;
  box->OriginX = item->OriginX;
  box->OriginY = static_cast<int16_t>(item->OriginY + item->Height + 2);
  CurrentMenu = box;
  Options &= static_cast<uint16_t>(~opFocusable);
}

void MenuBar::AddSeparator() {
  if (CurrentMenu == this) return;
  static_cast<Group*>(CurrentMenu)->Insert(new MenuSeparator);
  Options &= static_cast<uint16_t>(~opFocusable);
}

void MenuBar::EndSubmenu() {
  if (CurrentMenu == this) return;
  auto* box = static_cast<MenuBox*>(CurrentMenu);
  // The box's final width is known only now, so all entries are stretched to it here.
  for (View* entry = box->First; entry != nullptr; entry = entry->Next)
    entry->Width = static_cast<int16_t>(box->Width - 18);
  box->Height = static_cast<int16_t>(box->Height + 1);
  CurrentMenu = box->Owner;
  box->Owner = nullptr;
}

void MenuBar::HandleEvent(Event& event) {
  // While closed, keep the owner's focus to give back later; F10 takes the focus.
  if (!(State & stActive) && Owner != nullptr && (Owner->State & stActive)) {
    CurrentMenu = Owner->Current;
    if (event.Kind == evKey && event.KeyCode == kbF10) {
      SetCurrent(Owner, this);
      ClearEvent(event);
    }
  }
  // With a box open, moving to another title opens its box at once.
  if ((State & stActive) && event.Kind == evKey &&
      (event.KeyCode == kbRight || event.KeyCode == kbLeft)) {
    auto* title = dynamic_cast<MenuItem*>(Current);
    if (title != nullptr && (title->MenuFlags & mfOpen)) {
      if (event.KeyCode == kbRight)
        SelectNext(this);
      else
        SelectPrev(this);
      // Cleared before the group sees the event, so the same arrow key cannot move the focus a
      // second time.
      ClearEvent(event);
      if (auto* next = dynamic_cast<MenuItem*>(Current)) {
        next->MenuFlags |= mfOpen;
        next->Activate();
      }
    }
  }
  Group::HandleEvent(event);
  // Leaving the bar closes every box and gives the focus back (to nothing when the
  // owner had no focused view); a command goes on to the owner.
  if (Owner != nullptr && CurrentMenu != this &&
      (event.Kind == evCommand ||
       ((State & stActive) && event.Kind == evKey && event.KeyCode == kbEsc))) {
    if (State & stActive) SetCurrent(Owner, CurrentMenu);
    if (event.Kind == evKey) ClearEvent(event);
  }
  // Short-cuts in menu order: the first entry that has the key wins.
  if (event.Kind == evKey && !event.Handled &&
      std::find(shortcut_keys_.begin(), shortcut_keys_.end(), event.KeyCode) != shortcut_keys_.end()) {
    for (View* view = First; view != nullptr; view = view->Next) {
      auto* title = dynamic_cast<MenuItem*>(view);
      if (title == nullptr) continue;
      const uint16_t command = title->FindShortcut(event.KeyCode);
      // Zero means that this title offers no command for the key, and the search goes on.
      if (command != 0) {
        PutCommand(event, command);
        break;
      }
    }
  }
}
