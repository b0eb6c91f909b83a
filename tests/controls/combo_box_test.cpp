// Combo boxes: geometry, data, the drop-down list opened and closed by keys and
// the mouse, and what the owner hears.
#include "controls/combo_box.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/check_box.h"
#include "controls/string_list.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"
#include "support/new_combo_box.h"
#include "support/snapshot_folder.h"
#include "value_controls_fixture.h"
#include "platform/pc/heap.h"
#include "views/group.h"
#include "windows/button.h"

namespace {

StringList* Items(std::initializer_list<const char*> names) {
  auto* list = new StringList(static_cast<int16_t>(names.size()), 1);
  for (const char* name : names) list->Insert(NewStr(name));
  return list;
}

StringList* PrinterTypes() {
  return Items({"Ascii", "Epson", "HP", "IBM", "Laser Ibm", "PostScript"});
}

// A length-prefixed record of at least size bytes. Built by appending, so no write
// can pass its end, whatever size is asked (GCC's -O3 saw one in a copy into place).
std::vector<uint8_t> Record(const std::string& text, size_t size) {
  std::vector<uint8_t> record;
  record.reserve(std::max(size, text.size() + 1));
  record.push_back(static_cast<uint8_t>(text.size()));
  record.insert(record.end(), text.begin(), text.end());
  if (record.size() < size) record.resize(size, 0);
  return record;
}

std::string Shown(const ComboBox* combo) {
  return std::string(reinterpret_cast<const char*>(combo->Line->Text + 1), combo->Line->Text[0]);
}

class ComboBoxTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    first = new CheckBox(10, 100, 0);
    combo = new ComboBox(10, 10, 10, 10, PrinterTypes(), false, 0);
    Show({first, combo});
    SetCurrent(window, combo);
  }
  std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2) const {
    std::vector<uint8_t> pixels;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // The screen where the open list lies, with its one-pixel margin.
  std::vector<uint8_t> UnderList() const {
    const DropDownList* list = combo->List;
    return Capture(list->OriginX - 1, list->OriginY - 1, list->OriginX + list->Width + 1,
                   list->OriginY + list->Height + 1);
  }
  View* DropButton() const { return combo->Line->Next; }
  CheckBox* first = nullptr;
  ComboBox* combo = nullptr;
};

TEST_F(ComboBoxTest, LineButtonAndListBelow) {
  const int16_t x = combo->Line->OriginX, y = combo->Line->OriginY;
  EXPECT_EQ(x, window->OriginX + 9 + 10);
  EXPECT_EQ(y, window->OriginY + 23 + 10);
  EXPECT_EQ(combo->Width, 0);
  EXPECT_EQ(combo->Height, 0);
  EXPECT_EQ(combo->Line->Width, 8 * 10 + 16);
  EXPECT_EQ(combo->Line->Height, 23);
  ASSERT_NE(dynamic_cast<ReadOnlyLine*>(combo->Line), nullptr);
  auto* button = dynamic_cast<CloseBox*>(DropButton());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->OriginX, x + combo->Line->Width + 2);
  EXPECT_EQ(button->OriginY, y);
  EXPECT_EQ(button->Width, Settings.ScrollBarSize - 2);
  EXPECT_EQ(button->Height, 23);
  EXPECT_EQ(button->Command, cmdDropDown);
  EXPECT_EQ(button->ShortcutKey, kbDown);
  EXPECT_EQ(StrView(button->Caption), "\x1F");
  EXPECT_EQ(combo->List->OriginX, x + 2);
  EXPECT_EQ(combo->List->OriginY, y + 23);
  EXPECT_EQ(combo->List->Columns, 11);
  EXPECT_EQ(combo->List->Rows, 5);
  EXPECT_EQ(combo->List->Owner, combo);
  EXPECT_FALSE(combo->List->Open);
  EXPECT_EQ(Shown(combo), "Ascii");
  EXPECT_EQ(combo->Count(), 6);
  EXPECT_EQ(combo->DataSize(), 11);
  Snapshot("combo_box_closed");
}

