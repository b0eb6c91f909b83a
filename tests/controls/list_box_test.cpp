// List boxes: geometry, drawing, the selection frame, keys and clicks, the
// scroll-to-second-line rule, choosing with Enter and double clicks.
#include "controls/list_box.h"

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "support/recording_window.h"
#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "settings/record/settings_record.h"

namespace {

constexpr int T = 15;

StringList* Strings(int count, const std::string& stem = "Item ") {
  auto* list = new StringList(static_cast<int16_t>(count), 1);
  for (int i = 0; i < count; ++i) list->Insert(NewStr(stem + std::to_string(i)));
  return list;
}

// A window holding a focus view and then a list of 12 columns and 5 rows; the
// list is shown with distinct colours for its text and its selection frame.
class ListBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Settings.ListTextColor = 1;
    Settings.ListBarColor = 12;
  }
  ListBox* Show(StringList* items, int16_t rows = 5) {
    window = new RecordingWindow(100, 100, 500, 400);
    focus = NewFocusView(300, 10);
    window->Insert(focus);
    list = new ListBox(20, 10, 12, rows, 7, items);
    window->Insert(list);
    app->Insert(window);
    app->Activate();
    return list;
  }
  void Focus() {
    SetCurrent(window, list);
    window->Heard.clear();
  }
  void Press(std::initializer_list<uint16_t> keys) {
    Display().Keys(keys);
    Play();
  }
  // Screen point on a visible line of the list.
  int LineX() const { return list->OriginX + 30; }
  int LineY(int line) const { return list->OriginY + 4 + 10 * line + 4; }
  uint8_t At(int x, int y) const { return Pixel(list->OriginX + x, list->OriginY + y); }
  // The selection frame's left edge on a visible line.
  bool FrameOn(int line) const {
    return At(2, 10 * line + 2) == 12 && At(2, 10 * line + 12) == 12 &&
           At(list->Width - T - 2, 10 * line + 7) == 12;
  }
  int FramedLines() const {
    int lines = 0;
    for (int line = 0; line < list->Rows; ++line) lines += FrameOn(line);
    return lines;
  }
  // Text ink on a visible line, within the item area.
  int InkOn(int line) const {
    return CountColor(list->OriginX + 3, list->OriginY + 4 + 10 * line, list->OriginX + list->Width - T - 3,
                      list->OriginY + 11 + 10 * line, 1);
  }
  std::vector<uint16_t> Messages(uint16_t message, size_t count) const {
    return std::vector<uint16_t>(count, message);
  }

  RecordingWindow* window = nullptr;
  RecordingView* focus = nullptr;
  ListBox* list = nullptr;
};

TEST_F(ListBoxTest, SizedByColumnsAndRowsWithItsScrollBarOnTheRight) {
  Show(Strings(10));
  EXPECT_EQ(list->Width, 8 * 12 + T + 7);
  EXPECT_EQ(list->Height, 10 * 5 + 8);
  ScrollBar* bar = list->Scroller;
  EXPECT_EQ(bar->Owner, list);
  EXPECT_EQ(bar->OriginX, list->OriginX + list->Width - T);
  EXPECT_EQ(bar->OriginY, list->OriginY);
  EXPECT_EQ(bar->Height, list->Height);
  EXPECT_TRUE(bar->Vertical());
  EXPECT_EQ(bar->Value, 0);
  EXPECT_EQ(bar->Minimum, 0);
  EXPECT_EQ(bar->Maximum, 9);
  EXPECT_EQ(bar->PageStep, 5);
  EXPECT_EQ(bar->ArrowStep, 1);
  EXPECT_EQ(list->Top, 0);
  EXPECT_EQ(list->Selected, 0);
  EXPECT_TRUE(list->Notify);
  EXPECT_EQ(list->HelpContext, 7);
  EXPECT_EQ(list->Options & (opSelectable | opFocusable), opSelectable | opFocusable);
  // Other settings, other sizes; no items give the range 0..0.
  Settings.CharWidth = 9;
  Settings.LineHeight = 12;
  auto* other = new ListBox(0, 0, 4, 3, 0, nullptr);
  EXPECT_EQ(other->Width, 9 * 4 + T + 7);
  EXPECT_EQ(other->Height, 12 * 3 + 8);
  EXPECT_EQ(other->Scroller->Maximum, 0);
  EXPECT_EQ(other->GetText(0), "");
  other->Done(true);
}

