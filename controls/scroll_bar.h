#pragma once
// A horizontal or vertical bar standing for a 16-bit value in a range: two arrow
// buttons, a square thumb and the page areas between them, driven by the mouse
// and, while its owner is active, by the keyboard. Every change of the value is
// told to the owner with msgScrollBarChanged (20, Info = the bar).
//
// Written T for Settings.ScrollBarSize: the bar is T pixels thick (a bar whose
// Width equals T is vertical), the arrows are T x T squares at both ends, and the
// thumb is a T x T square whose leading edge lies between T and L - 2T, L being
// the bar's length (Height when vertical, Width otherwise).
#include <cstdint>

#include "controls/value_range.h"
#include "views/view.h"

// Parts of a bar, as HitTest answers them. Parts with bit 1 set use the page
// step, the others the arrow step; parts with bit 0 set add it, the others
// subtract it.
constexpr int sbLeftArrow = 0;
constexpr int sbRightArrow = 1;
constexpr int sbPageLeft = 2;
constexpr int sbPageRight = 3;
constexpr int sbUpArrow = 4;
constexpr int sbDownArrow = 5;
constexpr int sbPageUp = 6;
constexpr int sbPageDown = 7;
constexpr int sbThumb = 8;

class ScrollBar : public View, public ValueRange {
 public:
  // At (x, y) relative to the future owner; the length is raised to at least
  // 3 T. Vertical: T wide and length high; horizontal: length wide, T high.
  // Value, range 0..0, both steps 1; opSelectable and opFocusable.
  ScrollBar(int16_t x, int16_t y, int16_t length, bool vertical);

  void Draw() override;
  void HandleEvent(Event& event) override;

  // Max := max(max, min); value clamped into min..max; the thumb moves on screen
  // when exposed; msgScrollBarChanged to the owner when the value changed; the
  // steps are stored last.
  void SetParams(int16_t value, int16_t min, int16_t max, int16_t page_step, int16_t arrow_step);
  // SetParams with the current range and steps.
  void SetValue(int16_t value);

  // T, the thickness of every bar: the ScrollBarSize setting.
  static int16_t Thickness();
  bool Vertical() const;
  int16_t Length() const;  // L
  // The thumb's leading edge in pixels from the bar's start.
  int16_t ThumbPosition() const;
  // The part under a screen point, or -1 outside the bar.
  int HitTest(int16_t x, int16_t y);
  // The change of value a part stands for (0 for the thumb).
  int16_t StepOf(int part) const;

 private:
  // Both take a position along the bar and draw in its viewport, pointer hidden.
  void DrawThumb(int16_t position);
  void EraseThumb(int16_t position);
  // The arrow of part 0/1 or 4/5, raised or sunken.
  void DrawArrow(int part, bool raised);
  // Where the pointer lies along the bar.
  int16_t Offset(int16_t x, int16_t y) const;
  void TrackArrow(const Event& press, int part);
  void TrackThumb(const Event& press);
};
