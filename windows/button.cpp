/*
 * Paints a push button and turns a click or key press on it into its command. HandleEvent goes on
 * only if stClicked is set once View::HandleEvent returns; it then follows the held mouse or shows
 * a short key press, repainting through DrawFace, and ends in PutCommand or ClearEvent. The
 * colours are copied from Settings at construction, so a later change there does not reach an
 * existing button.
 */
#include "windows/button.h"

#include "platform/pc/clock.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "views/mouse_hold.h"
#include "windows/focus_mark.h"
#include "windows/hot_letter.h"
#include "windows/relief.h"

Button::Button(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
               uint16_t shortcut_key, std::string_view caption, uint16_t help_context)
    : View(x, y, width, height, help_context),
      TextColor(Settings.ButtonTextColor),
      DisabledColor(Settings.ButtonDisabledColor),
      HotKeyColor(Settings.ButtonHotKeyColor),
      FaceColor(Settings.ButtonFaceColor) {
  if (!caption.empty()) {
    const HotCaption split = SplitHotLetter(caption);
    HotCharPos = split.HotCharPos;
    Caption = NewStr(split.Text);
    // Six characters at a CharWidth of 8 need 6 * 8 + 4 = 52 pixels: a Width of 40 grows to 52,
    // one of 80 stays.
    const int needed = static_cast<int>(StrView(Caption).size()) * Settings.CharWidth + 4;
    if (needed > Width) Width = static_cast<int16_t>(needed);
    if (Height < 12) Height = 12;
  }
  ShortcutKey = shortcut_key;
  Command = command;
  Options |= opSelectable | opFocusable;
}

void Button::Done(bool release) {
  // The base gets false so that the object still exists while Caption is freed; the delete comes
  // last.
  View::Done(false);
  DisposeStr(Caption);
  if (release) delete this;
}

void Button::Draw() {
  BeginDraw(this);
  DrawFace(true);
}

void Button::DrawFace(bool raised) {
  HideMouse();
  SetViewportToBounds(this);
  DrawRelief(0, 0, Width, Height, FaceColor, raised);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  const std::string_view caption = StrView(Caption);
  if (!caption.empty()) {
    const int d = raised ? 0 : 1;
    const bool disabled = (State & stDisabled) != 0;
    SetColor(disabled ? DisabledColor : TextColor);
    OutTextXY(Width / 2 + d, Height / 2 + d, caption);
    const uint8_t hot = HotLetter(caption, HotCharPos);
    if (!disabled && hot != 0) {
      SetColor(HotKeyColor);
      const int length = static_cast<int>(caption.size());
      // Prints the hot letter again over the centred caption, counting 8 pixels a character, one
      // pixel left of and above its cell's centre. With Width 60, 2 characters, HotCharPos 1 and d
      // 0, x is 30 - 8 + 8 - 5 = 25; the cell's centre is 26.
      OutTextXY(Width / 2 - 4 * length + 8 * HotCharPos - 5 + d, Height / 2 + d - 1,
                std::string_view(caption.data() + HotCharPos - 1, 1));
    }
  }
  ShowMouse();
}

void Button::Activate() {
  View::Activate();
  if (State & stExposed) DrawFocusMark(this, 0);
}

void Button::Deactivate() {
  View::Deactivate();
  if (State & stExposed) DrawFocusMark(this, Settings.WindowColor);
}

bool Button::IsHotKey(uint16_t key_code) {
  const uint8_t hot = HotLetter(StrView(Caption), HotCharPos);
  bool result = !(State & stDisabled) && hot != 0 &&
                (AltKeyCode(hot) == key_code || ShortcutKey == key_code);
  if (State & stActive) result = result || key_code == kbEnter || key_code == kbSpace;
  // In an active group the bare letter is enough, in either case: the low byte of the key code is
  // the character, so 0x73 matches a hot S.
  if (Owner != nullptr && (Owner->State & stActive) && hot != 0)
    result = result || UpCase(hot) == UpCase(static_cast<uint8_t>(key_code & 0xFF));
  return result;
}

void Button::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!(State & stClicked)) return;
  const bool disabled = (State & stDisabled) != 0;
  if (event.Kind == evMouse) {
    // Track the pointer until every button is up; nothing else is handled meanwhile.
    bool pressed = false;
    const MouseHold last = HoldMouse(event, HoldUntil::kAllUp, [&](const MouseHold& hold) {
      // The last turn sees all buttons up, so inside is false and a sunken face is raised again
      // before the loop returns.
      const bool inside = ContainsPoint(hold.X, hold.Y) && hold.Left();
      if (inside != pressed) {
        DrawFace(!inside);
        pressed = inside;
      }
      return HoldTurn::kWait;
    });
    event.X = last.X;
    event.Y = last.Y;
    event.Buttons = last.Buttons;
    // The point of release decides, so dragging off the button cancels the press.
    if (ContainsPoint(last.X, last.Y) && !disabled)
      PutCommand(event, Command);
    else
      ClearEvent(event);
  } else if (event.Kind == evKey) {
    DrawFace(false);
    Delay(200);
    DrawFace(true);
    if (disabled)
      ClearEvent(event);
    else
      PutCommand(event, Command);
  }
  State &= static_cast<uint16_t>(~stClicked);
}
