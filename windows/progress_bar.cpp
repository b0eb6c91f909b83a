/*
 * Keeps a value within its bounds and paints it as a filled bar with a centred percentage.
 * SetRange stores and clamps the numbers, then repaints only the inside if the bar is exposed;
 * Draw adds the frame and relief around the same DrawFill. The bounds start as 0 and 0, so
 * SetRange must come before SetValue, or each value is clamped to 0.
 */
#include "windows/progress_bar.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/relief.h"

namespace {
// The pointer is at most this far from its hot spot.
constexpr int kPointerReach = 16;
}  // namespace

ProgressBar::ProgressBar(int16_t x, int16_t y, int16_t width, int16_t height, bool vertical)
    : View(static_cast<int16_t>(x - 1), y,
           width < Settings.ProgressMinWidth ? Settings.ProgressMinWidth : width,
           height < Settings.ProgressMinHeight ? Settings.ProgressMinHeight : height, 0),
      Horizontal(!vertical),
      EmptyColor(Settings.ProgressEmptyColor),
      DoneColor(Settings.ProgressDoneColor),
      TextColor(Settings.ProgressTextColor) {}

void ProgressBar::SetRange(int16_t value, int16_t minimum, int16_t maximum) {
  // A maximum below the minimum collapses the range to one point, which FilledLength and DrawFill
  // test for before dividing.
  MaxValue = maximum > minimum ? maximum : minimum;
  MinValue = minimum;
  Value = value < MinValue ? MinValue : (value > MaxValue ? MaxValue : value);
  if (State & stExposed) DrawFill(FilledLength());
}

void ProgressBar::SetValue(int16_t value) { SetRange(value, MinValue, MaxValue); }

int16_t ProgressBar::FilledLength() {
  const int32_t range = static_cast<int32_t>(MaxValue) - MinValue;
  if (range == 0) return 2;
  const int32_t bar = Horizontal ? Width - 8 : Height - 8;
  // Half the range is added to round to the nearest pixel: in a bar of 100 pixels, 2 out of 3
  // gives (200 + 1) / 3 = 67. The product needs 32 bits, as it can exceed an int16_t.
  return static_cast<int16_t>(((static_cast<int32_t>(Value) - MinValue) * bar + range / 2) / range);
}

void ProgressBar::Draw() {
  BeginDraw(this);
  HideMouse();
  SetColor(0);
  Rectangle(0, 0, Width, Height);
  DrawRelief(1, 1, Width - 1, Height - 1, EmptyColor, Settings.ReliefOutside != 0);
  DrawFill(FilledLength());
  ShowMouse();
}

void ProgressBar::DrawFill(int16_t length) {
  SetViewportToBounds(this);
  // The pointer is hidden only when it may overlap the bar, so updates elsewhere leave it on
  // screen. The margin is needed because its picture extends beyond the hot spot.
  const bool pointer_over =
      PointInRect(MouseX(), MouseY(), OriginX - kPointerReach, OriginY - kPointerReach,
                  OriginX + Width + 1 + kPointerReach, OriginY + Height + 1 + kPointerReach);
  if (pointer_over) HideMouse();
  if (Value > 0) {
    if (Horizontal) {
      SetFillStyle(SolidFill, DoneColor);
      Bar(4, 4, length + 4, Height - 4);
      SetFillStyle(SolidFill, EmptyColor);
      Bar(length + 4, 4, Width - 4, Height - 4);
    } else {
      SetFillStyle(SolidFill, DoneColor);
      // The vertical bar grows from the bottom: with height 58 and length 25, rows 29 to 54 are
      // filled and 4 to 28 stay empty.
      Bar(4, Height - length - 4, Width - 4, Height - 4);
      // A full bar leaves no empty rows: a reversed Bar would paint the relief's edge.
      const int empty_bottom = Height - length - 5;
      if (empty_bottom >= 4) {
        SetFillStyle(SolidFill, EmptyColor);
        Bar(4, 4, Width - 4, empty_bottom);
      }
    }
  } else {
    // Nothing done: clear what an earlier, larger value filled.
    SetFillStyle(SolidFill, EmptyColor);
    Bar(4, 4, Width - 4, Height - 4);
  }
  const int32_t range = static_cast<int32_t>(MaxValue) - MinValue;
  const int32_t percent =
      range == 0 ? 0 : ((static_cast<int32_t>(Value) - MinValue) * 100 + range / 2) / range;
  // The bars have just covered the previous percentage, so the text must be drawn after them.
  PercentText = std::to_string(percent) + "%";
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  SetColor(TextColor);
  OutTextXY(Width / 2, Height / 2, PercentText);
  if (pointer_over) ShowMouse();
}
