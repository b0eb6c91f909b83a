#include <gtest/gtest.h>

#include "platform/graphics/graph.h"
#include "support/headless_fixture.h"
#include "views/mouse.h"

namespace {

enum class Look { Transparent, Black, White, Inverted };

Look PixelLook(const MouseCursorShape& shape, int column, int row) {
  const uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
  const bool screen = shape.Masks[row] & bit, cursor = shape.Masks[16 + row] & bit;
  if (screen) return cursor ? Look::Inverted : Look::Transparent;
  return cursor ? Look::White : Look::Black;
}

constexpr int kScale = 4;
constexpr int kBackground = 3;  // cyan, so that black and white both show

int LookColor(Look look) { return look == Look::Black ? 0 : look == Look::White ? 15 : kBackground; }

}  // namespace

class CursorShapes : public HeadlessTest {};

// Each shape at four times its size, side by side, with its hot spot marked red.
TEST_F(CursorShapes, DrawnAtFourTimesTheirSize) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetFillStyle(SolidFill, kBackground);
  Bar(0, 0, 4 * 20 * kScale, 20 * kScale);
  for (int index = 0; index < 4; ++index) {
    const MouseCursorShape& shape = MouseCursorShapes[index];
    const int left = (index * 20 + 2) * kScale, top = 2 * kScale;
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx)
            PutPixel(left + column * kScale + dx, top + row * kScale + dy,
                     LookColor(PixelLook(shape, column, row)));
    PutPixel(left + shape.HotX * kScale + 1, top + shape.HotY * kScale + 1, 4);
  }
  Snapshot("mouse_cursor_shapes");

  // The hot spot lies on the drawn shape, and no shape inverts the screen.
  for (int index = 0; index < 4; ++index) {
    const MouseCursorShape& shape = MouseCursorShapes[index];
    EXPECT_NE(PixelLook(shape, shape.HotX, shape.HotY), Look::Transparent) << index;
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        EXPECT_NE(PixelLook(shape, column, row), Look::Inverted) << index << " " << column << "," << row;
  }
  const int left = 2 * kScale, top = 2 * kScale;
  EXPECT_EQ(Pixel(left + 2, top + 2), 0);                            // arrow tip, black outline
  EXPECT_EQ(Pixel(left + 1 * kScale, top + 4 * kScale), 15);         // arrow body, white
  EXPECT_EQ(Pixel(left + 12 * kScale, top + 2 * kScale), kBackground);  // beside the arrow
}

TEST(CursorShapeTable, HotSpotsAndKinds) {
  const struct {
    uint16_t x, y;
  } hot[] = {{0, 0}, {1, 15}, {4, 0}, {7, 7}};
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(MouseCursorShapes[index].HotX, hot[index].x) << index;
    EXPECT_EQ(MouseCursorShapes[index].HotY, hot[index].y) << index;
  }
  // The arrow's tip is its top left corner: the first column of every row is drawn.
  for (int row = 0; row < 15; ++row) EXPECT_NE(PixelLook(MouseCursorShapes[0], 0, row), Look::Transparent);
  // The hourglass is symmetric about its middle row pair.
  const MouseCursorShape& glass = MouseCursorShapes[3];
  EXPECT_EQ(glass.Masks[0], glass.Masks[15]);
  EXPECT_EQ(glass.Masks[7], glass.Masks[8]);
}
