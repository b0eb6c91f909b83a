// When a display presents: from the polls once a frame, from the drawing path
// once a change has waited a whole frame.
#include "platform/displays/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacer, PollsPresentOnceAFrameAndDrawingAfterAWholeFrame) {
  FramePacer pacer;
  pacer.SetFrame(16);
  EXPECT_EQ(pacer.ToNextFrame(1000), 0u);  // nothing presented yet
  pacer.Presented(1000);
  EXPECT_EQ(pacer.ToNextFrame(1000), 16u);
  EXPECT_EQ(pacer.ToNextFrame(1010), 6u);
  EXPECT_EQ(pacer.ToNextFrame(1016), 0u);
  EXPECT_FALSE(pacer.DueFromDrawing(1100));  // the change is seen here
  EXPECT_FALSE(pacer.DueFromDrawing(1115));
  EXPECT_TRUE(pacer.DueFromDrawing(1116));
  pacer.Presented(1116);
  EXPECT_FALSE(pacer.DueFromDrawing(1120));
  EXPECT_FALSE(pacer.DueFromDrawing(1131));
  EXPECT_TRUE(pacer.DueFromDrawing(1136));
  pacer.SetFrame(0);
  EXPECT_EQ(pacer.Frame(), 1u);
}

}  // namespace
