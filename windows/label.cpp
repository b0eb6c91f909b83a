/*
 * Shows a caption with a highlighted hot letter and passes the focus on to a linked control.
 * IsHotKey decides which keys belong to the label; HandleEvent acts once stClicked is set, moving
 * the owner's current view to Link.
 */
#include "windows/label.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "windows/hot_letter.h"

Label::Label(int16_t x, int16_t y, std::string_view text, View* link)
    : View(x, y, 0, 10, 0), Link(link) {
  const HotCaption split = SplitHotLetter(text);
  HotCharPos = split.HotCharPos;
  Text = NewStr(split.Text);
  Width = static_cast<int16_t>(8 * split.Text.size() + 2);
  if (Link != nullptr) Options |= opSelectable;
}

void Label::Done(bool release) {
  // Passing false keeps the object in existence until Text has been freed.
  View::Done(false);
  DisposeStr(Text);
  if (release) delete this;
}

void Label::Draw() {
  BeginDraw(this);
  HideMouse();
  const bool disabled = (State & stDisabled) != 0;
  const std::string_view text = StrView(Text);
  SetColor(disabled ? Settings.ButtonDisabledColor : Settings.ButtonTextColor);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  OutTextXY(1, 1, text);
  if (!disabled && HotLetter(text, HotCharPos) != 0) {
    SetColor(Settings.ButtonHotKeyColor);
    // Drawn one pixel left of and above the same letter in the plain text: position 3 goes to x
    // 16, over the one at 17.
    OutTextXY((HotCharPos - 1) * 8, 0, text.substr(HotCharPos - 1, 1));
  }
  ShowMouse();
}

bool Label::IsHotKey(uint16_t key_code) {
  const uint8_t hot = HotLetter(StrView(Text), HotCharPos);
  bool result = !(State & stDisabled) && hot != 0 && AltKeyCode(hot) == key_code;
  // While the owner is active the letter also works without Alt, in either case; the low byte of
  // the key code is its character.
  if (Owner != nullptr && (Owner->State & stActive) && hot != 0)
    result = result || UpCase(hot) == UpCase(static_cast<uint8_t>(key_code & 0xFF));
  return result;
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!(State & stClicked)) return;
  // The event is used up even when the link cannot take the focus.
  ClearEvent(event);
  if (!(State & stDisabled) && Link != nullptr && (Link->Options & opFocusable) &&
      Owner != nullptr)
    SetCurrent(Owner, Link);
  State &= static_cast<uint16_t>(~stClicked);
}