TEST_F(ComboBoxTest, WithoutItemsThereIsNoComboBox) {
  EXPECT_EQ(NewComboBox(0, 0, 4, 4, nullptr, false, 0), nullptr);
  ComboBox* made = NewComboBox(0, 0, 4, 4, Items({"PRN"}), false, 0);
  ASSERT_NE(made, nullptr);
  made->Done(true);
  // The constructor itself fails, for both kinds, and leaves nothing on the heap.
  const uint32_t used = HeapUsed();
  for (bool editable : {false, true}) {
    ComboBox* none = nullptr;
    EXPECT_THROW(none = new ComboBox(0, 0, 4, 4, nullptr, editable, 0), std::invalid_argument);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(HeapUsed(), used);
}

// SetData on a read-only and on an editable combo box: what is selected, shown and read back.
TEST_F(ComboBoxTest, SetDataSelectsTheItemOrWhatTheKindAllows) {
  struct Case {
    bool editable;
    std::string text;
    int16_t index;
    int16_t count;
    std::string shown;
  } cases[] = {
      {false, "PostScript", 5, 6, "PostScript"},
      {false, "HP", 2, 6, "HP"},
      {false, "hp", 0, 6, "Ascii"},  // case counts
      {false, "Canon", 0, 6, "Ascii"},
      {true, "IBM", 3, 6, "IBM"},
      {true, "Canon", 6, 7, "Canon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* box = new ComboBox(0, 0, 10, 10, PrinterTypes(), c.editable, 0);
    EXPECT_EQ(box->Editable, c.editable);
    box->SetData(Record(c.text, 11).data());
    EXPECT_EQ(box->GetIndex(), c.index);
    EXPECT_EQ(box->Count(), c.count);
    EXPECT_EQ(Shown(box), c.shown);
    std::vector<uint8_t> back(11, 0xAA);
    box->GetData(back.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data() + 1), back[0]), c.shown);
    box->Done(true);
  }
}

TEST_F(ComboBoxTest, AnEmptyListTakesTheTextOfSetData) {
  auto* box = new ComboBox(0, 0, 4, 4, new StringList(0, 1), false, 0);
  box->SetData(Record("COM1", 5).data());
  EXPECT_EQ(box->Count(), 1);
  EXPECT_EQ(Shown(box), "COM1");
  box->Done(true);
}

TEST_F(ComboBoxTest, ALengthBeyondTheFieldIsCut) {
  std::vector<uint8_t> record = Record("PostScript", 11);
  record[0] = 200;
  combo->SetData(record.data());
  EXPECT_EQ(combo->GetIndex(), 5);  // "PostScript" is ten characters: the cut one
}

TEST_F(ComboBoxTest, SelectItemIgnoresIndexesBeyondTheItems) {
  combo->SelectItem(3);
  EXPECT_EQ(Shown(combo), "IBM");
  combo->SelectItem(6);
  combo->SelectItem(-1);
  EXPECT_EQ(combo->GetIndex(), 3);
  EXPECT_EQ(combo->List->Scroller->Value, 3);
  EXPECT_EQ(combo->List->Scroller->Maximum, 5);
}

TEST_F(ComboBoxTest, AddStringResetsTheScrollBar) {
  combo->SelectItem(4);
  combo->AddString("Canon");
  EXPECT_EQ(combo->Count(), 7);
  EXPECT_EQ(combo->List->Scroller->Value, 0);
  EXPECT_EQ(combo->List->Scroller->Maximum, 6);
}

TEST_F(ComboBoxTest, TheTriangleOpensAndEnterChooses) {
  const std::vector<uint8_t> before = UnderList();
  Display().Click(DropButton()->OriginX + 5, DropButton()->OriginY + 10);
  Soon([this, before] {
    EXPECT_TRUE(combo->List->Open);
    EXPECT_NE(UnderList(), before);
    EXPECT_TRUE(combo->List->State & stActive);
    Headless()->SaveSnapshot(SnapshotPath("combo_box_open.png"));
  });
  Press({kbDown, kbDown, kbEnter});
  EXPECT_FALSE(combo->List->Open);
  EXPECT_EQ(Shown(combo), "HP");
  EXPECT_EQ(combo->GetIndex(), 2);
  EXPECT_EQ(UnderList(), before) << "the screen beneath is back";
  EXPECT_EQ(combo->Current, combo->Line);
  EXPECT_EQ(window->Current, combo);
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgComboChanged, combo}}));
}

