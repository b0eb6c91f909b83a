/*
 * Checks the base view's behaviour on the headless screen: construction, hit testing, disposal,
 * messages, selection by a mouse press, moving and viewport set-up. Views are created with new and
 * given up through Done(true), which deletes them. Where the order of calls matters, a recording
 * view writes each call to the fixture's log and the test compares it.
 */
#include <gtest/gtest.h>

#include "platform/graphics/graph.h"
#include "support/recording_view.h"
#include "support/headless_fixture.h"

class ViewTest : public HeadlessTest {
 protected:
  // Outlives the views that write to it, so the entry made during deletion can still be read.
  CallLog log;
};

TEST_F(ViewTest, ConstructorLeavesItUnlinked) {
  auto* view = new View(1, 2, 3, 4, 5);
  EXPECT_EQ(view->Next, nullptr);
  EXPECT_EQ(view->Previous, nullptr);
  EXPECT_EQ(view->Owner, nullptr);
  EXPECT_EQ(view->Options, 0);
  EXPECT_EQ(view->State, 0);
  EXPECT_EQ(view->GetHelpContext(), 5);
  EXPECT_EQ(view->DataSize(), 0);
  EXPECT_TRUE(view->Valid(cmdClose));
  EXPECT_FALSE(view->IsHotKey(0x1E00));
  view->Done(true);
}

TEST_F(ViewTest, ContainsPointIncludesBothEnds) {
  // Height 5 likewise covers six rows, 20 to 25, so row 26 is the first one outside.
  View* view = new View(10, 20, 0, 5, 0);  // width 0: one column
  const struct {
    int16_t x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {10, 25, true}, {11, 20, false}, {9, 22, false}, {10, 26, false}, {10, 19, false}};
  for (const auto& c : cases) EXPECT_EQ(view->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
  view->Done(true);
}

TEST_F(ViewTest, DoneHidesBeforeItGoes) {
  auto* view = new RecordingView(log, "v", 0, 0, 5, 5);
  view->State |= stExposed;
  // With false the object stays allocated, so State can still be read and a second Done can delete
  // it.
  view->Done(false);
  EXPECT_EQ(log, (CallLog{"v done", "v hide"}));
  EXPECT_FALSE(view->State & stExposed);
  view->Done(true);
  EXPECT_EQ(log.back(), "v deleted");
}

TEST_F(ViewTest, SendMessageBuildsAFreshMessage) {
  auto* view = new RecordingView(log, "v", 0, 0, 5, 5);
  int info = 0;
  EXPECT_FALSE(SendMessage(view, msgSelect, &info));
  EXPECT_EQ(log, (CallLog{"v message 2"}));
  EXPECT_TRUE(SendMessage(view, msgLocate, view));  // a view answers to its own address
  EXPECT_FALSE(SendMessage(view, msgLocate, &info));
  EXPECT_FALSE(SendMessage(nullptr, msgLocate, view));
  view->Done(true);
}

TEST_F(ViewTest, UnownedSelectableViewOnlyFlipsClicked) {
  auto* view = new View(0, 0, 10, 10, 0);
  view->Options = opSelectable | opFocusable | opConsumeClick;
  Event event;
  event.Kind = evMouse;
  event.Condition = 0x04;  // a release is no selection
  event.X = 5;
  // The point lies within the bounds, so only Condition decides between the two outcomes below.
  event.Y = 5;
  view->HandleEvent(event);
  EXPECT_EQ(view->State, 0);
  EXPECT_EQ(event.Handled, 0);
  event.Condition = 0x02;
  view->HandleEvent(event);
  EXPECT_EQ(view->State, stClicked);
  EXPECT_EQ(event.Handled, 1);
  // opConsumeClick clears the event's kind, so the next case needs a new event.
  EXPECT_EQ(event.Kind, evNothing);

  event = Event{};
  event.Kind = evMouse;
  event.Condition = 0x02;
  view->Options = opFocusable;  // not selectable: the press is ignored
  view->HandleEvent(event);
  // The bit is left from the first press; flipping it again would have cleared it.
  EXPECT_EQ(view->State, stClicked);
  EXPECT_EQ(event.Handled, 0);
  view->Done(true);
}

TEST_F(ViewTest, MoveByShiftsWithoutDrawing) {
  auto* view = new RecordingView(log, "v", 5, 6, 7, 8);
  view->MoveBy(-5, 4);
  EXPECT_EQ(view->OriginX, 0);
  EXPECT_EQ(view->OriginY, 10);
  EXPECT_EQ(view->Width, 7);
  EXPECT_TRUE(log.empty());
  view->Done(true);
}

TEST_F(ViewTest, ViewportHelpers) {
  auto* view = new View(30, 40, 99, 9, 0);
  ViewPortType port{};
  SetViewportToBounds(view);
  GetViewSettings(port);
  EXPECT_EQ(port.x1, 30);
  EXPECT_EQ(port.y1, 40);
  // The far corner is origin plus size, inclusive: 30 + 99 = 129 and 40 + 9 = 49.
  EXPECT_EQ(port.x2, 129);
  EXPECT_EQ(port.y2, 49);
  EXPECT_TRUE(port.Clip);
  // Setting the viewport alone does not mark the view exposed; BeginDraw below does both.
  EXPECT_FALSE(view->State & stExposed);

  // Moves the viewport away, so the 129 seen after BeginDraw cannot be left over from before.
  FullScreenViewport();
  GetViewSettings(port);
  EXPECT_EQ(port.x1, 0);
  EXPECT_EQ(port.y1, 0);
  EXPECT_EQ(port.x2, GetMaxX());
  EXPECT_EQ(port.y2, GetMaxY());
  EXPECT_TRUE(port.Clip);

  BeginDraw(view);
  GetViewSettings(port);
  EXPECT_TRUE(view->State & stExposed);
  EXPECT_EQ(port.x2, 129);
  view->Done(true);
}
