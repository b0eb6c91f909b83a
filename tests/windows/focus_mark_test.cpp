#include "windows/focus_mark.h"

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "views/mouse.h"
#include "views/view.h"
#include "windows_test_support.h"

namespace {

// A view of 40 x 20 at (100, 60) on a grey screen, drawn on from inside a small viewport.
class FocusMarkTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    PaintGrey();
    SetViewPort(300, 300, 320, 320, true);
    ShowMouse();
  }
  // The colours found on the frame from (x1, y1) to (x2, y2), and inside and outside it.
  void ExpectFrame(int x1, int y1, int x2, int y2, uint8_t color) {
    const int sides = 2 * (x2 - x1 + 1) + 2 * (y2 - y1 - 1);
    EXPECT_EQ(CountColor(x1, y1, x2, y1, color) + CountColor(x1, y2, x2, y2, color) +
                  CountColor(x1, y1 + 1, x1, y2 - 1, color) + CountColor(x2, y1 + 1, x2, y2 - 1, color),
              sides);
    EXPECT_EQ(CountColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 7), (x2 - x1 - 1) * (y2 - y1 - 1));
    EXPECT_EQ(CountColor(0, 0, GetMaxX(), GetMaxY(), color), sides);
  }
  View view{100, 60, 40, 20, 0};
};

}  // namespace

TEST_F(FocusMarkTest, AFrameOnePixelOutsideTheViewInScreenCoordinates) {
  const int hidden = MouseDriverHideCounter();
  DrawFocusMark(&view, 0);
  ExpectFrame(99, 59, 141, 81, 0);
  EXPECT_EQ(MouseDriverHideCounter(), hidden);  // the pointer is shown again
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x1, 0);
  EXPECT_EQ(viewport.y1, 0);
  DrawFocusMark(&view, 7);  // in the colour around it the mark goes
  EXPECT_EQ(CountColor(0, 0, GetMaxX(), GetMaxY(), 7), (GetMaxX() + 1) * (GetMaxY() + 1));
}

TEST_F(FocusMarkTest, AroundTheFirstPixelsAcrossOnly) {
  DrawFocusMark(&view, 25, 4);
  ExpectFrame(99, 59, 126, 81, 4);
}
