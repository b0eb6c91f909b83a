// Scroll bars: geometry, thumb position, hit test, SetParams, drawing, keys, and
// the mouse: arrows repeating while held, page areas, thumb dragging.
#include "controls/scroll_bar.h"

#include <vector>

#include "controls_fixture.h"
#include "support/recording_window.h"
#include "platform/pc/clock.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"

namespace {

constexpr int T = 15;

// A window at (100, 100) holding a vertical bar of length 150 at (129, 119)
// and a horizontal one of length 200 at (169, 119).
class ScrollBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    window = new RecordingWindow(100, 100, 500, 400);
    vbar = new ScrollBar(20, 10, 150, true);
    hbar = new ScrollBar(60, 10, 200, false);
    window->Insert(vbar);
    window->Insert(hbar);
    app->Insert(window);
    app->Activate();
  }
  // Screen point at an offset along the bar, in the middle of its thickness.
  static int AlongX(const ScrollBar* bar, int s) { return bar->Vertical() ? bar->OriginX + 7 : bar->OriginX + s; }
  static int AlongY(const ScrollBar* bar, int s) { return bar->Vertical() ? bar->OriginY + s : bar->OriginY + 7; }
  void Press(const ScrollBar* bar, int s) {
    Display().MouseMove(AlongX(bar, s), AlongY(bar, s));
    Display().MouseDown();
  }
  uint8_t BarPixel(const ScrollBar* bar, int across, int along) const {
    return bar->Vertical() ? Pixel(bar->OriginX + across, bar->OriginY + along)
                           : Pixel(bar->OriginX + along, bar->OriginY + across);
  }
  // A raised relief square starting at this offset: light upper-left edge,
  // dark lower-right edge, black outline.
  bool RaisedSquareAt(const ScrollBar* bar, int s) const {
    return BarPixel(bar, 0, s) == 0 && BarPixel(bar, 1, s + 1) == 15 &&
           BarPixel(bar, T - 1, s + T - 1) == 8;
  }
  bool SunkenSquareAt(const ScrollBar* bar, int s) const {
    return BarPixel(bar, 1, s + 1) == 8 && BarPixel(bar, T - 1, s + T - 1) == 15;
  }
  std::vector<uint16_t> Changes(int count) const { return std::vector<uint16_t>(count, msgScrollBarChanged); }

  RecordingWindow* window = nullptr;
  ScrollBar* vbar = nullptr;
  ScrollBar* hbar = nullptr;
};

TEST_F(ScrollBarTest, BuiltThickAsTheSettingAndAtLeastThreeSquaresLong) {
  struct Case {
    int16_t length;
    bool vertical;
    int16_t width, height;
  };
  for (const Case c : {Case{150, true, T, 150}, Case{200, false, 200, T}, Case{10, true, T, 3 * T},
                       Case{-4, false, 3 * T, T}, Case{45, false, 45, T}}) {
    auto* bar = new ScrollBar(3, 4, c.length, c.vertical);
    EXPECT_EQ(bar->Width, c.width) << c.length;
    EXPECT_EQ(bar->Height, c.height) << c.length;
    EXPECT_EQ(bar->Vertical(), c.vertical) << c.length;
    EXPECT_EQ(bar->Value, 0);
    EXPECT_EQ(bar->Minimum, 0);
    EXPECT_EQ(bar->Maximum, 0);
    EXPECT_EQ(bar->PageStep, 1);
    EXPECT_EQ(bar->ArrowStep, 1);
    EXPECT_EQ(bar->Options & (opSelectable | opFocusable), opSelectable | opFocusable);
    bar->Done(true);
  }
}

TEST_F(ScrollBarTest, ThumbPositionIsRoundedBetweenTheArrows) {
  struct Case {
    int16_t value, min, max;
    int16_t position;
  };
  // L = 150: the thumb travels 105 pixels from 15 to 120.
  for (const Case c : {Case{0, 0, 10, 15}, Case{10, 0, 10, 120}, Case{5, 0, 10, 68},
                       Case{1, 0, 3, 50}, Case{2, 0, 3, 85}, Case{0, 0, 0, 15}, Case{7, 7, 7, 15},
                       Case{-5, -10, 0, 68}, Case{32767, -32768, 32767, 120},
                       Case{0, -32768, 32767, 68}}) {
    vbar->SetParams(c.value, c.min, c.max, 1, 1);
    EXPECT_EQ(vbar->ThumbPosition(), c.position) << c.value << " in " << c.min << ".." << c.max;
  }
}

