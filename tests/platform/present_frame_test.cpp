// What a present sends: after each one the frame holds the screen with the
// pointer over it; narrowed areas cover every pixel that differs from the
// picture presented before and little else, so that slanted lines send thin
// chains rather than their boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/displays/present_frame.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "support/headless_fixture.h"

namespace {

class PresentFrameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    uint16_t buttons = 0;
    MouseDriverReset(buttons);  // the pointer hidden
    frame_.Resize(640, 480);
    Present(true);
  }
  std::span<const ScreenRect> Present(bool whole = false) {
    const MouseCursorImage now = MouseDriverCursor();
    const std::span<const ScreenRect> areas = frame_.Prepare(TheScreen(), whole, pointer_, now);
    pointer_ = now;
    TheScreen().ClearChanged();
    return areas;
  }
  static std::vector<uint32_t> Expected() {
    std::vector<uint32_t> rgb(640 * 480);
    ScreenToRgb(TheScreen(), rgb.data());
    DrawMouseCursor(rgb.data(), 640, 480);
    return rgb;
  }
  static bool Inside(std::span<const ScreenRect> areas, int x, int y) {
    for (const ScreenRect& r : areas)
      if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    return false;
  }
  // Pixels of the new picture that differ from the old one outside the areas.
  static int Unsent(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                    std::span<const ScreenRect> areas) {
    int missed = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const size_t i = static_cast<size_t>(y) * 640 + x;
        if (before[i] != after[i] && !Inside(areas, x, y)) ++missed;
      }
    return missed;
  }
  static int64_t Covered(std::span<const ScreenRect> areas) {
    int64_t pixels = 0;
    for (const ScreenRect& r : areas) pixels += r.Area();
    return pixels;
  }
  static std::vector<uint32_t> Colours(const PresentFrame& frame) {
    std::vector<uint32_t> rgb(640 * 480);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = PresentFrame::Colours()[frame.Picture()[i]];
    return rgb;
  }
  std::vector<uint32_t> Shown() const { return Colours(frame_); }

  PresentFrame frame_{PresentFrame::Areas::kNarrowed};
  MouseCursorImage pointer_{};
};

// Reaches 50 pixels beyond both edges to exercise clipping: for 640 the result runs from -50 to
// 689.
int Coord(int limit) { return static_cast<int>(Random(limit + 100)) - 50; }

// Random drawing, the pointer shown, moved or hidden between presents.
TEST_F(PresentFrameTest, AfterEachPresentTheFrameIsTheScreenAndEveryChangeWasSent) {
  // A fixed seed makes a failing round repeatable.
  SetRandSeed(99);
  for (int round = 0; round < 300; ++round) {
    SetColor(static_cast<int>(Random(16)));
    SetWriteMode(Random(2) == 0 ? CopyPut : XORPut);
    SetFillStyle(SolidFill, static_cast<int>(Random(16)));
    const int draws = static_cast<int>(Random(4)) + 1;
    for (int d = 0; d < draws; ++d) {
      switch (Random(4)) {
        case 0: Line(Coord(640), Coord(480), Coord(640), Coord(480)); break;
        case 1: Bar(Coord(640), Coord(480), Coord(640), Coord(480)); break;
        case 2: OutTextXY(Coord(640), Coord(480), "Labyrinthe"); break;
        default: PutPixel(Coord(640), Coord(480), static_cast<int>(Random(16))); break;
      }
    }
    // Two of the five outcomes leave the pointer alone, so some presents have only drawing to
    // send.
    switch (Random(5)) {
      case 0: MouseDriverShow(); break;
      case 1: MouseDriverHide(); break;
      case 2: MouseDriverHostInput(static_cast<int>(Random(640)), static_cast<int>(Random(480)), 0); break;
      default: break;
    }
    // Must be copied before Present, which overwrites the old picture that Unsent compares with.
    const std::vector<uint32_t> before = Shown();
    const std::span<const ScreenRect> areas = Present();
    const std::vector<uint32_t> after = Expected();
    ASSERT_EQ(Shown(), after) << "round " << round;
    // The frame can be right while a change is missing from the areas; a display that copies only
    // the areas would then keep old pixels.
    ASSERT_EQ(Unsent(before, after, areas), 0) << "round " << round;
  }
}

