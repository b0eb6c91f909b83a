/*
 * Maps a value onto pixels along the bar, and pointer positions and keys back onto values. A press
 * goes through HitTest to TrackArrow, which steps the value repeatedly, or to TrackThumb, which
 * moves only the drawn thumb until the buttons are up. A new value goes through SetParams, where
 * the range is stored, the thumb redrawn and the owner told. DrawThumb and EraseThumb use the
 * bar's own coordinates, so their callers set the viewport and hide the pointer first.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

#include "controls/embossed_arrow.h"
#include "controls/saturated.h"
#include "platform/graphics/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/group.h"
#include "views/mouse.h"
#include "views/mouse_hold.h"
#include "windows/relief.h"

int16_t ScrollBar::Thickness() { return Settings.ScrollBarSize; }

ScrollBar::ScrollBar(int16_t x, int16_t y, int16_t length, bool vertical)
    : View(x, y, 0, 0, 0) {
  const int16_t thickness = Thickness();
  // Three thicknesses hold both arrows and the thumb. The minimum also keeps a horizontal bar from
  // passing for a vertical one, as Vertical only compares Width with the thickness.
  length = std::max<int16_t>(length, Saturated(3 * thickness));
  Width = vertical ? thickness : length;
  Height = vertical ? length : thickness;
  Options |= opSelectable | opFocusable;
}

bool ScrollBar::Vertical() const { return Width == Thickness(); }

int16_t ScrollBar::Length() const { return Vertical() ? Height : Width; }

int16_t ScrollBar::ThumbPosition() const {
  const int32_t thickness = Thickness();
  // An empty range would divide by zero below, so the thumb rests against the first arrow.
  if (Maximum == Minimum) return static_cast<int16_t>(thickness);
  const int32_t range = int32_t{Maximum} - Minimum;
  const int32_t travel = int32_t{Length()} - 3 * thickness;
  // Adding half the range rounds to the nearest pixel. With thickness 16, length 148 and range
  // 0..8 the travel is 100, and value 3 gives 16 + (300 + 4) / 8 = 54.
  return Saturated(thickness + ((int32_t{Value} - Minimum) * travel + range / 2) / range);
}

int16_t ScrollBar::Offset(int16_t x, int16_t y) const {
  return static_cast<int16_t>(Vertical() ? y - OriginY : x - OriginX);
}

int ScrollBar::HitTest(int16_t x, int16_t y) {
  if (!ContainsPoint(x, y)) return -1;
  const int s = Offset(x, y);
  const int thumb = ThumbPosition();
  const int thickness = Thickness();
  // The thumb is tested first and includes its far edge, so the tests below need to compare with
  // its leading edge only.
  if (thumb <= s && s <= thumb + thickness) return sbThumb;
  int part;
  if (s < thickness) part = sbLeftArrow;
  else if (s < thumb) part = sbPageLeft;
  else if (s < Length() - thickness) part = sbPageRight;
  else part = sbRightArrow;
  // The vertical parts follow the horizontal ones in the same order, so a page area numbered 2
  // becomes 6.
  return Vertical() ? part + 4 : part;
}

int16_t ScrollBar::StepOf(int part) const {
  if (part < 0 || part >= sbThumb) return 0;
  const int16_t step = (part & 2) ? PageStep : ArrowStep;
  // Part 6 has bit 1 set and bit 0 clear and so gives minus PageStep; part 7 gives plus PageStep.
  // Negating -32768 would not fit in 16 bits and is held at 32767.
  return (part & 1) ? step : Saturated(-int32_t{step});
}

void ScrollBar::SetParams(int16_t value, int16_t min, int16_t max, int16_t page_step,
                          int16_t arrow_step) {
  // Taken before StoreRange, because the thumb on the screen still stands where the old value and
  // range put it.
  const int16_t old_position = ThumbPosition();
  const int16_t old_value = Value;
  StoreRange(value, min, max);
  if (State & stExposed) {
    HideMouse();
    SetViewportToBounds(this);
    EraseThumb(old_position);
    DrawThumb(ThumbPosition());
    ShowMouse();
  }
  // Sent after the value is stored and drawn, so that the owner reads the new one from the bar. A
  // call that leaves the value as it was redraws but sends nothing.
  if (Value != old_value) SendMessage(Owner, msgScrollBarChanged, this);
  PageStep = page_step;
  ArrowStep = arrow_step;
}

void ScrollBar::SetValue(int16_t value) { SetParams(value, Minimum, Maximum, PageStep, ArrowStep); }

void ScrollBar::DrawThumb(int16_t position) {
  const int t = Thickness();
  if (Vertical()) DrawRelief(0, position, t, position + t, Settings.ScrollArrowColor, true);
  else DrawRelief(position, 0, position + t, t, Settings.ScrollArrowColor, true);
}

void ScrollBar::EraseThumb(int16_t position) {
  const int t = Thickness();
  SetFillStyle(SolidFill, Settings.ScrollBarColor);
  if (Vertical()) Bar(1, position, t - 1, position + t);
  else Bar(position, 1, position + t, t - 1);
}

void ScrollBar::DrawArrow(int part, bool raised) {
  const int t = Thickness();
  const bool at_end = (part & 1) != 0;
  const int offset = at_end ? Length() - t : 0;
  const int x1 = Vertical() ? 0 : offset, y1 = Vertical() ? offset : 0;
  uint8_t character;
  if (Vertical()) character = at_end ? 0x1F : 0x1E;
  else character = at_end ? 0x10 : 0x11;
  HideMouse();
  SetViewportToBounds(this);
  DrawEmbossedArrow(x1, y1, t, character, raised);
  ShowMouse();
}

void ScrollBar::Draw() {
  BeginDraw(this);
  HideMouse();
  SetFillStyle(SolidFill, Settings.ScrollBarColor);
  Bar(0, 0, Width, Height);
  SetColor(0);
  Rectangle(0, 0, Width, Height);
  const int first = Vertical() ? sbUpArrow : sbLeftArrow;
  DrawArrow(first, true);
  DrawArrow(first + 1, true);
  SetViewportToBounds(this);
  DrawThumb(ThumbPosition());
  ShowMouse();
}

void ScrollBar::TrackArrow(const Event& press, int part) {
  const bool arrow = (part & 2) == 0;
  bool pressed = false;  // the arrow drawn sunken
  HoldMouse(press, HoldUntil::kAllUp, [&](const MouseHold& hold) {
    // Stepping pauses while the pointer is off the pressed part and resumes when it returns. With
    // a positive page step the thumb moves towards the pointer, and once it lies beneath it
    // HitTest answers sbThumb, which ends the paging.
    const bool inside = hold.Left() && HitTest(hold.X, hold.Y) == part;
    if (inside != pressed && arrow) DrawArrow(part, !inside);
    pressed = inside;
    if (!inside) return HoldTurn::kWait;
    SetValue(Saturated(int32_t{Value} + StepOf(part)));
    StepDelay(Settings.MouseRepeat);
    return HoldTurn::kAgain;
  });
}

void ScrollBar::TrackThumb(const Event& press) {
  const int16_t t = Thickness();
  const int16_t last = static_cast<int16_t>(Length() - 2 * t);
  // The distance from the thumb's leading edge to the pointer is kept during the drag, so the
  // thumb does not jump when it is grabbed off its edge.
  const int16_t grab = static_cast<int16_t>(Offset(press.X, press.Y) - ThumbPosition());
  int16_t drawn = ThumbPosition();
  bool in_bar = true;
  HoldMouse(press, HoldUntil::kAllUp, [&](const MouseHold& hold) {
    in_bar = ContainsPoint(hold.X, hold.Y);
    // Outside the bar the thumb snaps back to the value's place.
    const int16_t wanted =
        in_bar ? std::clamp<int16_t>(Saturated(Offset(hold.X, hold.Y) - grab), t, last) : ThumbPosition();
    if (wanted != drawn) {
      HideMouse();
      SetViewportToBounds(this);
      EraseThumb(drawn);
      DrawThumb(wanted);
      ShowMouse();
      drawn = wanted;
    }
    return HoldTurn::kWait;
  });
  // Released outside the bar, the drag is dropped: the thumb was already drawn back at the value's
  // place, and Value was never touched.
  if (!in_bar) return;
  HideMouse();
  SetViewportToBounds(this);
  // SetValue erases at the place of the stored value, not where the drag left the thumb, so the
  // dragged one has to be removed here.
  EraseThumb(drawn);
  ShowMouse();
  // A bar of the least length has no travel: the thumb cannot have moved.
  const int32_t travel = int32_t{Length()} - 3 * t;
  if (travel <= 0) {
    SetValue(Value);
    return;
  }
  const int32_t range = int32_t{Maximum} - Minimum;
  // The reverse of ThumbPosition, rounded as well: with thickness 16, travel 100 and range 0..8, a
  // thumb left at 54 gives (38 * 8 + 50) / 100 = 3.
  SetValue(Saturated(Minimum + ((int32_t{drawn} - t) * range + travel / 2) / travel));
}

void ScrollBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (Owner == nullptr || !(Owner->State & stActive)) return;
  if (event.Kind == evMouse && (event.Condition & mcLeftPressed)) {
    const int part = HitTest(event.X, event.Y);
    if (part < 0) return;
    if (part == sbThumb) TrackThumb(event);
    else TrackArrow(event, part);
    ClearEvent(event);
    return;
  }
  if (event.Kind != evKey) return;
  int part = -1;
  bool to_min = false, to_max = false;
  // Each direction answers to its own keys, so a vertical and a horizontal bar can share an owner.
  // Other keys return uncleared and stay available to other views.
  if (Vertical()) {
    switch (event.KeyCode) {
      case kbUp: part = sbUpArrow; break;
      case kbDown: part = sbDownArrow; break;
      case kbPgUp: part = sbPageUp; break;
      case kbPgDn: part = sbPageDown; break;
      case kbCtrlPgUp: to_min = true; break;
      case kbCtrlPgDn: to_max = true; break;
      default: return;
    }
  } else {
    switch (event.KeyCode) {
      case kbLeft: part = sbLeftArrow; break;
      case kbRight: part = sbRightArrow; break;
      case kbCtrlLeft: part = sbPageLeft; break;
      case kbCtrlRight: part = sbPageRight; break;
      case kbHome: to_min = true; break;
      case kbEnd: to_max = true; break;
      default: return;
    }
  }
  if (to_min) SetValue(Minimum);
  else if (to_max) SetValue(Maximum);
  else SetValue(Saturated(int32_t{Value} + StepOf(part)));
  ClearEvent(event);
}
