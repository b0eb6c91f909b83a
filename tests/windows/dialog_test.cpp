// A small dialog made of the standard views: the frame, title bar and active mark
// at their places, and every pixel against a stored picture (a PNG of the
// palette's colours); a difference is named by its first pixel and drawn into
// the build directory.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/png_writer.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"
#include "support/png_reader.h"
#include "support/snapshot_folder.h"
#include "windows/etched_box.h"
#include "windows/icon_view.h"
#include "windows/icon_button.h"
#include "windows/icon_file.h"
#include "windows/label.h"
#include "windows/static_text.h"
#include "windows/window.h"
#include "windows_test_support.h"

namespace {

const std::string kStored = std::string(TEST_DATA_DIR) + "/windows_dialog.png";
constexpr int kBackground = 3;
constexpr uint8_t kNotAColour = 0xFF;

// The palette index of each pixel of a PNG file, kNotAColour where a pixel is none
// of the palette's colours; empty when the file cannot be read.
std::vector<uint8_t> ReadPicture(const std::string& path, int& width, int& height) {
  const std::vector<uint32_t> rgb = ReadPng(path, width, height);
  std::vector<uint8_t> picture(rgb.size(), kNotAColour);
  for (size_t i = 0; i < picture.size(); ++i)
    for (uint8_t c = 0; c < 16; ++c)
      if (kPalette[c] == rgb[i]) picture[i] = c;
  return picture;
}

class DialogTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    SetIconFile(518, "STDICONS.QZI");
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, kBackground);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
  // The window's pixels, both ends included, row after row.
  std::vector<uint8_t> Picture(const View* w) const {
    return Capture(w->OriginX, w->OriginY, w->OriginX + w->Width, w->OriginY + w->Height);
  }
  // The pixel at window coordinates.
  uint8_t At(const View* w, int x, int y) const { return Pixel(w->OriginX + x, w->OriginY + y); }
};

// Writes the picture shown and one of the differences (each differing pixel in
// magenta, which no palette colour is, every other one dimmed to a quarter) into
// the snapshot folder; returns their paths.
std::string WriteDifference(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& stored, int width,
                            int height) {
  const std::string actual = SnapshotPath("dialog-shown.png");
  const std::string difference = SnapshotPath("dialog-difference.png");
  std::vector<uint32_t> rgb(shown.size()), diff(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    rgb[i] = kPalette[shown[i] & 15];
    diff[i] = shown[i] != stored[i] ? 0xFF00FF : (kPalette[stored[i] & 15] >> 2) & 0x3F3F3F;
  }
  WritePng(actual, rgb.data(), width, height);
  WritePng(difference, diff.data(), width, height);
  return actual + " and " + difference;
}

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

