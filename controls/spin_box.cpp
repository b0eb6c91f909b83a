#include "controls/spin_box.h"

#include <cstring>
#include <string>

#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/graph.h"
#include "settings/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "views/mouse_hold.h"
#include "windows/focus_mark.h"
#include "windows/relief.h"

namespace {

constexpr int16_t kHeight = 26;
constexpr int16_t kFieldWidthExtra = 59;
constexpr char kUpArrow = 0x1E;
constexpr char kDownArrow = 0x1F;

int16_t Clamp(int32_t value, int16_t minimum, int16_t maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return static_cast<int16_t>(value);
}

}  // namespace

SpinBox::SpinBox(int16_t x, int16_t y, uint16_t help_context)
    : View(x, y, static_cast<int16_t>(Settings.SpinButtonWidth + kFieldWidthExtra), kHeight,
           help_context) {
  Options |= opSelectable | opFocusable;
}

int16_t SpinBox::FieldRight() const {
  return static_cast<int16_t>(Width - Settings.SpinButtonWidth - 3);
}

void SpinBox::Draw() {
  BeginDraw(this);
  HideMouse();
  DrawRelief(0, 0, FieldRight(), Height, Settings.FieldColor, false);
  DrawValue(Settings.FieldTextColor);
  DrawButton(true, true);
  DrawButton(false, true);
  ShowMouse();
}

void SpinBox::DrawButton(bool up, bool raised) {
  const int s = Settings.SpinButtonWidth;
  const int x = Width - s - 1;
  const int y = up ? 0 : s + 1;
  HideMouse();
  SetViewportToBounds(this);
  DrawRelief(x, y, x + s, y + s, Settings.ScrollArrowColor, raised);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  const std::string arrow(1, up ? kUpArrow : kDownArrow);
  SetColor(raised ? 0 : 15);
  OutTextXY(x + s / 2 - 1, y + s / 2 - 1, arrow);
  SetColor(raised ? 15 : 0);
  OutTextXY(x + s / 2, y + s / 2, arrow);
  ShowMouse();
}

void SpinBox::DrawValue(uint16_t color) {
  HideMouse();
  SetViewportToBounds(this);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  SetColor(color);
  OutTextXY(FieldRight() / 2, Height / 2, std::to_string(Value));
  ShowMouse();
}

void SpinBox::SetParams(int16_t value, int16_t minimum, int16_t maximum, int16_t page_step,
                        int16_t step) {
  if (maximum < minimum) maximum = minimum;
  const bool exposed = (State & stExposed) != 0;
  if (exposed) DrawValue(Settings.FieldColor);
  Min = minimum;
  Max = maximum;
  Value = Clamp(value, minimum, maximum);
  if (exposed) DrawValue(Settings.FieldTextColor);
  PageStep = page_step;
  Step = step;
}

void SpinBox::SetValue(int16_t value) { SetParams(value, Min, Max, PageStep, Step); }

void SpinBox::HandleEvent(Event& event) {
  View::HandleEvent(event);
  State &= static_cast<uint16_t>(~stClicked);  // the box tracks its own clicks
  if (!(State & stActive)) return;
  const int16_t old = Value;
  if (event.Kind == evKey) {
    int32_t wanted;
    switch (event.KeyCode) {
      case kbUp: wanted = int32_t{Value} + Step; break;
      case kbDown: wanted = int32_t{Value} - Step; break;
      case kbPgUp: wanted = int32_t{Value} + PageStep; break;
      case kbPgDn: wanted = int32_t{Value} - PageStep; break;
      case kbHome: wanted = Min; break;
      case kbEnd: wanted = Max; break;
      default: return;
    }
    SetValue(Clamp(wanted, Min, Max));
    if (Value != old) SendMessage(Owner, msgSpinChanged, this);
    ClearEvent(event);
    return;
  }
  if (event.Kind != evMouse || !(event.Condition & mcLeftPressed) || !ContainsPoint(event.X, event.Y))
    return;
  const int s = Settings.SpinButtonWidth;
  if (event.X - OriginX < Width - s) {
    ClearEvent(event);
    return;
  }
  // Steps while the pointer is on a button, every MouseRepeat milliseconds, until
  // the left button goes up; the pointer may leave the control meanwhile.
  HoldMouse(event, HoldUntil::LeftUp, [&](const MouseHold& hold) {
    const int dx = hold.X - OriginX, dy = hold.Y - OriginY;
    if (!hold.Left() || dx < Width - s || dx > Width) return HoldTurn::Wait;
    const bool up = dy < Settings.ScrollBarSize;
    DrawButton(up, false);
    SetValue(Clamp(up ? int32_t{Value} + Step : int32_t{Value} - Step, Min, Max));
    StepDelay(Settings.MouseRepeat);
    DrawButton(up, true);
    return HoldTurn::Again;
  });
  if (Value != old) SendMessage(Owner, msgSpinChanged, this);
  ClearEvent(event);
}

uint16_t SpinBox::DataSize() { return 2; }

void SpinBox::GetData(void* record) { std::memcpy(record, &Value, sizeof Value); }

void SpinBox::Activate() {
  View::Activate();
  if (State & stExposed) DrawFocusMark(this, FieldRight(), 0);
}

void SpinBox::Deactivate() {
  View::Deactivate();
  if (State & stExposed) DrawFocusMark(this, FieldRight(), 7);
}