TEST_F(ScrollBarTest, HitTestNamesEachPartOfTheBar) {
  vbar->SetParams(5, 0, 10, 1, 1);  // thumb 68..83
  hbar->SetParams(5, 0, 10, 1, 1);  // L = 200: thumb 15 + (5 * 155 + 5) / 10 = 93..108
  struct Case {
    int s, vertical_part, horizontal_part;
  };
  for (const Case c : {Case{0, sbUpArrow, sbLeftArrow}, Case{14, sbUpArrow, sbLeftArrow},
                       Case{15, sbPageUp, sbPageLeft}, Case{67, sbPageUp, sbPageLeft},
                       Case{68, sbThumb, sbPageLeft}, Case{83, sbThumb, sbPageLeft},
                       Case{84, sbPageDown, sbPageLeft}, Case{93, sbPageDown, sbThumb},
                       Case{108, sbPageDown, sbThumb}, Case{109, sbPageDown, sbPageRight},
                       Case{134, sbPageDown, sbPageRight}, Case{135, sbDownArrow, sbPageRight},
                       Case{150, sbDownArrow, sbPageRight}, Case{184, -1, sbPageRight},
                       Case{185, -1, sbRightArrow}, Case{200, -1, sbRightArrow},
                       Case{201, -1, -1}}) {
    EXPECT_EQ(vbar->HitTest(int16_t(AlongX(vbar, c.s)), int16_t(AlongY(vbar, c.s))), c.vertical_part)
        << c.s;
    EXPECT_EQ(hbar->HitTest(int16_t(AlongX(hbar, c.s)), int16_t(AlongY(hbar, c.s))), c.horizontal_part)
        << c.s;
  }
  EXPECT_EQ(vbar->HitTest(int16_t(vbar->OriginX + T + 1), int16_t(vbar->OriginY + 40)), -1);
  EXPECT_EQ(vbar->HitTest(int16_t(vbar->OriginX + T), int16_t(vbar->OriginY + 40)), sbPageUp);
}

TEST_F(ScrollBarTest, SetParamsKeepsTheRangeAndTellsOnlyRealChanges) {
  window->Probe = [this] { return vbar->PageStep; };
  struct Case {
    int16_t value, min, max;
    int16_t want_value, want_max;
    bool heard;
  };
  // From value 0 in 0..0 with steps 1, each case in turn with page step 9.
  for (const Case c : {Case{5, 0, 10, 5, 10, true}, Case{5, 0, 10, 5, 10, false},
                       Case{50, 0, 10, 10, 10, true}, Case{12, 0, 20, 12, 20, true},
                       Case{3, 4, 2, 4, 4, true}, Case{-8, 4, 2, 4, 4, false},
                       Case{9, 0, 30, 9, 30, true}}) {
    window->Heard.clear();
    vbar->SetParams(c.value, c.min, c.max, 9, 2);
    EXPECT_EQ(vbar->Value, c.want_value) << c.value;
    EXPECT_EQ(vbar->Minimum, c.min) << c.value;
    EXPECT_EQ(vbar->Maximum, c.want_max) << c.value;
    EXPECT_EQ(vbar->PageStep, 9);
    EXPECT_EQ(vbar->ArrowStep, 2);
    if (c.heard) {
      ASSERT_EQ(window->Heard.size(), 1u) << c.value;
      EXPECT_EQ(window->Heard[0].Message, msgScrollBarChanged);
      EXPECT_EQ(window->Heard[0].Sender, vbar);
    } else {
      EXPECT_TRUE(window->Heard.empty()) << c.value;
    }
  }
  // The steps are stored after the owner heard of the change.
  window->Heard.clear();
  vbar->SetParams(0, 0, 30, 3, 1);
  EXPECT_EQ(window->Seen(), std::vector<int>{9});
  window->Heard.clear();
  vbar->SetValue(30);
  EXPECT_EQ(vbar->Value, 30);
  EXPECT_EQ(vbar->PageStep, 3);
  EXPECT_EQ(window->Seen(), std::vector<int>{3});
}