// The frame keeps one byte a pixel: the pointer's inverted colours (brown
// and light blue among them, which are no palette colour) and bytes of the
// screen beyond its four bits come out as the window showed them before.
TEST_F(PresentFrameTest, ThePointerOverEveryColourAndStrayBitsShowAsBefore) {
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(c * 20, 100, c * 20 + 19, 140);
  }
  TheScreen().Row(300)[5] = 0xF3;  // written through a row: only its low bits count
  TheScreen().MarkChanged(5, 300, 5, 300);
  // A pointer of every kind of pixel: black, white, the screen kept and the
  // screen inverted, in quarters.
  uint16_t masks[32];
  for (int row = 0; row < 16; ++row) {
    masks[row] = row < 8 ? 0x00FF : 0xFF00;
    masks[16 + row] = row < 8 ? 0xF0F0 : 0x0F0F;
  }
  MouseDriverSetCursor(0, 0, masks);
  MouseDriverShow();
  for (int c = 0; c < 16; ++c) {
    MouseDriverHostInput(c * 20 + 2, 110, 0);
    Present();
    ASSERT_EQ(Shown(), Expected()) << "over colour " << c;
  }
  EXPECT_EQ(Shown()[300 * 640 + 5], kPalette[3]);
  MouseDriverHide();
  Present(true);
  EXPECT_EQ(Shown(), Expected());
}

TEST_F(PresentFrameTest, SlantedLinesSendThinChainsNotTheirBoxes) {
  SetWriteMode(XORPut);
  SetColor(15);
  // Two lines of the screen saver's kind: one drawn, an old one rubbed out.
  const struct {
    int x1, y1, x2, y2;
  } lines[] = {{3, 7, 630, 470}, {600, 12, 40, 460}, {100, 0, 180, 479}, {0, 200, 639, 260}};
  for (const auto& l : lines) {
    Line(l.x1, l.y1, l.x2, l.y2);
    // Swaps the axes for a second line of another slope; the remainder keeps its rows on the
    // screen. The first entry gives a line from (7, 3) to (470, 150), as 630 % 480 is 150.
    Line(l.y1, l.x1 % 480, l.y2, l.x2 % 480);
    const std::vector<uint32_t> before = Shown();
    int64_t changed = 0;
    const std::span<const ScreenRect> areas = Present();
    const std::vector<uint32_t> after = Expected();
    for (size_t i = 0; i < after.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(Unsent(before, after, areas), 0);
    // Guards the limit below, which would mean nothing if no pixel had changed.
    EXPECT_GT(changed, 0);
    // The first line's box is 628 by 464, or 291392 pixels, while the line itself lights only
    // several hundred; three times the changed pixels leaves room for thin boxes along it but not
    // for the whole box.
    EXPECT_LE(Covered(areas), 3 * changed) << "line from " << l.x1 << "," << l.y1;
  }
}

TEST_F(PresentFrameTest, ABlockIsOneAreaAndWhatIsDrawnAgainUnchangedIsNotSent) {
  SetFillStyle(SolidFill, 4);
  Bar(100, 100, 199, 149);
  std::span<const ScreenRect> areas = Present();
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].x1, 100);
  EXPECT_EQ(areas[0].y1, 100);
  EXPECT_EQ(areas[0].x2, 199);
  EXPECT_EQ(areas[0].y2, 149);
  Bar(100, 100, 199, 149);  // the same pixels again
  SetColor(1);
  OutTextXY(300, 300, "Labyrinthe");
  OutTextXY(300, 300, "Labyrinthe");
  // The screen is marked as changed although the bar altered nothing; only comparing pixels with
  // the previous picture can drop it.
  EXPECT_TRUE(TheScreen().Changed());
  areas = Present();
  ASSERT_EQ(areas.size(), 1u);  // the text once
  EXPECT_GE(areas[0].x1, 300);
  EXPECT_GE(areas[0].y1, 300);
}

TEST_F(PresentFrameTest, TooManyScatteredChangesGoAsTheMarkedAreas) {
  // A hatch of short slanted strokes all over the screen.
  SetColor(14);
  // Sets 5120 separate pixels, 32 in each of 160 rows, with the start shifted from row to row.
  for (int y = 0; y < 480; y += 3)
    for (int x = (y * 7) % 20; x < 640; x += 20) PutPixel(x, y, 14);
  // Copied because Present clears the screen's marks.
  const std::vector<ScreenRect> marked(TheScreen().ChangedRects().begin(), TheScreen().ChangedRects().end());
  const std::vector<uint32_t> before = Shown();
  const std::span<const ScreenRect> areas = Present();
  EXPECT_EQ(Shown(), Expected());
  EXPECT_EQ(Unsent(before, Shown(), areas), 0);
  ASSERT_EQ(areas.size(), marked.size());
  EXPECT_EQ(Covered(areas), Covered(marked));
}

TEST_F(PresentFrameTest, MarkedAreasGoAsTheyAre) {
  PresentFrame marked(PresentFrame::Areas::kMarked);
  marked.Resize(640, 480);
  marked.Prepare(TheScreen(), true, pointer_, pointer_);
  SetFillStyle(SolidFill, 2);
  Bar(10, 10, 20, 20);
  Bar(10, 10, 20, 20);
  const std::span<const ScreenRect> areas = marked.Prepare(TheScreen(), false, pointer_, pointer_);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].Area(), 11 * 11);
  EXPECT_EQ(Colours(marked), Expected());
}

}  // namespace
