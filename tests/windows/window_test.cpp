/*
 * Tests windows: their frame, title bar and close box, how they place and make room for the views
 * inserted in them, how they answer the mouse, keys and commands, and how they give back the
 * screen they covered. The first Draw copies the pixels under the window into SaveUnder, later
 * drawings keep that copy, and Hide puts it back and lets it go. The last group of tests repeats
 * this round trip for each kind of storage, choosing the kind by switching off or shrinking the
 * others. The screen starts in colour 3, unlike the window's 7, so that covered and restored
 * pixels differ.
 */
#include "windows/window.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "platform/pc/ems.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"
#include "storage/ems_storage.h"
#include "storage/heap_storage.h"
#include "storage/temp_file_storage.h"
#include "storage/xms_storage.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "windows/button.h"
#include "windows_test_support.h"

namespace {

class WindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
};

// A plain view that paints itself in one colour.
class Patch : public View {
 public:
  Patch(int16_t x, int16_t y, int16_t w, int16_t h, int colour)
      : View(x, y, w, h, 0), colour_(colour) {}
  void Draw() override {
    // From here on coordinates count from the view's own corner: a patch with its origin at (109,
    // 89) colours (110, 90), although Bar starts at (0, 0).
    BeginDraw(this);
    SetFillStyle(SolidFill, colour_);
    Bar(0, 0, Width, Height);
  }

 private:
  int colour_;
};

}  // namespace

TEST_F(WindowTest, TitledWindowHasTitleBarSeparatorAndCloseBox) {
  Window* w = new Window(100, 80, 400, 250, "Fenêtre"_cp, 15, 0);
  ASSERT_NE(w->First, nullptr);
  // No view has been inserted yet, so the first one is the close box that the window made for
  // itself.
  View* box = w->First;
  EXPECT_EQ(box->OriginX - w->OriginX, 8);
  EXPECT_EQ(box->OriginY - w->OriginY, 8);
  EXPECT_EQ(box->Width, 12);
  EXPECT_EQ(box->Height, 12);
  EXPECT_NE(w->Options & opClosable, 0);
  w->Draw();
  Snapshot("window_titled");
  EXPECT_EQ(Pixel(100, 80), 0);        // outer outline
  EXPECT_EQ(Pixel(101, 150), 15);      // raised outside
  EXPECT_EQ(Pixel(106, 150), 8);       // sunken inside
  EXPECT_EQ(Pixel(110, 130), 7);       // window colour
  EXPECT_EQ(Pixel(380, 12 + 80), 1);   // title bar at right end
  EXPECT_EQ(Pixel(121, 80 + 20), 8);   // separator, (7 mod 8) + 1, right of the close box
  EXPECT_EQ(Pixel(389, 80 + 20), 8);
  EXPECT_EQ(Pixel(390, 80 + 20), 8);
  EXPECT_EQ(Pixel(391, 80 + 20), 7);
  EXPECT_EQ(Pixel(109, 80 + 21), 15);
  EXPECT_EQ(Pixel(389, 80 + 21), 15);
  EXPECT_EQ(Pixel(109, 80 + 22), 7);
  EXPECT_EQ(Pixel(108, 88), 0);        // close box outline
  EXPECT_EQ(Pixel(109, 94), 15);
  // The title: white over a black shadow, right of the centre by CharWidth.
  const int centre = 100 + 150 + 8;
  // Black is looked for one row lower than white, as the shadow lies below the letters.
  EXPECT_GT(CountColor(centre - 30, 80 + 10, centre + 31, 80 + 18, 15), 0);
  EXPECT_GT(CountColor(centre - 30, 80 + 11, centre + 31, 80 + 19, 0), 0);
  EXPECT_EQ(CountColor(122, 80 + 11, centre - 40, 80 + 17, 15), 0);
  w->Done(true);
}

TEST_F(WindowTest, UntitledWindowHasNoCloseBoxAndOffsetsByNine) {
  Window* w = new Window(100, 80, 300, 200, "", 15, 0);
  EXPECT_EQ(w->First, nullptr);
  EXPECT_EQ(w->Title, nullptr);
  Patch* patch = new Patch(0, 0, 20, 10, 4);
  w->Insert(patch);
  // 100 + 9: an inserted view's place counts from inside the frame and is turned into screen
  // coordinates by Insert.
  EXPECT_EQ(patch->OriginX, 109);
  EXPECT_EQ(patch->OriginY, 89);
  w->Draw();
  Snapshot("window_untitled");
  EXPECT_EQ(Pixel(150, 88), 7);  // no title bar
  EXPECT_EQ(Pixel(110, 90), 4);
  w->Done(true);
}

