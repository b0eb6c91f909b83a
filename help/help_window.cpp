#include "help/help_window.h"

#include <algorithm>
#include <string>

#include "controls/scroll_bar.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/runtime.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"

namespace {

// Inside the pane text sits in cells of 8 by 10 pixels.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 10;

// Three quarters of the free width: with GetMaxX() 639, a 16-pixel bar and CharWidth 9, 605 * 3 /
// 32 gives 56 columns.
uint16_t PaneColumns() {
  return uint16_t(Div((GetMaxX() - Settings.ScrollBarSize - 18) * 3, (Settings.CharWidth - 1) * 4));
}

uint16_t PaneLines() { return uint16_t(Div((GetMaxY() - 74) * 3, Settings.LineHeight * 4)); }

int16_t WindowWidth() { return int16_t(Settings.CharWidth * PaneColumns() + Settings.ScrollBarSize + 18); }

int16_t WindowHeight() { return int16_t(Settings.LineHeight * PaneLines() + 74); }

// Line numbers the scroll bar can stand for.
int16_t LastLine(HelpTopic& topic) { return int16_t(std::clamp<int32_t>(LineCount(topic) - 1, 0, INT16_MAX)); }

}  // namespace

HelpWindow::HelpWindow(HelpFile* file, uint16_t context, uint16_t help_context, uint16_t index_context)
    : Window(CenteredLeft(WindowWidth()), CenteredTop(WindowHeight()), CenteredRight(WindowWidth()),
             CenteredBottom(WindowHeight()), "AIDE",
             Settings.HelpWindowColor, 0),
      File(file),
      Topic(nullptr),
      Rows(uint16_t(PaneLines() - 1)),
      Columns(PaneColumns()),
      HelpOnHelpContext(help_context),
      IndexContext(index_context),
      FirstContext(context) {
  const int16_t lines_height = int16_t(Height - 74);
  Scroller = new ScrollBar(int16_t(Width - Settings.ScrollBarSize - 8), 0, lines_height, true);
  Insert(Scroller);
  // The scroll bar has widened the window by its frame: the buttons go by the new width.
  const int16_t y = int16_t(Height - 64);
  int16_t x = 10;
  if (HelpOnHelpContext != 0) {
    Insert(new Button(x, y, 80, 24, cmdHelp, kbF1, "Ai~de"_cp, 0));
    x = int16_t(x + 90);
  }
  if (IndexContext != 0) {
    Insert(new Button(x, y, 80, 24, cmdHelpIndex, 0, "~Index"_cp, 0));
    x = int16_t(x + 90);
  }
  BackButton = new Button(x, y, 80, 24, cmdHelpBack, 0, "~Retour"_cp, 0);
  BackButton->Disable();
  Insert(BackButton);
  Insert(new Button(int16_t(Width - 110), y, 80, 24, cmdCancel, kbEsc, "~Annule"_cp, 0));
  try {
    Topic = LoadTopic(*File, FirstContext);
  } catch (...) {
    // A first page the heap cannot hold ends the program: the window's parts and
    // the file go back first.
    Window::Done(false);
    delete File;
    File = nullptr;
    throw;
  }
  SetWidth(*Topic, Columns);
  PlaceRefs();
  Scroller->SetParams(0, 0, LastLine(*Topic), int16_t(Rows), 1);
}

// The base is told not to release, so that the object still exists while File and Topic are
// deleted; delete this comes last.
void HelpWindow::Done(bool release) {
  Window::Done(false);
  delete File;
  File = nullptr;
  delete Topic;
  Topic = nullptr;
  if (release) delete this;
}

void HelpWindow::PlaceRefs() {
  places_.clear();
  for (uint16_t i = 1; i <= Topic->RefCount; ++i) places_.push_back(RefPosition(*Topic, i));
}

bool HelpWindow::Followable(uint16_t i) const {
  return i >= 1 && i <= places_.size() && places_[i - 1].Target >= 0;
}

// StepSelection would loop forever without a followable reference, so HandleEvent asks this first.
bool HelpWindow::AnyFollowable() const {
  return std::any_of(places_.begin(), places_.end(), [](const RefPlace& p) { return p.Target >= 0; });
}

void HelpWindow::Draw() {
  Window::Draw();
  HideMouse();
  SetViewportToBounds(this);
  SetColor(0);
  Rectangle(9, 23, Width - 9, Height - 51);
  ShowMouse();
  DrawPane();
}

void HelpWindow::PaneViewport() {
  SetViewPort(OriginX + 10, OriginY + 24, OriginX + Width - Settings.ScrollBarSize - 10, OriginY + Height - 52,
              true);
}