TEST_F(ScrollBarTest, DrawsArrowsAndThumbRaisedOnTheBarColour) {
  vbar->SetParams(5, 0, 10, 1, 1);
  hbar->SetParams(0, 0, 0, 1, 1);
  Snapshot("scroll_bars");
  for (const ScrollBar* bar : {vbar, hbar}) {
    const int L = bar->Length();
    EXPECT_TRUE(RaisedSquareAt(bar, 0)) << bar->Vertical();
    EXPECT_TRUE(RaisedSquareAt(bar, L - T)) << bar->Vertical();
    EXPECT_TRUE(RaisedSquareAt(bar, bar->ThumbPosition())) << bar->Vertical();
    // The outline of the whole bar, and its colour between thumb and arrows.
    EXPECT_EQ(BarPixel(bar, 0, 40), 0);
    EXPECT_EQ(BarPixel(bar, T, 40), 0);
    EXPECT_EQ(BarPixel(bar, 7, bar->ThumbPosition() + T + 3), Settings.ScrollBarColor);
    // The embossed glyph: white in place, black one pixel up and left.
    for (int s : {0, L - T}) {
      const int x1 = bar->OriginX + (bar->Vertical() ? 3 : s + 3);
      const int y1 = bar->OriginY + (bar->Vertical() ? s + 3 : 3);
      EXPECT_GT(CountColor(x1, y1, x1 + 8, y1 + 8, 15), 4);
      EXPECT_GT(CountColor(x1 - 1, y1 - 1, x1 + 8, y1 + 8, 0), 4);
    }
  }
  // The empty range shows the thumb right after the first arrow.
  EXPECT_EQ(hbar->ThumbPosition(), T);
  EXPECT_TRUE(RaisedSquareAt(hbar, T));
  // The up arrow's glyph, centred at (7, 7): white, its shadow up and left.
  EXPECT_EQ(Pixel(vbar->OriginX + 6, vbar->OriginY + 5), 15);
  EXPECT_EQ(Pixel(vbar->OriginX + 4, vbar->OriginY + 4), 0);
}

TEST_F(ScrollBarTest, SetParamsMovesTheThumbOnScreen) {
  vbar->SetParams(0, 0, 10, 1, 1);
  EXPECT_TRUE(RaisedSquareAt(vbar, 15));
  vbar->SetValue(10);
  EXPECT_TRUE(RaisedSquareAt(vbar, 120));
  // The old square is erased to the bar colour inside the outline.
  EXPECT_EQ(BarPixel(vbar, 1, 16), Settings.ScrollBarColor);
  EXPECT_EQ(BarPixel(vbar, 7, 25), Settings.ScrollBarColor);
  EXPECT_EQ(BarPixel(vbar, 0, 25), 0);
}

TEST_F(ScrollBarTest, KeysMoveTheValueWhileTheOwnerIsActive) {
  struct Case {
    bool vertical;
    uint16_t key;
    int16_t value;  // from 10 in 0..40, page step 7, arrow step 2
    bool consumed;
  };
  for (const Case c : {Case{true, kbUp, 8, true}, Case{true, kbDown, 12, true},
                       Case{true, kbPgUp, 3, true}, Case{true, kbPgDn, 17, true},
                       Case{true, kbCtrlPgUp, 0, true}, Case{true, kbCtrlPgDn, 40, true},
                       Case{true, kbLeft, 10, false}, Case{true, kbHome, 10, false},
                       Case{false, kbLeft, 8, true}, Case{false, kbRight, 12, true},
                       Case{false, kbCtrlLeft, 3, true}, Case{false, kbCtrlRight, 17, true},
                       Case{false, kbHome, 0, true}, Case{false, kbEnd, 40, true},
                       Case{false, kbUp, 10, false}, Case{false, kbPgDn, 10, false}}) {
    ScrollBar* bar = c.vertical ? vbar : hbar;
    bar->SetParams(10, 0, 40, 7, 2);
    window->Heard.clear();
    Event event;
    event.Kind = evKey;
    event.KeyCode = c.key;
    bar->HandleEvent(event);
    EXPECT_EQ(bar->Value, c.value) << c.vertical << " " << std::hex << c.key;
    EXPECT_EQ(event.Handled != 0, c.consumed) << c.vertical << " " << std::hex << c.key;
    EXPECT_EQ(window->Heard.size(), c.value != 10 ? 1u : 0u);
  }
  // Stepping past the ends stays at them, even at the ends of 16 bits.
  vbar->SetParams(32766, 0, 32767, 100, 100);
  Display().Keys({kbDown, kbDown});
  Play();
  EXPECT_EQ(vbar->Value, 32767);
  // An inactive owner: the keys pass untouched.
  window->Deactivate();
  Event event;
  event.Kind = evKey;
  event.KeyCode = kbUp;
  vbar->HandleEvent(event);
  EXPECT_EQ(vbar->Value, 32767);
  EXPECT_EQ(event.Handled, 0);
}