TEST_F(WindowTest, TitledWindowOffsetsSubViewsByNineAndTwentyThree) {
  Window* w = new Window(10, 20, 200, 100, "T", 15, 0);
  Patch* patch = new Patch(5, 5, 20, 10, 4);
  w->Insert(patch);
  EXPECT_EQ(patch->OriginX, 10 + 14);
  // 20 + 5 + 23 = 48: the title bar pushes the views 14 rows further down than the 9 of an
  // untitled window.
  EXPECT_EQ(patch->OriginY, 20 + 28);
  w->Done(true);
}

TEST_F(WindowTest, InsertGrowsToFitAndClampsToTheScreen) {
  Window* w = new Window(0, 0, 100, 50, "", 15, 0);
  w->Insert(new Patch(100, 60, 30, 20, 4));
  // The patch ends at 100 + 30 = 130 from the inside corner; with 9 for the frame on either side
  // the window becomes 148 wide, and likewise 98 high.
  EXPECT_EQ(w->Width, 100 + 9 + 30 + 9);
  EXPECT_EQ(w->Height, 60 + 9 + 20 + 9);
  // This one would need 600 + 9 + 100 + 9 = 718 columns, so the growth stops at the screen's edge.
  // The next patch does the same for the height.
  w->Insert(new Patch(600, 0, 100, 10, 4));
  EXPECT_EQ(w->Width, GetMaxX());  // columns 0 to GetMaxX
  w->Insert(new Patch(0, 500, 10, 100, 4));
  EXPECT_EQ(w->Height, GetMaxY());
  // At its largest the window covers the whole screen; drawing and hiding it must still give back
  // each pixel.
  const auto before = Capture(0, 0, GetMaxX(), GetMaxY());
  w->Draw();
  w->Hide();
  EXPECT_EQ(Capture(0, 0, GetMaxX(), GetMaxY()), before);
  w->Done(true);
}

// A window away from the corner keeps to the screen as well: its right and bottom
// edges stop at the last column and row, and its frame is drawn on the screen.
TEST_F(WindowTest, AnOffsetWindowStopsAtTheScreenEdges) {
  Window* w = new Window(300, 200, 400, 260, "", 15, 0);
  // Much larger than the room left from (300, 200). The limit has to count the window's origin: it
  // is origin plus size, not the size alone, that stops at the last column and row.
  w->Insert(new Patch(0, 0, 500, 400, 4));
  EXPECT_EQ(w->OriginX + w->Width, GetMaxX());
  EXPECT_EQ(w->OriginY + w->Height, GetMaxY());
  w->Draw();
  // The outline of the outer relief, beside the patch that covers the corner.
  EXPECT_EQ(Pixel(GetMaxX(), 205), 0);
  EXPECT_EQ(Pixel(305, GetMaxY()), 0);
  w->Done(true);
}

TEST_F(WindowTest, ActiveMarkUsesBorderWidth) {
  Window* w = new Window(100, 100, 300, 200, "", 15, 0);
  w->Draw();
  w->Activate();
  // BorderWidth 2: a two-pixel rectangle from (3, 3) in SelectionColor (0).
  EXPECT_EQ(Pixel(103, 150), 0);
  EXPECT_EQ(Pixel(104, 150), 0);
  EXPECT_EQ(Pixel(200, 103), 0);
  w->Deactivate();
  // Taking the mark away paints the window colour over it, so no trace of the rectangle stays.
  EXPECT_EQ(Pixel(103, 150), 7);
  EXPECT_EQ(Pixel(104, 150), 7);
  // The width is read when the mark is drawn, so the change works on a window that exists already.
  // With 0 there is no mark at all.
  Settings.BorderWidth = 0;
  w->Activate();
  EXPECT_EQ(Pixel(103, 150), 7);
  w->Done(true);
}

TEST_F(WindowTest, LeftPressInsideIsConsumed) {
  Window* w = new Window(100, 100, 300, 200, "", 15, 0);
  w->Draw();
  Event event;
  event.Kind = evMouse;
  event.Condition = 0x02;
  event.X = 150;
  event.Y = 150;
  w->HandleEvent(event);
  EXPECT_EQ(event.Handled, 1);
  Event outside;
  outside.Kind = evMouse;
  outside.Condition = 0x02;
  // The window's right edge is at 300, so this press lies outside. It must stay as it is,
  // unhandled and still a mouse event, so that another view can take it.
  outside.X = 350;
  outside.Y = 150;
  w->HandleEvent(outside);
  EXPECT_EQ(outside.Handled, 0);
  EXPECT_EQ(outside.Kind, evMouse);
  w->Done(true);
}

