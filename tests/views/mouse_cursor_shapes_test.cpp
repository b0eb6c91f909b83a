// The four pointer shapes as the display shows them: set with SetMouseCursor,
// shown over the screen where the mouse was moved, and read back from the
// display's picture. The pointer position is the shape's hot spot; its pixels
// are the shape's masks drawn as transparent, black outline and white body.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mouse_fixture.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "support/png_reader.h"
#include "views/mouse.h"

namespace {

constexpr int kBackground = 3;  // cyan, so that black and white both show
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// What a 16 x 16 cell of the shape shows, by its two masks.
uint32_t Designed(const MouseCursorShape& shape, int column, int row, uint32_t background) {
  const uint16_t bit = uint16_t(0x8000u >> column);
  const bool screen = shape.Masks[row] & bit, cursor = shape.Masks[16 + row] & bit;
  if (screen && !cursor) return background;
  if (!screen && !cursor) return kBlack;
  if (!screen && cursor) return kWhite;
  return background ^ 0xFFFFFF;
}

class CursorShapes : public MouseTest {
 protected:
  // The display's picture with the pointer of this shape shown at (x, y).
  std::vector<uint32_t> Shown(uint8_t index, int x, int y, const std::string& name) {
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, kBackground);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetMouseCursor(index);
    Display().MouseMove(x, y);
    PollAll();
    ShowMouse();
    int width = 0, height = 0;
    std::vector<uint32_t> picture = ReadPng(Snapshot(name), width, height);
    HideMouse();
    EXPECT_EQ(width, GetMaxX() + 1);
    EXPECT_EQ(height, GetMaxY() + 1);
    return picture;
  }
};

struct Drawn {
  int left = 99, right = -99, top = 99, bottom = -99;  // relative to the pointer position
  int count = 0;
};

}  // namespace

TEST_F(CursorShapes, EachShapeShowsItsMasksAtItsHotSpot) {
  const struct Case {
    uint8_t index;
    const char* name;
    int hot_x, hot_y;
    // Where the drawn pixels lie around the pointer position.
    std::function<void(const Drawn&)> placed;
  } cases[] = {
      {0, "arrow", 0, 0,
       [](const Drawn& d) {
         // The tip at the top left: nothing drawn above or left of the position.
         EXPECT_EQ(d.left, 0);
         EXPECT_EQ(d.top, 0);
         EXPECT_GE(d.right, 8);
         EXPECT_GE(d.bottom, 14);
       }},
      {1, "pen", 1, 15,
       [](const Drawn& d) {
         // The nib at the bottom left, the body rising to the top right.
         EXPECT_EQ(d.bottom, 0);
         EXPECT_LE(d.left, 0);
         EXPECT_GE(d.right, 12);
         EXPECT_EQ(d.top, -15);
       }},
      {2, "hand", 4, 0,
       [](const Drawn& d) {
         // The index finger pointing up from the position.
         EXPECT_EQ(d.top, 0);
         EXPECT_EQ(d.bottom, 15);
         EXPECT_LE(d.left, -3);
         EXPECT_GE(d.right, 9);
       }},
      {3, "hourglass", 7, 7,
       [](const Drawn& d) {
         // The position in the middle.
         EXPECT_EQ(d.left, -7);
         EXPECT_EQ(d.right, 7);
         EXPECT_EQ(d.top, -7);
         EXPECT_EQ(d.bottom, 8);
       }},
  };
  const uint32_t background = kPalette[kBackground];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MouseCursorShape& shape = MouseCursorShapes[c.index];
    ASSERT_EQ(shape.HotX, c.hot_x);
    ASSERT_EQ(shape.HotY, c.hot_y);
    // Also near the screen's corner, where the shape is cut off.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{200, 150}, {GetMaxX(), GetMaxY()}}) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      const std::vector<uint32_t> picture =
          Shown(c.index, x, y, std::string("mouse_cursor_") + c.name + (x == 200 ? "" : "_corner"));
      ASSERT_EQ(picture.size(), size_t(GetMaxX() + 1) * size_t(GetMaxY() + 1));
      const int left = x - c.hot_x, top = y - c.hot_y;
      Drawn drawn;
      int mismatches = 0;
      for (int py = 0; py <= GetMaxY(); ++py)
        for (int px = 0; px <= GetMaxX(); ++px) {
          const uint32_t shown = picture[size_t(py) * size_t(GetMaxX() + 1) + size_t(px)];
          const int column = px - left, row = py - top;
          const bool in_cell = column >= 0 && column < 16 && row >= 0 && row < 16;
          const uint32_t expected = in_cell ? Designed(shape, column, row, background) : background;
          if (shown != expected && mismatches++ < 5)
            ADD_FAILURE() << "at (" << px << ", " << py << "), cell (" << column << ", " << row << "): shown "
                          << std::hex << shown << ", designed " << expected;
          EXPECT_TRUE(shown == background || shown == kBlack || shown == kWhite) << "inverted at " << px << ", " << py;
          if (shown == background) continue;
          ++drawn.count;
          drawn.left = std::min(drawn.left, px - x);
          drawn.right = std::max(drawn.right, px - x);
          drawn.top = std::min(drawn.top, py - y);
          drawn.bottom = std::max(drawn.bottom, py - y);
        }
      EXPECT_EQ(mismatches, 0);
      // The pointer position shows a pixel of the shape.
      EXPECT_NE(picture[size_t(y) * size_t(GetMaxX() + 1) + size_t(x)], background);
      if (x == 200) {
        c.placed(drawn);
        // A white body always has the black outline between it and the screen.
        for (int row = 0; row < 16; ++row)
          for (int column = 0; column < 16; ++column) {
            if (Designed(shape, column, row, background) != kWhite) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
              const int cx = column + dx, cy = row + dy;
              const bool inside = cx >= 0 && cx < 16 && cy >= 0 && cy < 16;
              EXPECT_TRUE(inside && Designed(shape, cx, cy, background) != background)
                  << "the body meets the screen at cell (" << column << ", " << row << ")";
            }
          }
      }
    }
  }
}
