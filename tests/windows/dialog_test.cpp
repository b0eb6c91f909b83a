// A small dialog made of the standard views, compared with a stored picture.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "windows/etched_box.h"
#include "windows/icon_view.h"
#include "windows/icon_button.h"
#include "windows/icon_file.h"
#include "windows/label.h"
#include "windows/static_text.h"
#include "windows/window.h"
#include "windows_test_support.h"

namespace {

const std::string kFixture = std::string(TEST_DATA_DIR) + "/windows_dialog.txt";

class DialogTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    SetIconFile(518, "STDICONS.QZI");
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
  // The window's pixels as text, one hexadecimal digit per pixel.
  std::string Picture(const View* w) const {
    std::string text;
    // Both ends are included, so a view of width 9 gives ten digits a row, each row closed by a
    // newline.
    for (int y = w->OriginY; y <= w->OriginY + w->Height; ++y) {
      for (int x = w->OriginX; x <= w->OriginX + w->Width; ++x)
        text += "0123456789ABCDEF"[Pixel(x, y) & 15];
      text += '\n';
    }
    return text;
  }
};

// Returns the window undrawn; the caller draws it and ends it with Done(true), which takes the
// inserted views along.
Window* MakeDialog() {
  Window* w = new Window(120, 100, 500, 330, "Information", 15, 0);
  w->Insert(new IconView(8, 8, 47));
  w->Insert(new StaticText(56, 8, 36, 4,
                           "\x03Le labyrinthe est prêt.\r\nTrouvez la sortie dans le bord droit, "
                           "avec les flèches ou la souris."_cp,
                           0));
  w->Insert(new EtchedBox(4, 62, 372, 128));
  // Created before the label that links to it, because the label's constructor needs the pointer,
  // but inserted only after the labels, which sets its place in the window's list.
  IconButton* ok = new IconButton(20, 146, 0, 0, cmdOk, kbEnter, "O~K", 54, false, 0);
  Label* niveau = new Label(14, 74, "~Niveau :"_cp, ok);
  w->Insert(niveau);
  w->Insert(new Label(100, 74, "Moyen (40x30)", nullptr));
  w->Insert(new Label(14, 92, "~Temps :"_cp, nullptr));
  w->Insert(new Label(100, 92, "0 min 42 s", nullptr));
  Label* greyed = new Label(14, 110, "~Désactivé"_cp, nullptr);
  // Set before the first Draw, so the label is painted greyed from the start.
  greyed->State |= stDisabled;
  w->Insert(greyed);
  w->Insert(ok);
  w->Insert(new IconButton(140, 146, 0, 0, cmdCancel, kbEsc, "~Annuler", 12, false, 0));
  w->Insert(new IconButton(290, 136, 0, 0, cmdHelp, kbF1, "Ai~de", 33, true, 0));
  return w;
}

}  // namespace

TEST_F(DialogTest, LooksAsStored) {
  Window* w = MakeDialog();
  w->Draw();
  w->Activate();
  Snapshot("dialog");
  const std::string picture = Picture(w);
  // With the variable set, the current picture replaces the stored one and is then read back, so
  // the comparison below passes whatever was drawn; look at the snapshot before keeping it. The
  // temporary stream closes at the end of this statement, so the read sees the whole file.
  if (std::getenv("UPDATE_FIXTURES") != nullptr) std::ofstream(kFixture) << picture;
  std::ifstream in(kFixture);
  ASSERT_TRUE(in) << kFixture << " is missing (run with UPDATE_FIXTURES=1)";
  std::stringstream stored;
  stored << in.rdbuf();
  // Compares inside EXPECT_TRUE so that a mismatch does not print both pictures in full.
  EXPECT_TRUE(stored.str() == picture) << "the dialog no longer matches " << kFixture
                                       << "; see the dialog snapshot";
  w->Done(true);
}

TEST_F(DialogTest, LabelHotLetterFocusesItsLink) {
  Window* w = MakeDialog();
  w->Draw();
  w->Activate();
  View* ok = nullptr;
  // MakeDialog hands back only the window, so the button is found by its command among the
  // sub-views.
  for (View* v = w->First; v != nullptr; v = v->Next)
    if (dynamic_cast<IconButton*>(v) && static_cast<IconButton*>(v)->Command == cmdOk) ok = v;
  ASSERT_NE(ok, nullptr);
  // Move the focus away, then Alt-N (the label's hot letter) brings it back.
  SelectNext(w);
  // Without this check the test could pass with the focus never having left the button.
  ASSERT_NE(w->Current, ok);
  Event event;
  event.Kind = evKey;
  event.KeyCode = AltKeyCode('N');
  w->HandleEvent(event);
  EXPECT_EQ(w->Current, ok);
  // The label consumed the key when it passed the focus on.
  EXPECT_EQ(event.Kind, evNothing);
  w->Done(true);
}