TEST_F(WindowTest, CloseBoxOfModalWindowEndsWithCancel) {
  Window* w = new Window(100, 100, 300, 200, "Boîte"_cp, 15, 0);
  w->State |= stModal;
  w->Draw();
  w->Activate();
  // The box starts 8 pixels in from the corner and is 12 wide, so 8 + 6 hits its middle.
  Display().Click(100 + 8 + 6, 100 + 8 + 6);
  Event event = NextLeftPress();
  w->HandleEvent(event);
  // The press is turned into a command in the same event: a modal window does not close itself
  // here but leaves cmdCancel to the caller, and the test can still call Done on it.
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdCancel);
  w->Done(true);
}

TEST_F(WindowTest, AltF4ClosesAnInsertedWindowAndRestoresTheScreen) {
  const auto before = Capture(0, 0, GetMaxX(), GetMaxY());
  Group* owner = new Group(0, 0, GetMaxX(), GetMaxY(), 0);
  // With these states the owner counts as visible, so that Insert draws the window without a call
  // to Draw.
  owner->State |= stExposed | stActive;
  Window* w = new Window(50, 60, 250, 160, "Fenêtre"_cp, 15, 0);
  owner->Insert(w);  // drawn at once
  EXPECT_NE(Pixel(60, 70), 3);
  w->Activate();
  Event event;
  event.Kind = evKey;
  event.KeyCode = kbAltF4;
  w->HandleEvent(event);
  EXPECT_EQ(event.Handled, 1);
  EXPECT_EQ(event.Kind, evNothing);
  // Closing takes the window out of its owner and frees it, so `w` must not be touched after
  // HandleEvent; that is why only the owner is finished below.
  EXPECT_EQ(owner->First, nullptr);  // freed
  EXPECT_EQ(Capture(0, 0, GetMaxX(), GetMaxY()), before);
  owner->Done(true);
}

TEST_F(WindowTest, RefusedCloseKeepsTheWindow) {
  struct Stubborn : Window {
    using Window::Window;
    // Refuses whatever command it is asked about, and so the close.
    bool Valid(uint16_t) override { return false; }
  };
  Window* w = new Stubborn(50, 60, 250, 160, "X", 15, 0);
  w->Draw();
  w->Activate();
  Event event;
  PutCommand(event, cmdClose);
  // Cleared here so that the result does not depend on what PutCommand leaves in the field.
  event.Handled = 0;
  w->HandleEvent(event);
  // The command is used up even though the close was refused. The copy is still held, which shows
  // that the window was not hidden.
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_NE(w->SaveUnder, nullptr);
  w->Done(true);
}

// Each kind of off-screen storage must give back exactly the pixels a window
// covered when it was first drawn.
struct StorageCase {
  // Also the end of the test's name, so only letters and digits fit here, and a part of the
  // temporary folder's name. "TempFile" turns on the check that the folder is left empty.
  const char* name;
  // Runs before the window is first drawn, as that is when the storage is chosen.
  void (*configure)();
  bool (*is_kind)(const Storage*);
  bool holds_the_screen;  // whether a whole screen's copy fits in this kind
};

// Runs the same test once for each StorageCase on top of the plain window fixture.
class WindowSaveUnder : public WindowTest, public ::testing::WithParamInterface<StorageCase> {
 protected:
  void TearDown() override {
    // TEMP gets its old value back before the folder goes, so it never names a folder that has
    // been removed.
    temp_env_.reset();
    scratch_.reset();
    WindowTest::TearDown();
  }
  // TEMP names a fresh folder until the test ends.
  void UseTempFolder() {
    scratch_.emplace(std::string("windows-temp-") + GetParam().name);
    ASSERT_FALSE(scratch_->path().empty());
    temp_env_.emplace("TEMP", scratch_->path());
  }
  std::optional<ScratchFolder> scratch_;
  std::optional<ScopedEnv> temp_env_;
};

// The bands of a copy: as many rows in each as fit in MaxBandBytes.
int BandsFor(int x1, int y1, int x2, int y2) {
  // ImageSize is asked for a single row, from y1 to y1, to learn the bytes one row takes.
  const unsigned rows_per_band = MaxBandBytes / ImageSize(x1, y1, x2, y1);
  // Rounded up, so that rows left over get a band of their own: 320 rows at, say, 200 to a band
  // give (320 + 199) / 200 = 2.
  return int((unsigned(y2 - y1 + 1) + rows_per_band - 1) / rows_per_band);
}