TEST_F(ListBoxTest, DrawsTheVisibleItemsCutToTheColumns) {
  StringList* items = Strings(8);
  items->AtInsert(1, NewStr("A rather long item text"));
  Show(items);
  Snapshot("list_box");
  // The frame of the item area and the list colour inside.
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, list->Height), 0);
  EXPECT_EQ(At(list->Width - T - 1, 0), 0);
  EXPECT_EQ(At(1, 1), Settings.ListColor);
  EXPECT_EQ(At(list->Width - T - 1, 20), Settings.ListColor);
  // Five lines of text from x = 4, the long one stopping after 12 characters.
  for (int line = 0; line < 5; ++line) EXPECT_GT(InkOn(line), 0) << line;
  EXPECT_EQ(CountColor(list->OriginX + 4, list->OriginY + 4, list->OriginX + 4 + 8 * 6 - 1,
                       list->OriginY + 11, 1),
            InkOn(0));  // "Item 0" in its six cells
  EXPECT_GT(CountColor(list->OriginX + 4 + 8 * 11, list->OriginY + 14, list->OriginX + 4 + 8 * 12 - 1,
                       list->OriginY + 21, 1),
            0);
  EXPECT_EQ(CountColor(list->OriginX + 4 + 8 * 12, list->OriginY + 14, list->OriginX + list->Width - T - 1,
                       list->OriginY + 21, 1),
            0);
  // Nothing drawn below the fifth line; no frame while the list is not active.
  EXPECT_EQ(CountColor(list->OriginX + 1, list->OriginY + 54, list->OriginX + 100, list->OriginY + 57, 1), 0);
  EXPECT_EQ(FramedLines(), 0);
  // The scroll bar along the right edge.
  EXPECT_EQ(Pixel(list->OriginX + list->Width - T, list->OriginY + 30), 0);
  EXPECT_EQ(Pixel(list->OriginX + list->Width - T + 7, list->OriginY + 37), Settings.ScrollBarColor);
}

TEST_F(ListBoxTest, TheActiveListIsMarkedAndFramesItsSelection) {
  Show(Strings(10));
  const int x = list->OriginX, y = list->OriginY;
  Focus();
  EXPECT_TRUE(list->State & stActive);
  EXPECT_TRUE(FrameOn(0));
  EXPECT_EQ(At(3, 7), Settings.ListColor);  // a frame, not a bar
  EXPECT_EQ(Pixel(x - 1, y - 1), 0);
  EXPECT_EQ(Pixel(x + list->Width + 1, y + list->Height + 1), 0);
  SetCurrent(window, focus);
  EXPECT_EQ(FramedLines(), 0);
  EXPECT_EQ(At(2, 7), Settings.ListColor);
  EXPECT_EQ(Pixel(x - 1, y - 1), Settings.WindowColor);
  EXPECT_EQ(Pixel(x + list->Width + 1, y + 20), Settings.WindowColor);
}

TEST_F(ListBoxTest, OffScreenSelectionsBecomeTheSecondVisibleLine) {
  Show(Strings(10));
  Focus();
  struct Case {
    int16_t from;  // selected, as the scroll bar value, with top as it came
    int16_t to;
    int16_t top, selected;
  };
  // Ten items, five rows.
  for (const Case c : {Case{4, 5, 4, 5}, Case{0, 4, 0, 4}, Case{0, 9, 8, 9}, Case{9, 8, 8, 8},
                       Case{9, 7, 6, 7}, Case{9, 1, 1, 1}, Case{9, 0, 0, 0}, Case{5, 2, 1, 2},
                       Case{0, 3, 0, 3}}) {
    list->Scroller->SetValue(0);
    list->Scroller->SetValue(c.from);
    list->Scroller->SetValue(c.to);
    EXPECT_EQ(list->Top, c.top) << c.from << " -> " << c.to;
    EXPECT_EQ(list->Selected, c.selected) << c.from << " -> " << c.to;
    EXPECT_EQ(FramedLines(), 1) << c.from << " -> " << c.to;
    EXPECT_TRUE(FrameOn(c.selected - c.top)) << c.from << " -> " << c.to;
  }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndTellTheOwner) {
  Show(Strings(10));
  Focus();
  // Item 4 selected on screen; Down selects item 5 off screen: top 4.
  Press({kbDown, kbDown, kbDown, kbDown});
  EXPECT_EQ(list->Selected, 4);
  EXPECT_EQ(list->Top, 0);
  Press({kbDown});
  EXPECT_EQ(list->Selected, 5);
  EXPECT_EQ(list->Top, 4);
  EXPECT_TRUE(FrameOn(1));
  EXPECT_EQ(window->Messages(), Messages(msgListSelectionChanged, 5));
  EXPECT_EQ(window->Heard.back().Sender, list);
  struct Case {
    uint16_t key;
    int16_t top, selected;
  };
  for (const Case c : {Case{kbEnd, 8, 9}, Case{kbUp, 8, 8}, Case{kbPgUp, 2, 3}, Case{kbHome, 0, 0},
                       Case{kbPgDn, 4, 5}, Case{kbCtrlPgDn, 8, 9}, Case{kbCtrlPgUp, 0, 0}}) {
    Press({c.key});
    EXPECT_EQ(list->Top, c.top) << std::hex << c.key;
    EXPECT_EQ(list->Selected, c.selected) << std::hex << c.key;
  }
  // At the top already: no move, nothing told, the key still consumed.
  window->Heard.clear();
  Press({kbUp, kbHome});
  EXPECT_TRUE(window->Heard.empty());
  EXPECT_TRUE(focus->Keys.empty());
}

