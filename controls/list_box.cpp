/*
 * Shows a window of Rows items starting at Top and keeps Selected in step with the scroll bar.
 * Home, End and single clicks only set the scroll bar's value; its change message then comes to
 * HandleEvent, which moves the frame or scrolls the items and tells the owner. Code that writes
 * Selected directly leaves the scroll bar behind.
 */
#include "controls/list_box.h"

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/focus_mark.h"

ListBox::ListBox(int16_t x, int16_t y, int16_t columns, int16_t rows, uint16_t help_context,
                 StringList* items)
    : Group(x, y, static_cast<int16_t>(Settings.CharWidth * columns + ScrollBar::Thickness() + 7),
            static_cast<int16_t>(Settings.LineHeight * rows + 8), help_context),
      Scroller(new ScrollBar(static_cast<int16_t>(Width - ScrollBar::Thickness()), 0, Height, true)),
      Items(items),
      Columns(columns),
      Rows(rows) {
  Insert(Scroller);
  const int16_t count = ItemCount();
  Scroller->SetParams(0, 0, static_cast<int16_t>(count > 0 ? count - 1 : 0), rows, 1);
  Options |= opSelectable | opFocusable;
}

int16_t ListBox::ItemCount() const { return Items != nullptr ? Items->Count : 0; }

void ListBox::Done(bool release) {
  // Passing false keeps the object alive until the string list has been disposed of too.
  Group::Done(false);
  if (Items != nullptr) Items->Done();
  Items = nullptr;
  if (release) delete this;
}

void ListBox::Draw() {
  Group::Draw();
  HideMouse();
  SetViewportToBounds(this);
  SetColor(0);
  Rectangle(0, 0, Width - ScrollBar::Thickness() - 1, Height);
  ShowMouse();
  DrawItems();
}

void ListBox::DrawItems() {
  if (Items == nullptr) return;
  const int16_t count = ItemCount();
  // With 12 items, Top 8 and 10 rows, 4 items remain and the last index is 11; with 30 items it is
  // 17.
  const int last = count - Top > Rows ? Top + Rows - 1 : count - 1;
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, Settings.ListColor);
  Bar(1, 1, Width - ScrollBar::Thickness() - 1, Height - 1);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(Settings.ListTextColor);
  for (int index = Top; index <= last; ++index) {
    const std::string text = GetText(static_cast<int16_t>(index));
    OutTextXY(4, 4 + Settings.LineHeight * (index - Top),
              std::string_view(text).substr(0, Columns > 0 ? static_cast<size_t>(Columns) : 0));
  }
  ShowMouse();
  // The bar above has painted over the frame, so an active list draws it again.
  if (count > 0 && (State & stActive)) DrawSelection(Settings.ListBarColor);
}

// The line comes from Selected and Top, so a frame must be erased, by drawing it in the list
// colour, before either of them changes.
void ListBox::DrawSelection(uint8_t color) {
  const int y = Settings.LineHeight * (Selected - Top);
  HideMouse();
  SetViewportToBounds(this);
  SetColor(color);
  Rectangle(2, y + 2, Width - ScrollBar::Thickness() - 2, y + 12);
  ShowMouse();
}

void ListBox::Activate() {
  Group::Activate();
  if (!(State & stExposed)) return;
  DrawFocusMark(this, 0);
  if (ItemCount() > 0) DrawSelection(Settings.ListBarColor);
}

void ListBox::Deactivate() {
  Group::Deactivate();
  if (!(State & stExposed)) return;
  DrawFocusMark(this, Settings.WindowColor);
  if (ItemCount() > 0) DrawSelection(Settings.ListColor);
}

std::string ListBox::GetText(int16_t index) {
  if (Items == nullptr) return {};
  return std::string(StrView(Items->At(index)));
}

void ListBox::ChooseItem() { SendMessage(Owner, msgListItemChosen, this); }

void ListBox::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (!(State & stActive)) return;
  const int16_t count = ItemCount();
  if (event.Kind == evKey) {
    switch (event.KeyCode) {
      case kbEnter:
        if (count > 0) ChooseItem();
        break;
      case kbHome:
        Scroller->SetValue(0);
        break;
      case kbEnd:
        Scroller->SetValue(static_cast<int16_t>(count - 1));
        break;
      default:
        // Leaves the key uncleared for others to handle.
        return;
    }
    ClearEvent(event);
  } else if (event.Kind == evMouse && (event.Condition & mcLeftPressed) && ContainsPoint(event.X, event.Y)) {
    const int px = event.X - OriginX - 4, py = event.Y - OriginY - 4;
    if (0 <= px && px <= Width - ScrollBar::Thickness() - 3 && 0 <= py && py <= Height - 4) {
      // A double click does not look at its own row: the item chosen is the one already selected.
      if (event.Double && count > 0) {
        ChooseItem();
      } else {
        const int row = py / Settings.LineHeight + Top;
        if (row < count) Scroller->SetValue(static_cast<int16_t>(row));
      }
    }
    ClearEvent(event);
  } else if (event.Kind == evMessage && event.Message == msgScrollBarChanged &&
             event.Info == Scroller) {
    const int16_t value = Scroller->Value;
    DrawSelection(Settings.ListColor);
    if (Top <= value && value < Top + Rows) {
      Selected = value;
      DrawSelection(Settings.ListBarColor);
    } else {
      // Off screen: the selected item becomes the second visible line.
      Top = value <= 1 ? value : static_cast<int16_t>(value - 1);
      Selected = value;
      DrawSelection(Settings.ListBarColor);
      DrawItems();
    }
    ClearEvent(event);
    if (Notify && count > 0) SendMessage(Owner, msgListSelectionChanged, this);
  }
}