TEST_F(ScrollBarTest, ArrowsRepeatWhileHeldAndPauseOffTheArrow) {
  vbar->SetParams(0, 0, 20, 5, 1);
  window->Heard.clear();
  const int repeat = Settings.MouseRepeat;
  // Held for three periods: three steps, and the arrow looks pressed.
  Press(vbar, 142);
  Display().Wait(uint32_t(3 * repeat - repeat / 2));
  Check([this] {
    EXPECT_EQ(vbar->Value, 3);
    EXPECT_TRUE(SunkenSquareAt(vbar, 150 - T));
  });
  // Off the arrow (still in the bar, and then outside it): no step, raised.
  Display().MouseMove(AlongX(vbar, 100), AlongY(vbar, 100));
  Display().Wait(uint32_t(4 * repeat));
  Check([this] {
    EXPECT_EQ(vbar->Value, 3);
    EXPECT_TRUE(RaisedSquareAt(vbar, 150 - T));
  });
  Display().MouseMove(400, 300);
  Display().Wait(uint32_t(4 * repeat));
  // Back on it: the repeat resumes.
  Display().MouseMove(AlongX(vbar, 140), AlongY(vbar, 140));
  Display().Wait(uint32_t(2 * repeat - repeat / 2));
  Check([this] {
    EXPECT_EQ(vbar->Value, 5);
    EXPECT_TRUE(SunkenSquareAt(vbar, 150 - T));
  });
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 5);
  EXPECT_TRUE(RaisedSquareAt(vbar, 150 - T));
  EXPECT_EQ(window->Messages(), Changes(5));
}

// The arrow is embossed: raised, a black shadow up and left and the white glyph
// in place; sunken, colour 15 up and left and colour 0 in place. Looked at on the
// down arrow's triangle: its top row and its middle.
TEST_F(ScrollBarTest, ASunkenArrowExchangesItsGlyphColours) {
  vbar->SetParams(0, 0, 20, 5, 1);
  const int s = 150 - T;  // the down arrow's square
  struct Spot {
    int across, along;
    uint8_t raised, sunken;
  };
  const Spot spots[] = {{2, 2, 0, 15}, {3, 3, 15, 0}, {3, 4, 0, 15}, {6, 5, 15, 0}};
  for (const Spot& spot : spots) EXPECT_EQ(BarPixel(vbar, spot.across, s + spot.along), spot.raised) << spot.along;
  Press(vbar, 142);
  Display().Wait(50);
  Check([&] {
    for (const Spot& spot : spots) EXPECT_EQ(BarPixel(vbar, spot.across, s + spot.along), spot.sunken) << spot.along;
  });
  Display().MouseUp();
  Play();
  for (const Spot& spot : spots) EXPECT_EQ(BarPixel(vbar, spot.across, s + spot.along), spot.raised) << spot.along;
}