TEST_P(WindowSaveUnder, HideRestoresExactlyTheFirstCoveredPixels) {
  UseTempFolder();
  GetParam().configure();
  struct Shape {
    int x1, y1, x2, y2, bands;
  };
  // 401 x 320 pixels: two bands, small enough for the heap kind; the whole screen: three.
  std::vector<Shape> shapes{{120, 90, 520, 409, 2}};
  if (GetParam().holds_the_screen) shapes.push_back({0, 0, GetMaxX(), GetMaxY(), 3});
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x2 - shape.x1 + 1 << " x " << shape.y2 - shape.y1 + 1);
    // Makes sure that the shape really needs several bands; with another MaxBandBytes the test
    // would otherwise pass without crossing a band boundary.
    ASSERT_EQ(BandsFor(shape.x1, shape.y1, shape.x2, shape.y2), shape.bands);
    PaintPattern();
    // Taken before the window exists; the comparisons after Hide go back to it.
    const auto before = Capture(0, 0, GetMaxX(), GetMaxY());
    Window* w = new Window(int16_t(shape.x1), int16_t(shape.y1), int16_t(shape.x2),
                           int16_t(shape.y2), "Sauvegarde", 15, 0);
    w->Draw();
    ASSERT_NE(w->SaveUnder, nullptr);
    ASSERT_NE(w->SaveUnder->Medium, nullptr);
    EXPECT_TRUE(GetParam().is_kind(w->SaveUnder->Medium))
        << GetParam().name << " got " << typeid(*w->SaveUnder->Medium).name();
    EXPECT_EQ(w->SaveUnder->BandCount, shape.bands);
    int32_t total = 0;
    // Bands are counted from 1. Their sizes together must be exactly what the storage holds.
    for (int i = 1; i <= w->SaveUnder->BandCount; ++i) total += w->SaveUnder->Bands[i]->Size;
    EXPECT_EQ(w->SaveUnder->Medium->GetSize(), total);
    // Redrawing reuses the first copy, even over a changed screen.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 5);
    // Overlaps the smaller window and reaches past its right edge at 520 to column 600. A copy
    // wrongly renewed by the next Draw would contain colour 5, and the strip outside must keep it
    // after Hide.
    Bar(200, 200, 600, 450);
    w->Draw();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    // Lies clear of the smaller window but on top of the one that fills the screen, where Hide
    // must remove it.
    Bar(0, 0, 100, 100);
    w->Hide();
    EXPECT_EQ(w->SaveUnder, nullptr);
    // Inside the window, across every band boundary: what was there at its first drawing.
    EXPECT_EQ(Capture(shape.x1, shape.y1, shape.x2, shape.y2), [&] {
      std::vector<uint8_t> part;
      // Capture gives the rows one after another, GetMaxX() + 1 pixels each, so (x, y) is at y *
      // (GetMaxX() + 1) + x. This cuts the window's rectangle out of the full picture.
      for (int y = shape.y1; y <= shape.y2; ++y)
        for (int x = shape.x1; x <= shape.x2; ++x) part.push_back(before[y * (GetMaxX() + 1) + x]);
      return part;
    }());
    // The window that fills the screen has no outside to look at.
    if (shape.x2 < GetMaxX()) {
      EXPECT_EQ(Pixel(shape.x2 + 1, 300), 5);  // outside: untouched
      // Column 119 was reached neither by the window nor by the two bars, so it still shows the
      // pattern.
      EXPECT_EQ(Pixel(shape.x1 - 1, 300), before[300 * (GetMaxX() + 1) + shape.x1 - 1]);
    }
    w->Done(true);
    // The temporary file must be gone once the window is finished, not just when the program ends.
    if (std::string(GetParam().name) == "TempFile") {
      EXPECT_TRUE(std::filesystem::is_empty(scratch_->path()));
    }
  }
}

// With nothing changed the copy goes to XMS, and with that switched off to EMS. The other two
// cases therefore have to rule out both and then decide by the size of the heap.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowSaveUnder,
    ::testing::Values(
        StorageCase{"Xms", [] {},
                    [](const Storage* s) { return dynamic_cast<const XmsStorage*>(s) != nullptr; },
                    true},
        StorageCase{"Ems", [] { StorageUse.UseXms = 0; },
                    [](const Storage* s) { return dynamic_cast<const EmsStorage*>(s) != nullptr; },
                    true},
        StorageCase{"Heap",
                    [] {
                      // XMS and EMS are taken away, and the heap is made large enough for the
                      // smaller window's two bands. The whole screen is left out for this kind.
                      ConfigureXms({false, 0});
                      ConfigureEms({false, 0, 0x40});
                      SetHeapSize(1024 * 1024);
                    },
                    [](const Storage* s) { return dynamic_cast<const HeapStorage*>(s) != nullptr; },
                    false},
        StorageCase{"TempFile",
                    [] {
                      StorageUse.UseXms = 0;
                      StorageUse.UseEms = 0;
                      // Small enough that the copy is not kept on the heap, so that the temporary
                      // file is what remains.
                      SetHeapSize(160 * 1024);
                    },
                    [](const Storage* s) {
                      return dynamic_cast<const TempFileStorage*>(s) != nullptr;
                    },
                    true}),
    [](const ::testing::TestParamInfo<StorageCase>& info) { return info.param.name; });
