/*
 * Paints a group's double frame and optional title bar, and grows the group around the views put
 * into it. Callers place a view relative to the interior: Insert shifts it past the frame, then
 * Group::Insert adds the group's origin. Draw paints the frame first and the sub-views over it,
 * while Activate and Deactivate repaint only the mark inside the frame.
 */
#include "windows/framed_group.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/relief.h"

FramedGroup::FramedGroup(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title,
                         uint8_t title_color, uint16_t help_context)
    : Group(x1, y1, static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1), help_context),
      Title(NewStr(title)),
      TitleColor(title_color) {
  std::memcpy(TitlePattern, Settings.SolidPattern, sizeof TitlePattern);
  // Group::HandleEvent moves the focus on these two keys; at 0 they would be ignored.
  NextKey = kbTab;
  PrevKey = kbShiftTab;
}

void FramedGroup::Done(bool release) {
  Group::Done(false);
  DisposeStr(Title);
  if (release) delete this;
}

void FramedGroup::Draw() {
  HideMouse();
  SetViewportToBounds(this);
  DrawRelief(0, 0, Width, Height, Settings.WindowColor, Settings.ReliefOutside != 0);
  DrawRelief(5, 5, Width - 5, Height - 5, Settings.WindowColor, Settings.ReliefInside != 0);
  if (Title != nullptr) {
    uint8_t kept[8];
    GetFillPattern(kept);
    SetFillPattern(TitlePattern, Settings.TitleBarColor);
    Bar(8, 8, Width - 8, 18);
    // Only the pattern was kept, not its colour, so the fill colour becomes 15 here.
    SetFillPattern(kept, 15);
    SetTextJustify(CenterText, BottomText);
    const std::string_view title = StrView(Title);
    SetColor(0);
    // The shadow goes first, one pixel left of and below the title that is then printed over it.
    OutTextXY(Width / 2 + Settings.CharWidth, 19, title);
    SetColor(TitleColor);
    OutTextXY(Width / 2 + Settings.CharWidth + 1, 18, title);
    SetColor(Settings.WindowColor % 8 + 1);
    Line(9, 20, Width - 10, 20);
    SetColor(15);
    Line(9, 21, Width - 10, 21);
  }
  ShowMouse();
  Group::Draw();
}

void FramedGroup::Insert(View* view) {
  if (view == nullptr) return;
  view->MoveBy(9, Title == nullptr ? 9 : 23);
  Group::Insert(view);
  // The 9 leaves room for the right frame. A view given x 10 and width 100 in a group at 50 has
  // OriginX 69, so right is 69 + 100 - 50 + 9 = 128.
  const int right = view->OriginX + view->Width - OriginX + 9;
  if (right > Width) Width = static_cast<int16_t>(right);
  const int bottom = view->OriginY + view->Height - OriginY + 9;
  if (bottom > Height) Height = static_cast<int16_t>(bottom);
  // Never past the screen's last column and row (both ends belong to the group).
  if (OriginX + Width > GetMaxX()) Width = static_cast<int16_t>(std::max(0, GetMaxX() - OriginX));
  if (OriginY + Height > GetMaxY()) Height = static_cast<int16_t>(std::max(0, GetMaxY() - OriginY));
}

namespace {

// The rectangle inside the frame that marks the active window.
void ActiveMark(const FramedGroup* group, int color) {
  // A border of 1 puts the rectangle at 2, between the outer relief at 0 and the inner one at 5.
  const int b = Settings.BorderWidth;
  HideMouse();
  SetViewportToBounds(group);
  SetColor(color);
  SetLineStyle(SolidLn, 0, b);
  Rectangle(b + 1, b + 1, group->Width - (b + 1), group->Height - (b + 1));
  SetLineStyle(SolidLn, 0, NormWidth);
  ShowMouse();
}

}  // namespace

void FramedGroup::Activate() {
  // Before the first Draw there is nothing on screen to mark. Delete calls Activate again on an
  // active group, which just repaints the same mark.
  if ((State & stExposed) && Settings.BorderWidth != 0) ActiveMark(this, Settings.SelectionColor);
  Group::Activate();
}

void FramedGroup::Deactivate() {
  Group::Deactivate();
  if ((State & stExposed) && Settings.BorderWidth != 0) ActiveMark(this, Settings.WindowColor);
}

void FramedGroup::HandleEvent(Event& event) {
  // The sub-views get the click first; only a left press still left over inside the bounds is
  // cleared below.
  Group::HandleEvent(event);
  // Clicks never fall through a framed group to what lies behind it.
  if (event.Kind == evMouse && (event.Condition & mcLeftPressed) && ContainsPoint(event.X, event.Y))
    ClearEvent(event);
}