// The frame: a raised outer relief, the active mark in the selection colour, a
// sunken inner relief; the title bar with the title centred, its shadow one pixel
// lower left, and the two-line separator under it.
TEST_F(DialogTest, FrameTitleBarAndActiveMarkAtTheirPlaces) {
  Window* w = MakeDialog();
  w->Draw();
  w->Activate();
  const int W = w->Width, H = w->Height;
  ASSERT_EQ(w->OriginX, 120);
  ASSERT_EQ(w->OriginY, 100);
  const int mid_y = H / 2 + 7;  // beside the etched box, clear of every sub-view
  struct Place {
    const char* what;
    int x, y;
    int colour;
  };
  const int separator = Settings.WindowColor % 8 + 1;
  const int b = Settings.BorderWidth;
  ASSERT_EQ(b, 2);
  for (const Place& p : std::vector<Place>{
           {"outer outline, top left", 0, 0, 0},
           {"outer outline, bottom right", W, H, 0},
           {"outer outline, left", 0, mid_y, 0},
           {"outer relief, left (raised: light)", 1, mid_y, 15},
           {"outer relief, top", W / 2, 1, 15},
           {"outer relief, right (raised: dark)", W - 1, mid_y, 8},
           {"outer relief, bottom", W / 2, H - 1, 8},
           {"active mark, left", b + 1, mid_y, Settings.SelectionColor},
           {"active mark, right", W - (b + 1), mid_y, Settings.SelectionColor},
           {"active mark, bottom", W / 2, H - (b + 1), Settings.SelectionColor},
           {"inner outline, left", 5, mid_y, 0},
           {"inner outline, top", W / 2, 5, 0},
           {"inner relief, left (sunken: dark)", 6, mid_y, 8},
           {"inner relief, right (sunken: light)", W - 6, mid_y, 15},
           {"inner relief, bottom", W / 2, H - 6, 15},
           {"background", W - 12, mid_y, Settings.WindowColor},
           {"title bar, right end", W - 9, 9, Settings.TitleBarColor},
           {"title bar, right end, bottom row", W - 8, 18, Settings.TitleBarColor},
           {"separator, upper line, left of the close box", 21, 20, separator},
           {"separator, upper line, right", W - 10, 20, separator},
           {"separator, lower line, left", 9, 21, 15},
           {"separator, lower line, right", W - 10, 21, 15},
       }) {
    EXPECT_EQ(At(w, p.x, p.y), p.colour) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
  // The title: "Information" in the title colour, its text bottom at row 18 and
  // centred on Width div 2 + CharWidth + 1; its shadow one pixel lower left in
  // black. Nothing else of the title bar, right of the close box, has either colour.
  const int centre = W / 2 + Settings.CharWidth + 1, half = 8 * 11 / 2;  // 11 letters of the 8 x 8 font
  int title = 0, shadow = 0;
  for (int y = 8; y <= 18; ++y)
    for (int x = 24; x <= W - 8; ++x) {
      const uint8_t c = At(w, x, y);
      const bool inside = x >= centre - half && x < centre + half && y >= 18 - 8 + 1;
      const bool inside_shadow = x >= centre - half - 1 && x < centre + half - 1 && y >= 19 - 8 + 1;
      if (c == 15) {
        EXPECT_TRUE(inside) << "title colour outside the title at (" << x << ", " << y << ")";
        ++title;
      } else if (c == 0) {
        EXPECT_TRUE(inside_shadow) << "black outside the title's shadow at (" << x << ", " << y << ")";
        ++shadow;
      } else {
        EXPECT_EQ(c, Settings.TitleBarColor) << "at (" << x << ", " << y << ")";
      }
    }
  EXPECT_GT(title, 11 * 6) << "the title's letters";
  EXPECT_GT(shadow, 11) << "the title's shadow";
  // The close box at the left end of the title bar is no part of the bar's fill.
  int close_box = 0;
  for (int y = 8; y <= 20; ++y)
    for (int x = 8; x <= 20; ++x) close_box += At(w, x, y) != Settings.TitleBarColor;
  EXPECT_GT(close_box, 12 * 4) << "the close box";
  w->Done(true);
}

// Every pixel of the dialog against the stored picture. A change that is meant
// replaces tests/data/windows_dialog.png with the picture shown, which a failure
// writes into the build directory.
TEST_F(DialogTest, LooksAsStored) {
  Window* w = MakeDialog();
  w->Draw();
  w->Activate();
  Snapshot("dialog");
  const int width = w->Width + 1, height = w->Height + 1;
  const std::vector<uint8_t> shown = Picture(w);
  int stored_width = 0, stored_height = 0;
  const std::vector<uint8_t> stored = ReadPicture(kStored, stored_width, stored_height);
  ASSERT_FALSE(stored.empty()) << kStored << " cannot be read";
  ASSERT_EQ(stored_width, width) << "the dialog's width differs from " << kStored;
  ASSERT_EQ(stored_height, height) << "the dialog's height differs from " << kStored;
  int differing = 0;
  size_t first = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != stored[i] && differing++ == 0) first = i;
  if (differing > 0) {
    const int x = int(first % size_t(width)), y = int(first / size_t(width));
    ADD_FAILURE() << differing << " pixels differ from " << kStored << "; the first at (" << x << ", " << y
                  << ") of the window, (" << w->OriginX + x << ", " << w->OriginY + y << ") of the screen: colour "
                  << int(shown[first]) << " where the stored picture has " << int(stored[first])
                  << ". See " << WriteDifference(shown, stored, width, height);
  }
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