void HelpWindow::DrawPane() {
  // A vertical swipe over the text carries it with the finger, line by line.
  SetSwipeArea(this, SwipeArea{OriginX + 10, OriginY + 24, Width - Settings.ScrollBarSize - 20, Height - 76, 0,
                               kCellHeight, true});
  HideMouse();
  PaneViewport();
  SetFillStyle(SolidFill, Settings.HelpBackColor);
  Bar(0, 0, Width, Height);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  for (int j = 1; j <= Rows; ++j) {
    const int32_t number = Top + j;
    const std::string line = GetLine(*Topic, number);
    const int y = 4 + kCellHeight * (j - 1);
    const bool heading = !line.empty() && line[0] == '%';
    SetColor(heading ? Settings.HelpHeadingColor : Settings.HelpTextColor);
    OutTextXY(4, y, heading ? std::string_view(line).substr(1) : std::string_view(line));
    // Every reference is looked at on every row, not one cursor walked forward
    // through them: a file may list its references out of the order of the text,
    // and the walk would then miss those that come back to an earlier line.
    for (uint16_t i = 1; i <= places_.size(); ++i) {
      const RefPlace& place = places_[i - 1];
      if (place.Line != number) continue;
      // A span outside its line shows what of it the line holds.
      const size_t from = size_t(std::clamp<int32_t>(place.Column, 0, int32_t(line.size())));
      const std::string_view span = std::string_view(line).substr(from, place.Length);
      SetColor(place.Target == -1 ? Settings.HelpMarkColor : Settings.HelpLinkColor);
      OutTextXY(place.Column <= 0 ? 4 : kCellWidth * place.Column + 5, y + 1, span);
      if (i == Selected && place.Target != -1) DrawSelection(Settings.HelpSelectColor);
    }
  }
  ShowMouse();
}

void HelpWindow::DrawSelection(uint8_t color) {
  if (Selected < 1 || Selected > places_.size()) return;
  const RefPlace& place = places_[Selected - 1];
  HideMouse();
  PaneViewport();
  SetColor(color);
  const int row = place.Line - Top;
  Rectangle(kCellWidth * place.Column + 2, kCellHeight * row - 8, kCellWidth * (place.Column + place.Length) + 5,
            kCellHeight * row + 3);
  ShowMouse();
}

void HelpWindow::ShowSelection() {
  if (Selected < 1 || Selected > places_.size()) return;
  const int32_t line = places_[Selected - 1].Line;
  int32_t top = Top;
  if (line - 1 < top) top = line - 1;
  if (top + Rows < line) top = line - Rows;
  if (top == Top) return DrawSelection(Settings.HelpSelectColor);
  // The pane is drawn again when the scroll bar reports its new value; a value it
  // cannot take (a line before the first) comes back clamped.
  Top = int16_t(std::clamp<int32_t>(top, INT16_MIN, INT16_MAX));
  Scroller->SetValue(Top);
  if (Scroller->Value != Top) {
    Top = Scroller->Value;
    DrawPane();
  }
}

void HelpWindow::StepSelection(bool forward) {
  const auto count = uint16_t(places_.size());
  // Erased while Selected still names the old reference.
  DrawSelection(Settings.HelpBackColor);
  // Wraps at both ends, and with a single followable reference comes back to it.
  do {
    if (forward)
      Selected = Selected >= count ? 1 : uint16_t(Selected + 1);
    else
      Selected = Selected <= 1 ? count : uint16_t(Selected - 1);
  } while (!Followable(Selected));
  ShowSelection();
}

void HelpWindow::ShowTopic(int32_t context) {
  if (context < 0) return;
  delete Topic;
  Topic = nullptr;  // a page the heap cannot hold ends the program while loading
  Topic = LoadTopic(*File, context);
  SetWidth(*Topic, Columns);
  PlaceRefs();
  Selected = 1;
  Top = 0;
  DrawPane();
  Scroller->SetParams(0, 0, LastLine(*Topic), int16_t(Rows), 1);
  if (context != FirstContext)
    BackButton->Enable();
  else
    BackButton->Disable();
}

void HelpWindow::HandleEvent(Event& event) {
  if (State & stActive) {
    if (event.Kind == evKey && (event.KeyCode == kbTab || event.KeyCode == kbShiftTab)) {
      // Without a reference to follow, the keys move the focus among the buttons.
      if (AnyFollowable()) {
        StepSelection(event.KeyCode == kbTab);
        ClearEvent(event);
      }
    } else if (event.Kind == evKey && event.KeyCode == kbEnter) {
      if (Followable(Selected)) ShowTopic(places_[Selected - 1].Target);
      ClearEvent(event);
    } else if (event.Kind == evMouse && (event.Condition & mcLeftPressed) && ContainsPoint(event.X, event.Y)) {
      const int x = event.X - OriginX - 16, y = event.Y - OriginY - 30;
      if (0 <= x && x < Width - Settings.ScrollBarSize - 32 && 0 < y && y < Height - 88) {
        const int32_t line = Top + y / kCellHeight + 1;
        const int32_t column = x / kCellWidth;
        for (uint16_t i = 1; i <= places_.size(); ++i) {
          const RefPlace& place = places_[i - 1];
          if (place.Target < 0 || place.Line != line || column < place.Column ||
              column >= place.Column + place.Length)
            continue;
          if (event.Double) {
            ShowTopic(place.Target);
          } else {
            DrawSelection(Settings.HelpBackColor);
            Selected = i;
            ShowSelection();
          }
          break;
        }
        ClearEvent(event);
      }
    } else if (event.Kind == evMessage && event.Message == msgScrollBarChanged && event.Info == Scroller) {
      Top = Scroller->Value;
      DrawPane();
      ClearEvent(event);
    }
  }
  Window::HandleEvent(event);
  if (event.Kind != evCommand) return;
  switch (event.Command) {
    case cmdHelp:
      if (HelpOnHelpContext != 0) ShowTopic(HelpOnHelpContext);
      ClearEvent(event);
      break;
    case cmdHelpIndex:
      if (IndexContext != 0) ShowTopic(IndexContext);
      ClearEvent(event);
      break;
    case cmdHelpBack:
      ShowTopic(FirstContext);
      ClearEvent(event);
      break;
    default:
      break;
  }
}
