/*
 * Holds one tick state and shows it as a cross in a sunken or raised frame drawn by DrawRelief.
 * Draw paints frame and mark; Toggle and SetData repaint the mark alone, and only while the box is
 * exposed. While active, the box toggles on a left press or a blank, then tells its owner with
 * msgCheckBoxToggled.
 */
#include "controls/check_box.h"

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "views/mouse_hold.h"
#include "windows/focus_mark.h"
#include "windows/relief.h"

namespace {

constexpr int16_t kSide = 16;
constexpr int kMarkInset = 5;

}  // namespace

CheckBox::CheckBox(int16_t x, int16_t y, uint16_t help_context)
    : View(x, y, kSide, kSide, help_context) {
  Options |= opSelectable | opFocusable;
}

void CheckBox::Draw() {
  BeginDraw(this);
  HideMouse();
  DrawRelief(0, 0, Width, Height, Settings.FieldColor, false);
  DrawMark();
  ShowMouse();
}

void CheckBox::DrawMark() {
  HideMouse();
  SetViewportToBounds(this);
  // An unticked box draws the same cross in the field colour, which erases the earlier one without
  // repainting the frame.
  SetColor(Ticked ? Settings.FieldTextColor : Settings.FieldColor);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(kMarkInset, kMarkInset, Width - kMarkInset, Height - kMarkInset);
  Line(kMarkInset, Height - kMarkInset, Width - kMarkInset, kMarkInset);
  // The line style is shared by later drawing, so the normal width is put back.
  SetLineStyle(SolidLn, 0, NormWidth);
  ShowMouse();
}

void CheckBox::Toggle() {
  Ticked = !Ticked;
  if (State & stExposed) DrawMark();
}

void CheckBox::HandleEvent(Event& event) {
  View::HandleEvent(event);
  State &= static_cast<uint16_t>(~stClicked);  // the box tracks its own clicks
  if (!(State & stActive)) return;
  if (event.Kind == evMouse && (event.Condition & mcLeftPressed) && ContainsPoint(event.X, event.Y)) {
    // Flips on the press, back when the pointer leaves, again when it returns:
    // the state where the button goes up is the one kept.
    bool previous = false;
    HoldMouse(event, HoldUntil::kLeftUp, [&](const MouseHold& hold) {
      const bool inside = ContainsPoint(hold.X, hold.Y);
      // Toggles only on a crossing of the edge: readings inside, outside, inside flip three times
      // and leave the state changed, while ending outside leaves it as before.
      if (inside != previous) Toggle();
      previous = inside;
      return HoldTurn::kWait;
    });
    // Sent after the hold even when the pointer ended outside and the state is unchanged.
    SendMessage(Owner, msgCheckBoxToggled, this);
    ClearEvent(event);
  } else if (event.Kind == evKey && (event.KeyCode & 0xFF) == ' ') {
    Toggle();
    SendMessage(Owner, msgCheckBoxToggled, this);
    ClearEvent(event);
  }
}

uint16_t CheckBox::DataSize() { return 1; }

void CheckBox::SetData(const void* record) {
  // The byte is kept as given, so GetData returns a 2 as 2 until Toggle reduces it to 0 or 1.
  Ticked = *static_cast<const uint8_t*>(record);
  if (State & stExposed) DrawMark();
}

void CheckBox::GetData(void* record) { *static_cast<uint8_t*>(record) = Ticked; }

void CheckBox::Activate() {
  View::Activate();
  if (State & stExposed) DrawFocusMark(this, 0);
}

void CheckBox::Deactivate() {
  View::Deactivate();
  if (State & stExposed) DrawFocusMark(this, 7);
}
