/*
 * Shows a number and steps it by keys or by holding down an arrow button. Both ways go through
 * SetValue and SetParams, which keep the value in range and repaint the number but send nothing;
 * HandleEvent compares the value with the one it started from and tells the owner itself. The
 * drawing methods set the viewport and hide the pointer on their own, so they can be called singly
 * between full draws.
 */
#include "controls/spin_box.h"

#include <cstring>
#include <string>

#include "controls/embossed_arrow.h"
#include "controls/saturated.h"
#include "platform/graphics/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "views/mouse_hold.h"
#include "windows/focus_mark.h"
#include "windows/relief.h"

namespace {

constexpr int16_t kHeight = 26;
// Makes the field's right edge 59 - 3 = 56 whatever the button width is, since FieldRight takes
// that width off again.
constexpr int16_t kFieldWidthExtra = 59;
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;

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
  HideMouse();
  SetViewportToBounds(this);
  // The buttons are squares stacked one above the other, the lower one starting a pixel below the
  // upper.
  DrawEmbossedArrow(Width - s - 1, up ? 0 : s + 1, s, up ? kUpArrow : kDownArrow, raised);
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
                        int16_t arrow_step) {
  const bool exposed = (State & stExposed) != 0;
  // Writes the old number in the field's colour to wipe it out. This works only before StoreRange,
  // while Value is still the number on the screen.
  if (exposed) DrawValue(Settings.FieldColor);
  StoreRange(value, minimum, maximum);
  if (exposed) DrawValue(Settings.FieldTextColor);
  PageStep = page_step;
  ArrowStep = arrow_step;
}

void SpinBox::SetValue(int16_t value) { SetParams(value, Minimum, Maximum, PageStep, ArrowStep); }

void SpinBox::HandleEvent(Event& event) {
  View::HandleEvent(event);
  State &= static_cast<uint16_t>(~stClicked);  // the box tracks its own clicks
  if (!(State & stActive)) return;
  const int16_t old = Value;
  if (event.Kind == evKey) {
    int32_t wanted;
    switch (event.KeyCode) {
      case kbUp: wanted = int32_t{Value} + ArrowStep; break;
      case kbDown: wanted = int32_t{Value} - ArrowStep; break;
      case kbPgUp: wanted = int32_t{Value} + PageStep; break;
      case kbPgDn: wanted = int32_t{Value} - PageStep; break;
      case kbHome: wanted = Minimum; break;
      case kbEnd: wanted = Maximum; break;
      default: return;
    }
    SetValue(Saturated(wanted));  // kept within the range by SetValue
    // At the end of the range a key changes nothing: no message goes out, yet the key is still
    // used up.
    if (Value != old) SendMessage(Owner, msgSpinChanged, this);
    ClearEvent(event);
    return;
  }
  if (event.Kind != evMouse || !(event.Condition & mcLeftPressed) || !ContainsPoint(event.X, event.Y))
    return;
  const int s = Settings.SpinButtonWidth;
  // A press on the number field is used up without any effect on the value.
  if (event.X - OriginX < Width - s) {
    ClearEvent(event);
    return;
  }
  // Steps while the pointer is on a button, every MouseRepeat milliseconds, until
  // the left button goes up; the pointer may leave the control meanwhile.
  HoldMouse(event, HoldUntil::kLeftUp, [&](const MouseHold& hold) {
    const int dx = hold.X - OriginX, dy = hold.Y - OriginY;
    if (!hold.Left() || dx < Width - s || dx > Width) return HoldTurn::kWait;
    const bool up = dy < Settings.ScrollBarSize;
    // Each turn shows the button sunken for the length of the delay and raises it again, so no
    // button is left sunken when the hold ends.
    DrawButton(up, false);
    SetValue(Saturated(up ? int32_t{Value} + ArrowStep : int32_t{Value} - ArrowStep));
    StepDelay(Settings.MouseRepeat);
    DrawButton(up, true);
    return HoldTurn::kAgain;
  });
  // The whole hold sends at most one message: going from 5 up to 9 tells the owner once, with 9
  // already stored, and coming back to 5 before release tells it nothing.
  if (Value != old) SendMessage(Owner, msgSpinChanged, this);
  ClearEvent(event);
}

uint16_t SpinBox::DataSize() { return 2; }

// Copies the two bytes that DataSize announces, so the record must have room for them.
void SpinBox::GetData(void* record) { std::memcpy(record, &Value, sizeof Value); }

void SpinBox::Activate() {
  View::Activate();
  // The mark is drawn only while the box is exposed; otherwise just the state kept by View
  // changes.
  if (State & stExposed) DrawFocusMark(this, FieldRight(), 0);
}

void SpinBox::Deactivate() {
  View::Deactivate();
  if (State & stExposed) DrawFocusMark(this, FieldRight(), 7);
}