TEST_F(ListBoxTest, EnterChoosesTheSelectedItem) {
  Show(Strings(10));
  Focus();
  Press({kbDown, kbDown, kbEnter});
  EXPECT_EQ(window->Messages(), (std::vector<uint16_t>{msgListSelectionChanged,
                                                       msgListSelectionChanged, msgListItemChosen}));
  EXPECT_EQ(window->Heard.back().Sender, list);
  EXPECT_EQ(list->Selected, 2);
  EXPECT_EQ(list->GetText(list->Selected), "Item 2");
}

TEST_F(ListBoxTest, AnEmptyListChoosesNothingAndTellsNothing) {
  for (StringList* items : {new StringList(0, 1), static_cast<StringList*>(nullptr)}) {
    Show(items);
    Focus();
    Press({kbEnter, kbDown, kbEnd});
    Display().Click(LineX(), LineY(0));
    Display().Click(LineX(), LineY(0));
    Play();
    EXPECT_TRUE(window->Heard.empty());
    EXPECT_EQ(list->Selected, 0);
    EXPECT_TRUE(focus->Keys.empty());  // Enter and the others were consumed
    Free(window);
  }
}

TEST_F(ListBoxTest, AClickSelectsAndADoubleClickChooses) {
  Show(Strings(10));
  // The list is not current: the first click focuses it and selects line 2.
  Display().Click(LineX(), LineY(2));
  Play();
  EXPECT_EQ(window->Current, list);
  EXPECT_EQ(list->Selected, 2);
  EXPECT_EQ(window->Messages(), (std::vector<uint16_t>{msgListSelectionChanged}));
  // The same spot again: a double click chooses item 2.
  Display().Click(LineX(), LineY(2));
  Play();
  EXPECT_EQ(window->Messages(),
            (std::vector<uint16_t>{msgListSelectionChanged, msgListItemChosen}));
  // A single click elsewhere only selects.
  window->Heard.clear();
  Display().Click(LineX() + 5, LineY(4));
  Play();
  EXPECT_EQ(list->Selected, 4);
  EXPECT_EQ(window->Messages(), (std::vector<uint16_t>{msgListSelectionChanged}));
  // The bottom pixels of the area reach the line after the last visible one.
  window->Heard.clear();
  Display().Click(LineX(), list->OriginY + list->Height);
  Play();
  EXPECT_EQ(list->Selected, 5);
  EXPECT_EQ(list->Top, 4);
}

TEST_F(ListBoxTest, ClicksBelowTheLastItemOrOnTheFrameSelectNothing) {
  Show(Strings(3));
  Focus();
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{LineX(), LineY(3)}, Case{LineX(), LineY(4)},
                       Case{list->OriginX + 1, LineY(1)}, Case{LineX(), list->OriginY + 2}}) {
    Display().Click(c.x, c.y);
    Display().Wait(10);
    Display().MouseMove(0, 0);  // no double click from the next one
    Play();
    EXPECT_EQ(list->Selected, 0) << c.x << "," << c.y;
  }
  EXPECT_TRUE(window->Heard.empty());
}

TEST_F(ListBoxTest, TheScrollBarArrowsMoveTheSelection) {
  Show(Strings(10));
  Focus();
  ScrollBar* bar = list->Scroller;
  // Held on the down arrow for three periods.
  Display().MouseMove(bar->OriginX + 7, bar->OriginY + bar->Height - 5);
  Display().MouseDown();
  Display().Wait(uint32_t(3 * Settings.MouseRepeat - Settings.MouseRepeat / 2));
  Display().MouseUp();
  Play();
  EXPECT_EQ(list->Selected, 3);
  EXPECT_EQ(window->Messages(), Messages(msgListSelectionChanged, 3));
  // Dragging the thumb to the bottom: the last item, on the second line.
  Display().MouseMove(bar->OriginX + 7, bar->OriginY + bar->ThumbPosition() + 3);
  Display().MouseDown();
  Display().MouseMove(bar->OriginX + 7, bar->OriginY + bar->Height);
  Display().MouseUp();
  Play();
  EXPECT_EQ(list->Selected, 9);
  EXPECT_EQ(list->Top, 8);
  EXPECT_TRUE(FrameOn(1));
}

TEST_F(ListBoxTest, DoneDestroysTheStringList) {
  const uint32_t before = HeapUsed();
  auto* box = new ListBox(0, 0, 10, 4, 0, Strings(6));
  EXPECT_GT(HeapUsed(), before);
  box->Done(true);
  EXPECT_EQ(HeapUsed(), before);
}

}  // namespace
