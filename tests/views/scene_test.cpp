// A tiny scene on the headless display: a group of two recording views and one
// drawing view, drawn, focused and fed scripted input.
#include <gtest/gtest.h>

#include "mouse_fixture.h"
#include "platform/graphics/graph.h"
#include "support/recording_view.h"

namespace {

// Paints itself in its colour, clipped to its bounds, with a white outline; the
// key "x" turns it green.
class DrawingView : public RecordingView {
 public:
  DrawingView(CallLog& log, int16_t x, int16_t y, int16_t width, int16_t height)
      : RecordingView(log, "d", x, y, width, height, opSelectable | opFocusable | opConsumeClick) {}
  void Draw() override {
    RecordingView::Draw();  // logs, exposes, sets the viewport
    HideMouse();
    SetFillStyle(SolidFill, color);
    Bar(-30, -30, Width + 30, Height + 30);  // the viewport keeps it inside
    SetColor(15);
    Rectangle(0, 0, Width, Height);
    ShowMouse();
  }
  void HandleEvent(Event& event) override {
    RecordingView::HandleEvent(event);
    if (event.Kind == evKey && (event.KeyCode & 0xFF) == 'x') {
      color = 2;
      Draw();
    }
  }
  int color = 4;
};

}  // namespace

class SceneTest : public MouseTest {};

TEST_F(SceneTest, DrawnFocusedAndFedEvents) {
  CallLog log;
  SetMouseCursor(0);
  FullScreenViewport();
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, GetMaxX(), GetMaxY());

  auto* group = new Group(100, 100, 300, 200, 0);
  group->NextKey = kbTab;
  auto* first = new RecordingView(log, "r1", 10, 10, 50, 30, opSelectable | opFocusable);
  auto* second = new RecordingView(log, "r2", 70, 10, 50, 30, opSelectable | opFocusable);
  auto* drawing = new DrawingView(log, 10, 60, 100, 50);  // screen (110, 160)..(210, 210)
  group->Insert(first);
  group->Insert(second);
  group->Insert(drawing);
  EXPECT_EQ(group->Current, first);
  EXPECT_TRUE(log.empty());

  group->Draw();
  group->Activate();
  EXPECT_EQ(log, (CallLog{"r1 draw", "r2 draw", "d draw", "r1 activate"}));

  EXPECT_EQ(Pixel(110, 160), 15);  // outline corners, both ends included
  EXPECT_EQ(Pixel(210, 210), 15);
  EXPECT_EQ(Pixel(160, 185), 4);
  EXPECT_EQ(CountColor(111, 161, 209, 209, 4), 99 * 49);
  EXPECT_EQ(Pixel(109, 185), 1);  // clipped: nothing outside the view
  EXPECT_EQ(Pixel(211, 185), 1);
  EXPECT_EQ(Pixel(160, 159), 1);
  EXPECT_EQ(Pixel(160, 211), 1);
  Snapshot("views_scene_drawn");

  log.clear();
  Display().Click(150, 180);
  Display().Type("x");
  Display().Key(kbTab);
  for (const Event& polled : PollAll()) {
    Event event = polled;
    group->HandleEvent(event);
  }
  EXPECT_EQ(log, (CallLog{
                     // the pointer moves: nobody wants it
                     "r1 mouse", "r2 mouse", "d mouse",
                     // the press selects the drawing view, which consumes it
                     "r1 mouse", "r2 mouse", "d mouse", "r1 deactivate", "d activate",
                     // the release goes to the focus first, then to the others
                     "d mouse", "r1 mouse", "r2 mouse",
                     // "x" repaints the drawing view and goes on to the others
                     "d key", "d draw", "r1 key", "r2 key",
                     // Tab moves the focus on, wrapping to the first
                     "d deactivate", "r1 activate",
                 }));
  EXPECT_EQ(group->Current, first);
  EXPECT_TRUE(drawing->State & stClicked);
  EXPECT_EQ(CountColor(111, 161, 209, 209, 2), 99 * 49);
  EXPECT_EQ(Pixel(211, 185), 1);
  Snapshot("views_scene_after_input");

  group->Done(true);
}