TEST_F(ScrollBarTest, AHeldArrowStopsAtTheEndAndTellsNothingMore) {
  vbar->SetParams(17, 0, 20, 5, 1);
  window->Heard.clear();
  Press(vbar, 145);
  Display().Wait(uint32_t(10 * Settings.MouseRepeat));
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 20);
  EXPECT_EQ(window->Messages(), Changes(3));
  // A plain click on the up arrow: one step.
  Display().Click(AlongX(vbar, 5), AlongY(vbar, 5));
  Play();
  EXPECT_EQ(vbar->Value, 19);
  // Pressed, then off the bar at once and released out there: the press's one
  // step, and the arrow comes back raised.
  Press(vbar, 5);
  Display().MouseMove(400, 300);
  Display().Wait(uint32_t(5 * Settings.MouseRepeat));
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 18);
  EXPECT_TRUE(RaisedSquareAt(vbar, 0));
}

// Press and release that reach the driver together step once, on an arrow and
// on a page area, and leave the arrow raised.
TEST_F(ScrollBarTest, ATapStepsOnce) {
  vbar->SetParams(5, 0, 20, 4, 1);
  window->Heard.clear();
  Tap(Display(), AlongX(vbar, 142), AlongY(vbar, 142));
  Play();
  EXPECT_EQ(vbar->Value, 6);
  EXPECT_TRUE(RaisedSquareAt(vbar, 150 - T));
  Tap(Display(), AlongX(vbar, 5), AlongY(vbar, 5));
  Play();
  EXPECT_EQ(vbar->Value, 5);
  Tap(Display(), AlongX(vbar, 130), AlongY(vbar, 130));  // page down
  Play();
  EXPECT_EQ(vbar->Value, 9);
  EXPECT_EQ(window->Messages(), Changes(3));
}

TEST_F(ScrollBarTest, ARepeatEndsWhenTheReleaseWentElsewhere) {
  vbar->SetParams(0, 0, 20, 5, 1);
  // The owner's reaction to the first step takes the mouse's events meanwhile
  // (as a dialog it opened would), the release among them.
  window->Probe = [] {
    Delay(100);
    Event event;
    while (GetMouseEvent(event)) {
    }
    return 0;
  };
  Display().SetIdleLimit(60 * 1000);
  Press(vbar, 145);
  Display().Wait(50);
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 1);
  EXPECT_TRUE(RaisedSquareAt(vbar, 150 - T));
}

TEST_F(ScrollBarTest, PageAreasStepByPagesUntilTheThumbReachesThePointer) {
  vbar->SetParams(0, 0, 20, 4, 1);
  window->Heard.clear();
  // Page down held at offset 100: the thumb (at 15 + 105 v / 20) passes under it
  // at v = 16 (99..114), so four pages and no more.
  Press(vbar, 100);
  Display().Wait(uint32_t(10 * Settings.MouseRepeat));
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 16);
  EXPECT_EQ(window->Messages(), Changes(4));
  // A click above the thumb: one page up.
  Display().Click(AlongX(vbar, 20), AlongY(vbar, 20));
  Play();
  EXPECT_EQ(vbar->Value, 12);
  // The horizontal bar: a click right of the thumb.
  hbar->SetParams(0, 0, 20, 4, 1);
  Display().Click(AlongX(hbar, 150), AlongY(hbar, 150));
  Play();
  EXPECT_EQ(hbar->Value, 4);
}

