// Drop-down lists: closed they show nothing; open they copy the screen beneath,
// draw and frame their selection, and put the screen back when closed.
#include "controls/drop_down_list.h"

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "support/recording_window.h"
#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "settings/record/settings_record.h"
#include "windows/screen_save.h"

namespace {

constexpr int T = 15;

StringList* Strings(int count) {
  auto* list = new StringList(static_cast<int16_t>(count), 1);
  for (int i = 0; i < count; ++i) list->Insert(NewStr("Port " + std::to_string(i)));
  return list;
}

// The owner of a drop-down list, as a combo box is: the list is not inserted,
// and it gets every event first while open.
class HostWindow : public RecordingWindow {
 public:
  HostWindow() : RecordingWindow(100, 100, 500, 400) {}
  void HandleEvent(Event& event) override {
    if (Dropped != nullptr && Dropped->Open) Dropped->HandleEvent(event);
    RecordingWindow::HandleEvent(event);
  }
  void Done(bool release) override {
    if (Dropped != nullptr) Dropped->Done(true);
    Dropped = nullptr;
    RecordingWindow::Done(release);
  }
  DropDownList* Dropped = nullptr;
};

class DropDownListTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Settings.ListBarColor = 12;
    host = new HostWindow;
    host->Insert(NewFocusView(300, 10));
    app->Insert(host);
    app->Activate();
    // At absolute (150, 160), as a combo box places it: 9 columns, 5 rows.
    list = new DropDownList(150, 160, 9, 5, 0, Strings(8));
    list->Owner = host;
    host->Dropped = list;
    x1 = list->OriginX - 1;
    y1 = list->OriginY - 1;
    x2 = list->OriginX + list->Width + 1;
    y2 = list->OriginY + list->Height + 1;
    // Something to cover: a pattern that differs from pixel to pixel.
    FullScreenViewport();
    for (int y = y1 - 3; y <= y2 + 3; ++y)
      for (int x = x1 - 3; x <= x2 + 3; ++x) PutPixel(x, y, (x * 3 + y) % 16);
    beneath = Capture();
  }
  std::vector<uint8_t> Capture() const {
    std::vector<uint8_t> pixels;
    for (int y = y1 - 3; y <= y2 + 3; ++y)
      for (int x = x1 - 3; x <= x2 + 3; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // What a combo box does to open its list.
  void Open() {
    list->Open = true;
    list->Draw();
    list->Activate();
  }
  bool FrameOn(int line) const {
    return Pixel(list->OriginX + 2, list->OriginY + 10 * line + 7) == 12 &&
           Pixel(list->OriginX + list->Width - T - 2, list->OriginY + 10 * line + 7) == 12;
  }
  void Key(uint16_t key) {
    Display().Key(key);
    Play();
  }

  HostWindow* host = nullptr;
  DropDownList* list = nullptr;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<uint8_t> beneath;
};

TEST_F(DropDownListTest, BuiltClosedQuietAndUnfocusable) {
  EXPECT_FALSE(list->Open);
  EXPECT_EQ(list->SaveUnder, nullptr);
  EXPECT_FALSE(list->Notify);
  EXPECT_EQ(list->Options & (opSelectable | opFocusable), 0);
  EXPECT_EQ(list->Width, 8 * 9 + T + 7);
  EXPECT_EQ(list->Scroller->Maximum, 7);
}

TEST_F(DropDownListTest, AfterARepaintOfTheWholeScreenClosingShowsTheRepaintedScreen) {
  Open();
  // The repaint: what lies under the list drawn anew, then the list over it.
  FullScreenViewport();
  for (int y = y1 - 3; y <= y2 + 3; ++y)
    for (int x = x1 - 3; x <= x2 + 3; ++x) PutPixel(x, y, (x + y * 5) % 16);
  const std::vector<uint8_t> repainted = Capture();
  ++ScreenRepaints;
  list->Draw();
  list->Hide();
  EXPECT_EQ(Capture(), repainted);
  EXPECT_FALSE(ScreenRepaintDue);
}

TEST_F(DropDownListTest, ClosedItDrawsNothing) {
  list->Draw();
  list->Activate();
  list->DrawSelection(12);
  list->Scroller->SetValue(3);
  EXPECT_EQ(Capture(), beneath);
  EXPECT_FALSE(list->State & stActive);
  EXPECT_EQ(list->SaveUnder, nullptr);
  EXPECT_EQ(list->Selected, 0);  // a closed list does not follow its scroll bar
}

TEST_F(DropDownListTest, OpenItCoversTheScreenAndClosedItPutsItBack) {
  Open();
  Snapshot("drop_down_list_open");
  ASSERT_NE(list->SaveUnder, nullptr);
  EXPECT_TRUE(list->State & stActive);
  EXPECT_NE(Capture(), beneath);
  EXPECT_EQ(Pixel(x1, y1), 0);  // the active mark one pixel outside
  EXPECT_EQ(Pixel(x2, y2), 0);
  EXPECT_EQ(Pixel(list->OriginX + 1, list->OriginY + 1), Settings.ListColor);
  EXPECT_TRUE(FrameOn(0));
  // The keys reach it through its owner; the owner hears no selection change.
  Key(kbDown);
  Key(kbDown);
  EXPECT_EQ(list->Selected, 2);
  EXPECT_TRUE(FrameOn(2));
  EXPECT_FALSE(FrameOn(0));
  EXPECT_TRUE(host->Heard.empty());
  // Hiding restores every pixel it covered, the mark included.
  list->Hide();
  EXPECT_FALSE(list->Open);
  EXPECT_EQ(list->SaveUnder, nullptr);
  EXPECT_EQ(Capture(), beneath);
  // The selection survives; reopening frames it again.
  EXPECT_EQ(list->Selected, 2);
  Open();
  EXPECT_TRUE(FrameOn(2));
  list->Hide();
  EXPECT_EQ(Capture(), beneath);
}

TEST_F(DropDownListTest, TheSavedScreenIsTakenOnceWhileOpen) {
  Open();
  ScreenSave* saved = list->SaveUnder;
  list->Draw();  // a redraw while open keeps the first copy
  EXPECT_EQ(list->SaveUnder, saved);
  list->Hide();
  EXPECT_EQ(Capture(), beneath);
}

TEST_F(DropDownListTest, DeactivatingAnOpenListClosesIt) {
  Open();
  list->Deactivate();
  EXPECT_FALSE(list->Open);
  EXPECT_FALSE(list->State & stActive);
  EXPECT_EQ(Capture(), beneath);
  list->Deactivate();  // closed: nothing
  EXPECT_EQ(Capture(), beneath);
}

TEST_F(DropDownListTest, EnterAndDoubleClicksChooseThroughTheOwner) {
  Open();
  Key(kbDown);
  Key(kbEnter);
  EXPECT_EQ(host->Messages(), (std::vector<uint16_t>{msgListItemChosen}));
  EXPECT_EQ(host->Heard[0].Sender, list);
  EXPECT_EQ(list->GetText(list->Selected), "Port 1");
  host->Heard.clear();
  // A click selects line 3; the second click on the same spot chooses it.
  const int x = list->OriginX + 20, y = list->OriginY + 4 + 30 + 3;
  Display().Click(x, y);
  Play();
  EXPECT_EQ(list->Selected, 3);
  EXPECT_TRUE(host->Heard.empty());
  Display().Click(x, y);
  Play();
  EXPECT_EQ(host->Messages(), (std::vector<uint16_t>{msgListItemChosen}));
  // Holding the down arrow of its scroll bar scrolls it: item 5 off screen goes
  // to the second line.
  ScrollBar* bar = list->Scroller;
  Display().MouseMove(bar->OriginX + 7, bar->OriginY + bar->Height - 4);
  Display().MouseDown();
  Display().Wait(uint32_t(2 * Settings.MouseRepeat - Settings.MouseRepeat / 2));
  Display().MouseUp();
  Play();
  EXPECT_EQ(list->Selected, 5);
  EXPECT_EQ(list->Top, 4);
  EXPECT_TRUE(FrameOn(1));
  list->Hide();
  EXPECT_EQ(Capture(), beneath);
}

TEST_F(DropDownListTest, ClearItemsEmptiesResetsAndCloses) {
  Open();
  Key(kbEnd);
  ASSERT_EQ(list->Selected, 7);
  const uint32_t used = HeapUsed();
  list->ClearItems();
  EXPECT_LT(HeapUsed(), used);
  EXPECT_EQ(list->Items->Count, 0);
  EXPECT_EQ(list->Items->Capacity, 0);
  EXPECT_EQ(list->Items->Items, nullptr);
  EXPECT_EQ(list->Scroller->Value, 0);
  EXPECT_EQ(list->Scroller->Maximum, 0);
  EXPECT_EQ(list->Scroller->PageStep, 5);
  EXPECT_FALSE(list->Open);
  EXPECT_EQ(Capture(), beneath);
}

TEST_F(DropDownListTest, DestroyingAnOpenListPutsTheScreenBack) {
  Open();
  host->Dropped = nullptr;
  list->Done(true);
  EXPECT_EQ(Capture(), beneath);
}

}  // namespace
