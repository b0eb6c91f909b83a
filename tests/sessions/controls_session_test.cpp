// The settings dialog's "Curseur" field as a player meets it with the mouse and
// the keyboard: taps, quick double clicks, and leaving the open list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "game/main_body.h"
#include "platform/graphics/screen.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "settings/record/settings_record.h"
#include "settings/system_dialog.h"
#include "support/headless_fixture.h"
#include "support/mouse_taps.h"

using namespace session;

namespace {

SystemDialog* Dialog() { return ModalStack != nullptr ? dynamic_cast<SystemDialog*>(ModalStack->Executed) : nullptr; }

std::string Shown(const ComboBox& combo) {
  return std::string(reinterpret_cast<const char*>(combo.Line->Text + 1), combo.Line->Text[0]);
}

std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back(TheScreen().Pixel(x, y));
  return pixels;
}

// The list of "Cur~seur" at (406, 331) on the 640 x 480 screen: its line y, 10
// pixels apart, and a column inside it.
constexpr int kListX = 406, kListY = 331;
constexpr int kRowX = kListX + 20;
constexpr int RowY(int index) { return kListY + 4 + 10 * index + 3; }

class CursorFieldSession : public HeadlessSession {
 protected:
  // Past the welcome box, "~Configurer...", then the list of "Cur~seur" opened.
  void OpenCursorList(bool first = true) {
    if (first) Display().Key(kbEnter);
    Display().Keys({Alt('L'), Plain('c')});
    Check([this] { around_field_ = Capture(395, 300, 480, 395); });
    Display().Keys({Plain('s'), kbDown});
    Check([] {
      ASSERT_NE(Dialog(), nullptr);
      const DropDownList& list = *Dialog()->Cursor->List;
      EXPECT_TRUE(list.Open);
      EXPECT_EQ(list.OriginX, kListX);
      EXPECT_EQ(list.OriginY, kListY);
    });
  }
  void QuitAndRun() {
    QuitWithOui();
  }
  std::vector<uint8_t> around_field_;  // the unfocused field and what lies under its list
};

// A tap on "Main" selects it and the list stays; a quick double tap chooses it,
// and its second click does not reach "~Annule" beneath the list.
TEST_F(CursorFieldSession, ATapSelectsAndAQuickDoubleClickChooses) {
  OpenCursorList();
  Tap(Display(), kRowX, RowY(2));
  Check([] {
    ASSERT_NE(Dialog(), nullptr);
    const ComboBox& cursor = *Dialog()->Cursor;
    EXPECT_TRUE(cursor.List->Open) << "a tap is one click";
    EXPECT_EQ(cursor.List->Selected, 2);
    EXPECT_EQ(Shown(cursor), "Fl\x8A" "che");
  });
  DoubleTap(Display(), kRowX, RowY(2), 80);
  Check([] {
    ASSERT_NE(Dialog(), nullptr) << "the dialog is still open";
    const ComboBox& cursor = *Dialog()->Cursor;
    EXPECT_FALSE(cursor.List->Open);
    EXPECT_EQ(Shown(cursor), "Main");
  });
  Display().Key(kbEsc);
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  QuitAndRun();
}

// Tab (or a label's letter) while the list is open: the list closes and the
// field's focus frame goes with it, nothing of it left under the list.
TEST_F(CursorFieldSession, LeavingTheOpenListLeavesNoFrameBehind) {
  bool first = true;
  for (uint16_t key : {kbTab, Plain('p')}) {  // "Ré~pétition :"
    OpenCursorList(first);
    first = false;
    Display().Key(key);
    Check([this, key] {
      SCOPED_TRACE(key);
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_FALSE(Dialog()->Cursor->List->Open);
      EXPECT_NE(Dialog()->Current, Dialog()->Cursor);
      for (int x = 405; x <= 469; ++x) EXPECT_NE(TheScreen().Pixel(x, 332), 0) << x;
      EXPECT_EQ(Capture(395, 300, 480, 395), around_field_);
    });
    Display().Key(kbEsc);
    Check([] { EXPECT_EQ(ModalStack, nullptr); });
  }
  QuitAndRun();
}

}  // namespace