TEST_F(ComboBoxTest, DownOpensAndADoubleClickChooses) {
  Press({kbDown});
  ASSERT_TRUE(combo->List->Open);
  const DropDownList* list = combo->List;
  const int x = list->OriginX + 20, y = list->OriginY + 4 + 3 * Settings.LineHeight + 3;
  Display().Click(x, y);
  Display().Click(x, y);
  Play();
  EXPECT_FALSE(list->Open);
  EXPECT_EQ(Shown(combo), "IBM");
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgComboChanged, combo}}));
}

// Press and release that reach the driver together (a touchpad tap): one tap
// selects, a second one at the spot chooses, and a third quick one (a double click
// after the first tap) reaches nothing of what lay beneath the list.
TEST_F(ComboBoxTest, ATapSelectsAndTwoTapsChooseWithoutReachingWhatLiesBeneath) {
  const DropDownList* list = combo->List;
  // A check box under the fourth line of the list (the combo box stands at (10, 10)).
  const int dx = combo->Line->OriginX - 10, dy = combo->Line->OriginY - 10;
  auto* beneath = new CheckBox(static_cast<int16_t>(list->OriginX - dx + 10),
                               static_cast<int16_t>(list->OriginY - dy + 2 + 3 * Settings.LineHeight), 0);
  window->Insert(beneath);
  ASSERT_TRUE(beneath->ContainsPoint(static_cast<int16_t>(list->OriginX + 20),
                                     static_cast<int16_t>(list->OriginY + 4 + 3 * Settings.LineHeight + 3)));
  SetCurrent(window, combo);
  Press({kbDown});
  ASSERT_TRUE(list->Open);
  const int x = list->OriginX + 20;
  auto row = [list](int index) { return list->OriginY + 4 + index * Settings.LineHeight + 3; };
  Tap(Display(), x, row(1));
  Play();
  EXPECT_TRUE(list->Open) << "one tap is no double click";
  EXPECT_EQ(list->Selected, 1);
  EXPECT_EQ(Shown(combo), "Ascii");
  Tap(Display(), x, row(3));
  Play();
  EXPECT_TRUE(list->Open) << "a tap elsewhere is a first click again";
  EXPECT_EQ(list->Selected, 3);
  EXPECT_TRUE(window->Heard.empty());
  DoubleTap(Display(), x, row(3), 80);
  Play();
  EXPECT_FALSE(list->Open);
  EXPECT_EQ(Shown(combo), "IBM");
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgComboChanged, combo}}));
  EXPECT_EQ(beneath->Ticked, 0);
  EXPECT_EQ(window->Current, combo);
  // The next click there is a click again.
  Display().Click(x, row(3));
  Play();
  EXPECT_EQ(beneath->Ticked, 1);
}

TEST_F(ComboBoxTest, EscClosesOnlyTheListThenAsksTheWindowToClose) {
  const std::vector<uint8_t> before = UnderList();
  Press({kbDown});
  ASSERT_TRUE(combo->List->Open);
  Event esc;
  esc.Kind = evKey;
  esc.KeyCode = kbEsc;
  combo->HandleEvent(esc);
  EXPECT_FALSE(combo->List->Open);
  EXPECT_EQ(esc.Kind, evNothing);
  EXPECT_EQ(UnderList(), before);
  EXPECT_EQ(Shown(combo), "Ascii");
  esc = Event{};
  esc.Kind = evKey;
  esc.KeyCode = kbEsc;
  combo->HandleEvent(esc);
  EXPECT_EQ(esc.Kind, evCommand);
  EXPECT_EQ(esc.Command, cmdClose);
  EXPECT_TRUE(window->Heard.empty());
}

TEST_F(ComboBoxTest, AClosedListDrawsNothingWhenTheSelectionScrollsIt) {
  const std::vector<uint8_t> before = UnderList();
  Press({kbDown, kbEsc});  // opened once, then closed by Esc
  ASSERT_FALSE(combo->List->Open);
  ASSERT_EQ(UnderList(), before);
  combo->SelectItem(5);  // below the five lines shown: the list scrolls
  EXPECT_EQ(UnderList(), before);
  EXPECT_EQ(Shown(combo), "PostScript");
  EXPECT_EQ(combo->List->Top, 4);
  Press({kbDown});  // opened again, it shows the scrolled lines
  ASSERT_TRUE(combo->List->Open);
  EXPECT_NE(UnderList(), before);
  EXPECT_EQ(combo->List->Selected, 5);
}