TEST_F(ScrollBarTest, DraggingTheThumbFollowsThePointerAndSetsTheValueOnRelease) {
  vbar->SetParams(0, 0, 20, 4, 1);
  window->Heard.clear();
  // Grabbed 5 pixels into the thumb, dragged down by 50: the thumb at 65.
  Press(vbar, 20);
  Display().MouseMove(AlongX(vbar, 70), AlongY(vbar, 70));
  Check([this] {
    EXPECT_TRUE(RaisedSquareAt(vbar, 65));
    EXPECT_EQ(BarPixel(vbar, 7, 20), Settings.ScrollBarColor);
    EXPECT_EQ(vbar->Value, 0);  // nothing told while dragging
    EXPECT_TRUE(window->Heard.empty());
  });
  Display().MouseUp();
  Play();
  // 0 + ((65 - 15) * 20 + 52) / 105 = 10, and the thumb goes to the place of
  // that value: 15 + (10 * 105 + 10) / 20 = 68.
  EXPECT_EQ(vbar->Value, 10);
  EXPECT_EQ(vbar->ThumbPosition(), 68);
  EXPECT_TRUE(RaisedSquareAt(vbar, 68));
  EXPECT_EQ(BarPixel(vbar, 7, 66), Settings.ScrollBarColor);
  EXPECT_EQ(window->Messages(), Changes(1));
  // Dragged beyond the end: held at L - 2T, which is the maximum.
  Press(vbar, 70);
  Display().MouseMove(AlongX(vbar, 149), AlongY(vbar, 149));
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 20);
  EXPECT_TRUE(RaisedSquareAt(vbar, 120));
  // Along a horizontal bar (L = 200, travel 155): grabbed 3 pixels in, moved
  // by 62 to 77: ((77 - 15) * 100 + 77) / 155 = 40, whose place is 77 again.
  hbar->SetParams(0, 0, 100, 10, 1);
  Press(hbar, 18);
  Display().MouseMove(AlongX(hbar, 80), AlongY(hbar, 80));
  Display().MouseUp();
  Play();
  EXPECT_EQ(hbar->Value, 40);
  EXPECT_TRUE(RaisedSquareAt(hbar, 77));
}

TEST_F(ScrollBarTest, ADragOutsideTheBarSnapsBackAndChangesNothing) {
  vbar->SetParams(10, 0, 20, 4, 1);  // thumb at 68
  window->Heard.clear();
  Press(vbar, 70);
  Display().MouseMove(AlongX(vbar, 110), AlongY(vbar, 110));
  Check([this] { EXPECT_TRUE(RaisedSquareAt(vbar, 108)); });
  Display().MouseMove(vbar->OriginX + 40, AlongY(vbar, 110));
  Check([this] {
    EXPECT_TRUE(RaisedSquareAt(vbar, 68));
    EXPECT_EQ(BarPixel(vbar, 7, 115), Settings.ScrollBarColor);
  });
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 10);
  EXPECT_TRUE(RaisedSquareAt(vbar, 68));
  EXPECT_TRUE(window->Heard.empty());
}

TEST_F(ScrollBarTest, AnEmptyRangeOrABarWithoutTravelCannotBeDragged) {
  // Range 7..7: the thumb moves under the pointer, the value does not.
  vbar->SetParams(7, 7, 7, 1, 1);
  window->Heard.clear();
  Press(vbar, 20);
  Display().MouseMove(AlongX(vbar, 90), AlongY(vbar, 90));
  Display().MouseUp();
  Play();
  EXPECT_EQ(vbar->Value, 7);
  EXPECT_TRUE(RaisedSquareAt(vbar, 15));
  EXPECT_TRUE(window->Heard.empty());
  // A bar of the least length (3 T) has no room for the thumb to travel.
  auto* short_bar = new ScrollBar(100, 10, 10, true);
  window->Insert(short_bar);
  short_bar->SetParams(3, 0, 9, 1, 1);
  window->Heard.clear();
  Press(short_bar, 20);
  Display().MouseMove(AlongX(short_bar, 40), AlongY(short_bar, 40));
  Display().MouseUp();
  Play();
  EXPECT_EQ(short_bar->Value, 3);
  EXPECT_TRUE(window->Heard.empty());
}

TEST_F(ScrollBarTest, APressInAnInactiveGroupWithoutOwnerActivatesItFirst) {
  // The top of the chain takes the select message and becomes active, so the
  // same press then reaches the bar.
  auto* group = new Group(0, 0, 100, 100, 0);
  auto* bar = new ScrollBar(10, 10, 60, true);
  group->Insert(bar);
  bar->SetParams(0, 0, 20, 4, 1);
  Event event;
  event.Kind = evMouse;
  event.Condition = 0x02;
  event.Buttons = 1;
  event.X = int16_t(AlongX(bar, 55));
  event.Y = int16_t(AlongY(bar, 55));
  bar->HandleEvent(event);
  EXPECT_TRUE(group->State & stActive);
  EXPECT_EQ(bar->Value, 1);
  EXPECT_EQ(event.Handled, 1);
  group->Done(true);
}

}  // namespace
