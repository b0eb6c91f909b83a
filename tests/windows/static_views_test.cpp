/*
 * Tests the look of etched boxes and labels, and when buttons take up their colours from Settings.
 * Each test draws on a screen painted grey, colour 7, and then reads back single pixels, colour
 * counts or a whole area.
 */
#include <string>

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"
#include "windows/etched_box.h"
#include "windows/icon_button.h"
#include "windows/label.h"
#include "windows_test_support.h"

namespace {

class StaticViewsTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    PaintGrey();
  }
};

}  // namespace

TEST_F(StaticViewsTest, EtchedBoxIsADarkRectangleWithAWhiteOneBelowRight) {
  // The arguments are two corners, so the width is 110 - 10 = 100. The dark rectangle runs from
  // (10, 10) to (109, 59) and the white one a pixel further right and down, to (110, 60).
  EtchedBox* box = new EtchedBox(10, 10, 110, 60);
  EXPECT_EQ(box->Width, 100);
  EXPECT_EQ(box->Height, 50);
  box->Draw();
  EXPECT_EQ(Pixel(10, 30), 8);
  EXPECT_EQ(Pixel(11, 30), 15);
  EXPECT_EQ(Pixel(109, 30), 8);
  EXPECT_EQ(Pixel(110, 30), 15);
  EXPECT_EQ(Pixel(60, 10), 8);
  EXPECT_EQ(Pixel(60, 11), 15);
  EXPECT_EQ(Pixel(60, 59), 8);
  EXPECT_EQ(Pixel(60, 60), 15);
  EXPECT_EQ(Pixel(60, 30), 7);
  box->Done(true);
}

TEST_F(StaticViewsTest, LabelTextAtOneOneAndWhiteHotLetterAtItsColumn) {
  Label* label = new Label(100, 100, "Ni~veau", nullptr);
  EXPECT_EQ(StrView(label->Text), "Niveau");
  // Counted from 1, with the '~' already taken out: N, i, v.
  EXPECT_EQ(label->HotCharPos, 3);
  EXPECT_EQ(label->Width, 8 * 6 + 2);
  EXPECT_EQ(label->Height, 10);
  EXPECT_EQ(label->Options & opSelectable, 0);  // no link
  label->Draw();
  // Kept before the screen is painted over: the expected picture is then drawn by hand on the same
  // spot and the two are compared.
  const auto drawn = Capture(90, 90, 170, 120);
  PaintGrey();
  SetViewPort(100, 100, 150, 110, true);
  SetTextJustify(LeftText, TopText);
  SetColor(0);
  OutTextXY(1, 1, "Niveau");
  SetColor(15);
  // The black 'v' stands at 1 + 2 * 8 = 17, in row 1; the white one goes over it one pixel further
  // left and up, at (16, 0).
  OutTextXY(16, 0, "v");
  EXPECT_EQ(drawn, Capture(90, 90, 170, 120));
  label->Done(true);
}

TEST_F(StaticViewsTest, DisabledLabelIsGreyWithoutHotLetter) {
  Label* label = new Label(100, 100, "~Temps", nullptr);
  // Set before drawing, since Draw picks the colours by the state.
  label->State |= stDisabled;
  label->Draw();
  EXPECT_EQ(CountColor(100, 100, 150, 110, 0), 0);
  EXPECT_EQ(CountColor(100, 100, 150, 110, 15), 0);
  EXPECT_GT(CountColor(100, 100, 150, 110, 8), 0);
  label->Done(true);
}

TEST_F(StaticViewsTest, SettingsReachNewButtonsAndEveryIconButton) {
  Button* before = new Button(10, 10, 60, 20, cmdOk, 0, "A", 0);
  IconButton* icon = new IconButton(100, 10, 0, 0, cmdOk, 0, "", 0, false, 0);
  // Changed between the making of the two buttons. A Button keeps the face colour it was made
  // with, so `before` stays 7; an IconButton looks it up when it draws, so `icon` turns 3 although
  // it is older than the change.
  Settings.ButtonFaceColor = 3;
  Button* after = new Button(10, 50, 60, 20, cmdOk, 0, "A", 0);
  before->Draw();
  icon->Draw();
  after->Draw();
  EXPECT_EQ(Pixel(15, 15), 7);
  EXPECT_EQ(Pixel(105, 15), 3);
  EXPECT_EQ(Pixel(15, 55), 3);
  before->Done(true);
  icon->Done(true);
  after->Done(true);
}