TEST_F(ComboBoxTest, AClickElsewhereOrLeavingTheComboBoxCloses) {
  // Below the line and under the list, with the combo box left: no focus frame.
  SetCurrent(window, first);
  const std::vector<uint8_t> left = UnderList();
  SetCurrent(window, combo);
  const std::vector<uint8_t> before = UnderList();
  Press({kbDown});
  ASSERT_TRUE(combo->List->Open);
  Display().Click(window->OriginX + 300, window->OriginY + 150);
  Play();
  EXPECT_FALSE(combo->List->Open);
  EXPECT_EQ(UnderList(), before);
  Press({kbDown});
  ASSERT_TRUE(combo->List->Open);
  SetCurrent(window, first);
  EXPECT_FALSE(combo->List->Open) << "deactivated";
  EXPECT_EQ(UnderList(), left) << "the list's screen back, then the line's frame erased";
  EXPECT_EQ(Pixel(combo->Line->OriginX + 10, combo->Line->OriginY + combo->Line->Height + 1), Settings.WindowColor);
  EXPECT_TRUE(window->Heard.empty());
}

// With a second combo box after the first, the Down that opens one list goes no
// further: only one list opens.
TEST_F(ComboBoxTest, ADownTheFocusedViewLeavesOpensTheComboBoxBehindIt) {
  auto* second = new ComboBox(150, 10, 4, 4, Items({"LPT1", "COM1"}), false, 0);
  window->Insert(second);
  SetCurrent(window, first);
  Press({kbDown});
  EXPECT_TRUE(combo->List->Open);
  EXPECT_FALSE(second->List->Open) << "the Down was consumed";
  EXPECT_EQ(window->Current, combo);
}

// SelectItem on an open list chooses the list's own selection, whatever index is
// given: the line shows it, the list closes and the owner hears message 23.
TEST_F(ComboBoxTest, SelectItemOnAnOpenListChoosesItsSelection) {
  const std::vector<uint8_t> before = UnderList();
  Press({kbDown, kbDown});
  ASSERT_TRUE(combo->List->Open);
  ASSERT_EQ(combo->List->Selected, 1);
  combo->SelectItem(4);
  EXPECT_FALSE(combo->List->Open);
  EXPECT_EQ(combo->GetIndex(), 1);
  EXPECT_EQ(Shown(combo), "Epson");
  EXPECT_EQ(UnderList(), before);
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgComboChanged, combo}}));
  combo->SelectItem(4);  // closed now: selects and shows it
  EXPECT_EQ(Shown(combo), "Laser Ibm");
  EXPECT_EQ(window->Heard.size(), 1u);
}

TEST_F(ComboBoxTest, HidingTheWindowPutsTheListsScreenBackFirst) {
  const std::vector<uint8_t> screen = Capture(0, 0, 639, 479);
  auto* dialog = new Window(200, 50, 400, 150, "Liste", 15, 0);
  auto* low = new ComboBox(10, 40, 6, 6, PrinterTypes(), false, 0);  // its list reaches below the window
  dialog->Insert(low);
  dialog->Draw();
  dialog->Activate();
  low->OpenList();
  ASSERT_TRUE(low->List->Open);
  EXPECT_GT(low->List->OriginY + low->List->Height, dialog->OriginY + dialog->Height);
  dialog->Done(true);
  EXPECT_EQ(Capture(0, 0, 639, 479), screen);
}

TEST_F(ComboBoxTest, MovingTheComboBoxMovesItsList) {
  const int16_t x = combo->List->OriginX, y = combo->List->OriginY;
  combo->MoveBy(5, 7);
  EXPECT_EQ(combo->List->OriginX, x + 5);
  EXPECT_EQ(combo->List->OriginY, y + 7);
}

TEST_F(ComboBoxTest, AnEditableComboBoxTakesTyping) {
  auto* editable = new ComboBox(10, 60, 10, 10, PrinterTypes(), true, 0);
  window->Insert(editable);
  SetCurrent(window, editable);
  ASSERT_EQ(dynamic_cast<ReadOnlyLine*>(editable->Line), nullptr);
  Display().Keys({kbEnd});
  Display().Type("!");
  Play();
  EXPECT_EQ(Shown(editable), "Ascii!");
}

}  // namespace
