/*
 * Checks how StaticText breaks a text into lines, centres them and cuts off what does not fit.
 * ExpectLines draws the view, then draws the expected lines directly with OutTextXY on a fresh
 * grey screen, and compares the two captures. A column is 8 pixels wide and a row 10 high.
 */
#include "windows/static_text.h"

#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "windows_test_support.h"

namespace {

struct Line {
  std::string text;
  bool centred;
};

class StaticTextTest : public WindowsTest {
 protected:
  // Draws the text, then the expected lines by hand, and compares the pixels of
  // the view and of ten rows below it.
  void ExpectLines(int16_t columns, int16_t rows, const std::string& text,
                   const std::vector<Line>& lines) {
    PaintGrey();
    StaticText* view = new StaticText(20, 30, columns, rows, text, 1);
    view->Draw();
    // The capture takes in the full screen width and ten rows below the view, so text that runs
    // out of it fails the comparison.
    const auto drawn = Capture(0, 0, 639, 30 + view->Height + 10);
    PaintGrey();
    SetViewPort(20, 30, 20 + view->Width, 30 + view->Height, true);
    SetColor(1);
    for (size_t row = 0; row < lines.size(); ++row) {
      SetTextJustify(lines[row].centred ? CenterText : LeftText, TopText);
      OutTextXY(lines[row].centred ? view->Width / 2 : 0, static_cast<int>(row) * 10, lines[row].text);
    }
    EXPECT_EQ(drawn, Capture(0, 0, 639, 30 + view->Height + 10)) << text;
    view->Done(true);
  }
};

}  // namespace

TEST_F(StaticTextTest, CentredFirstLineThenLeftAlignedAfterCarriageReturnLineFeed) {
  ExpectLines(20, 3, "\x03Mot\r\nSecond", {{"Mot", true}, {"Second", false}});
}

TEST_F(StaticTextTest, WordsWrapAtColumns) {
  // "un deux" takes 7 of the 10 columns; with " trois" it would need 13, so the line breaks there.
  ExpectLines(10, 4, "un deux trois quatre",
              {{"un deux", false}, {"trois", false}, {"quatre", false}});
}

TEST_F(StaticTextTest, TextBeyondRowsIsNotShown) {
  ExpectLines(10, 2, "un deux trois quatre", {{"un deux", false}, {"trois", false}});
}

TEST_F(StaticTextTest, WordLongerThanALineIsCut) {
  ExpectLines(5, 3, "abcdefghijkl", {{"abcde", false}, {"fghij", false}, {"kl", false}});
}

TEST_F(StaticTextTest, CentringLastsUntilTheNextCarriageReturn) {
  // The literal is in two parts because the letters a and b would otherwise be read as more hex
  // digits of \x03.
  ExpectLines(5, 4, "\x03" "aa bb cc\rdd", {{"aa bb", true}, {"cc", true}, {"dd", false}});
}

TEST_F(StaticTextTest, EmptyLinesAndExactFit) {
  ExpectLines(5, 4, "a\r\rb\rabcde", {{"a", false}, {"", false}, {"b", false}, {"abcde", false}});
}

TEST_F(StaticTextTest, SizeFromColumnsAndRows) {
  StaticText* view = new StaticText(0, 0, 30, 4, "", 0);
  EXPECT_EQ(view->Width, 240);
  EXPECT_EQ(view->Height, 40);
  EXPECT_EQ(view->Text, nullptr);
  view->Draw();
  view->Done(true);
}

TEST_F(StaticTextTest, OddSizesDrawNothingHarmful) {
  for (int16_t columns : {0, -3}) {
    StaticText* view = new StaticText(10, 10, columns, 3, "mot", 0);
    view->Draw();
    view->Done(true);
  }
  StaticText* long_text = new StaticText(10, 10, 4, 100, std::string(300, 'x'), 0);
  long_text->Draw();
  // The stored text ends at 255 characters, whatever the length given.
  EXPECT_EQ(StrView(long_text->Text).size(), 255u);
  long_text->Done(true);
}
