/*
 * Checks the bevelled panel that DrawRelief paints: a black outline, two pixels of light or dark
 * edge inside it, then the face. Panel coordinates count from the viewport, while Pixel and
 * CountColor take screen coordinates.
 */
#include "windows/relief.h"

#include "platform/graphics/graph.h"
#include "windows_test_support.h"

using Relief = WindowsTest;

TEST_F(Relief, RaisedPanelHasLightTopLeftAndDarkBottomRight) {
  SetViewPort(100, 50, 300, 200, true);
  DrawRelief(0, 0, 40, 20, 7, true);
  // Black outline, both ends included.
  for (int x = 0; x <= 40; ++x) {
    EXPECT_EQ(Pixel(100 + x, 50), 0);
    EXPECT_EQ(Pixel(100 + x, 70), 0);
  }
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(Pixel(100 + i, 50 + 10), 15) << i;       // left edge
    EXPECT_EQ(Pixel(100 + 20, 50 + i), 15) << i;       // top edge
    EXPECT_EQ(Pixel(100 + 40 - i, 50 + 10), 8) << i;   // right edge
    EXPECT_EQ(Pixel(100 + 20, 50 + 20 - i), 8) << i;   // bottom edge
  }
  // Outline and edge take three pixels on each side, leaving 41 - 6 by 21 - 6.
  EXPECT_EQ(CountColor(103, 53, 137, 67, 7), 35 * 15);  // the face
}

TEST_F(Relief, SunkenPanelSwapsTheEdges) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  DrawRelief(10, 10, 30, 30, 4, false);
  EXPECT_EQ(Pixel(11, 20), 8);
  EXPECT_EQ(Pixel(20, 12), 8);
  EXPECT_EQ(Pixel(29, 20), 15);
  EXPECT_EQ(Pixel(20, 28), 15);
  EXPECT_EQ(Pixel(20, 20), 4);
}
