// Input lines: drawing, the editing keys, the mouse and the data record.
#include "controls/input_line.h"
#include "controls/read_only_line.h"
#include "controls/word_line.h"

#include <cstring>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "windows/label.h"
#include "windows/window.h"

namespace {

// Text carries its length in byte 0 and its characters from byte 1 on, with no terminator
// promised, so the string is built from the length byte.
std::string TextOf(const InputLine* line) {
  return std::string(reinterpret_cast<const char*>(line->Text + 1), line->Text[0]);
}

// A view at the end of a dialog that keeps the keys nobody before it took.
class KeyRecorder : public View {
 public:
  // Inserted after the lines, so a key gets here only if the focused line left it as evKey. An
  // empty Keys therefore means that the line consumed everything typed.
  KeyRecorder() : View(300, 150, 10, 10, 0) {}
  void HandleEvent(Event& event) override {
    if (event.Kind == evKey) Keys.push_back(event.KeyCode);
  }
  std::vector<uint16_t> Keys;
};

// A dialog in the application holding the lines under test; its first line has
// the focus.
class InputLineTest : public ControlsTest {
 protected:
  // Callers build their lines at y = 0; the loop moves them to 10, 50, 90 and so on before
  // inserting them. The recorder must go in last, behind the lines, and activating the application
  // gives the first line its focus.
  void Show(std::initializer_list<InputLine*> lines) {
    dialog = new Window(100, 100, 500, 300, "Saisie", 15, 0);
    int16_t y = 10;
    for (InputLine* line : lines) {
      line->MoveBy(0, y);
      dialog->Insert(line);
      y = static_cast<int16_t>(y + 40);
    }
    recorder = new KeyRecorder;
    dialog->Insert(recorder);
    app->Insert(dialog);
    app->Activate();
  }
  // The y of 0 is deliberate: Show adds the 10.
  InputLine* ShowLine(int16_t columns, int16_t max_length) {
    auto* line = new InputLine(10, 0, columns, max_length, 0);
    Show({line});
    return line;
  }
  // Display().Type only queues the characters. Play then runs the loop until the script and the
  // keyboard are empty, so a check after this call sees the final state.
  void Type(const std::string& text) {
    Display().Type(text);
    Play();
  }
  // Input queued on the display before this call is played too, ahead of these keys.
  void Press(std::initializer_list<uint16_t> keys) {
    Display().Keys(keys);
    Play();
  }
  // Whether a glyph row of 0x11, 0x10, 0x7F or 0xDC is drawn at a view point.
  int Ink(const View* view, int x1, int y, int x2) const {
    // Gives the number of text-coloured pixels in one row, both end columns included: from 3 to 9
    // a solid row counts 7. Coordinates are relative to the view.
    return CountColor(view->OriginX + x1, view->OriginY + y, view->OriginX + x2, view->OriginY + y,
                      static_cast<uint8_t>(Settings.FieldTextColor));
  }
  // A solid row of seven pixels in the left margin. The line shows this mark while characters are
  // hidden on the left, that is while Scroll is above 0.
  bool LeftTriangle(const View* line) const { return Ink(line, 3, 10, 9) == 7; }
  // Placed from the right edge: a line of five columns is 56 wide, so the mark covers 45 to 51.
  // The pixel comparisons below stop before 45 for that reason.
  bool RightTriangle(const View* line) const {
    return Ink(line, line->Width - 11, 10, line->Width - 5) == 7;
  }
  // The insert cursor's base row, or the overwrite block's bottom rows.
  bool InsertCursorAt(const InputLine* line, int column) const {
    // The insert cursor is seven pixels wide and the overwrite block eight, so the eighth pixel
    // must be clear to tell them apart. Column 1 looks at 4 to 10 for ink and at 11 for none.
    return Ink(line, 8 * column - 4, 20, 8 * column + 2) == 7 &&
           Ink(line, 8 * column + 3, 20, 8 * column + 3) == 0;
  }
  // Two rows are tested, both eight pixels wide; the seven-pixel insert cursor cannot pass. For
  // column 6 they run from 44 to 51.
  bool OverwriteCursorAt(const InputLine* line, int column) const {
    return Ink(line, 8 * column - 4, 17, 8 * column + 3) == 8 &&
           Ink(line, 8 * column - 4, 20, 8 * column + 3) == 8;
  }
  // Runs up to and including OriginX + Width and OriginY + Height, because the outline lies there.
  // The focus rectangle one pixel further out is not captured.
  std::vector<uint8_t> Capture(const View* view) const {
    std::vector<uint8_t> pixels;
    for (int y = view->OriginY; y <= view->OriginY + view->Height; ++y)
      for (int x = view->OriginX; x <= view->OriginX + view->Width; ++x)
        pixels.push_back(Pixel(x, y));
    return pixels;
  }

  Window* dialog = nullptr;
  // Set by Show only. A test that builds its dialog itself leaves this null and must not read
  // Keys.
  KeyRecorder* recorder = nullptr;
};

// CursorColumn counts from 1 within the visible part and Scroll counts the characters hidden on
// the left, so the cursor stands before character Scroll + CursorColumn. DataSize is MaxLength
// plus the length byte, here 30 + 1. The line is never inserted, so the test releases it itself.
TEST_F(InputLineTest, BuiltEmptyWithItsGeometry) {
  auto* line = new InputLine(10, 20, 12, 30, 44);
  EXPECT_EQ(line->Width, 8 * 12 + 16);
  EXPECT_EQ(line->Height, 23);
  EXPECT_EQ(line->Text[0], 0);
  EXPECT_EQ(line->MaxLength, 30);
  EXPECT_EQ(line->Columns, 12);
  EXPECT_EQ(line->CursorColumn, 1);
  EXPECT_EQ(line->Scroll, 0);
  EXPECT_TRUE(line->InsertMode);
  EXPECT_EQ(line->HelpContext, 44);
  EXPECT_EQ(line->Options & (opSelectable | opFocusable), opSelectable | opFocusable);
  EXPECT_EQ(line->DataSize(), 31);
  line->Done(true);
}

// One length byte counts to 255 at most, so 1000 becomes 255. A negative maximum becomes 0, which
// leaves a record of the length byte alone, and a line keeps at least one column.
TEST_F(InputLineTest, OutOfRangeSizesAreKeptToWhatTheLengthByteHolds) {
  auto* line = new InputLine(0, 0, 0, 1000, 0);
  EXPECT_EQ(line->MaxLength, 255);
  EXPECT_EQ(line->Columns, 1);
  line->Done(true);
  line = new InputLine(0, 0, 5, -3, 0);
  EXPECT_EQ(line->MaxLength, 0);
  EXPECT_EQ(line->DataSize(), 1);
  line->Done(true);
}

// Each enclosing window shifts its contents by 9 across and 23 down, hence the two offsets in each
// sum. Deactivate is called directly, without the loop, so the frame and the cursor must be erased
// by the call itself.
TEST_F(InputLineTest, ActiveLineIsFramedAndShowsItsCursor) {
  InputLine* line = ShowLine(5, 20);
  const int x = line->OriginX, y = line->OriginY;
  EXPECT_EQ(x, 9 + 100 + 9 + 10);  // inside the application, then the dialog
  EXPECT_EQ(y, 23 + 100 + 23 + 10);
  // Sunken field: black outline, dark upper-left edge, light lower-right edge.
  EXPECT_EQ(Pixel(x, y), 0);
  EXPECT_EQ(Pixel(x + 1, y + 5), 8);
  EXPECT_EQ(Pixel(x + line->Width - 1, y + 5), 15);
  EXPECT_EQ(Pixel(x + 20, y + 5), Settings.FieldColor);
  // The active rectangle one pixel outside, the insert cursor at column 1.
  EXPECT_EQ(Pixel(x - 1, y - 1), Settings.FieldTextColor);
  EXPECT_EQ(Pixel(x + line->Width + 1, y + line->Height + 1), Settings.FieldTextColor);
  EXPECT_TRUE(InsertCursorAt(line, 1));
  line->Deactivate();
  EXPECT_EQ(Pixel(x - 1, y - 1), 7);
  EXPECT_FALSE(InsertCursorAt(line, 1));
}

// The cursor may stand one place after the last column, so five columns give it places 1 to 6.
// Seven characters with the cursor at the end need Scroll = 7 - 5 = 2 and column 6.
TEST_F(InputLineTest, TypingScrollsByTwoInFiveColumnsAndHomeAndEndShowBothEnds) {
  InputLine* line = ShowLine(5, 20);
  Type("abcdefg");
  EXPECT_EQ(TextOf(line), "abcdefg");
  EXPECT_EQ(line->Scroll, 2);
  EXPECT_EQ(line->CursorColumn, 6);
  EXPECT_TRUE(LeftTriangle(line));
  EXPECT_FALSE(RightTriangle(line));
  EXPECT_TRUE(InsertCursorAt(line, 6));
  Snapshot("input_line_scrolled");
  Press({kbHome});
  EXPECT_EQ(line->Scroll, 0);
  EXPECT_EQ(line->CursorColumn, 1);
  EXPECT_FALSE(LeftTriangle(line));
  EXPECT_TRUE(RightTriangle(line));
  EXPECT_TRUE(InsertCursorAt(line, 1));
  EXPECT_FALSE(InsertCursorAt(line, 6));
  Press({kbEnd});
  EXPECT_EQ(line->Scroll, 2);
  EXPECT_EQ(line->CursorColumn, 6);
  EXPECT_TRUE(LeftTriangle(line));
  EXPECT_FALSE(RightTriangle(line));
  EXPECT_TRUE(recorder->Keys.empty());
}

TEST_F(InputLineTest, VisibleTextMatchesAFreshlyDrawnLine) {
  InputLine* line = ShowLine(5, 20);
  Type("abcdefg");
  Press({kbHome});
  // The same five characters drawn by a line that holds only them.
  auto* reference = new InputLine(10, 160, 5, 20, 0);
  const uint8_t record[21] = {5, 'a', 'b', 'c', 'd', 'e'};
  reference->SetData(record);
  dialog->Insert(reference);
  // Rows 7 to 13 lie above the cursor rows, so it does not matter that only one of the two lines
  // has the focus. The reference text fits its five columns and shows no triangle.
  for (int dx = 8; dx < 45; ++dx)  // left of the right triangle
    for (int dy = 7; dy <= 13; ++dy)
      ASSERT_EQ(Pixel(line->OriginX + dx, line->OriginY + dy),
                Pixel(reference->OriginX + dx, reference->OriginY + dy))
          << dx << "," << dy;
}

// Typing leaves column 6 and Scroll 2; five Lefts reach column 1, before the c. Backspace then
// removes the hidden b. Scroll must drop to 1 with it, or the visible cdefg would shift by one
// character. The a is still hidden, so the left triangle stays and the pixels are identical.
TEST_F(InputLineTest, BackspaceAtColumnOneWithScrollKeepsWhatIsVisible) {
  InputLine* line = ShowLine(5, 20);
  Type("abcdefg");
  Press({kbLeft, kbLeft, kbLeft, kbLeft, kbLeft});
  EXPECT_EQ(line->CursorColumn, 1);
  EXPECT_EQ(line->Scroll, 2);
  const std::vector<uint8_t> before = Capture(line);
  Press({kbBackspace});
  EXPECT_EQ(TextOf(line), "acdefg");
  EXPECT_EQ(line->CursorColumn, 1);
  EXPECT_EQ(line->Scroll, 1);
  EXPECT_TRUE(Capture(line) == before);
}

// With seven of nine characters used, x and y are appended and z is refused, which gives Scroll =
// 9 - 5 = 4. Replacing a character needs no room, so Q is accepted although the text is full.
TEST_F(InputLineTest, OverwritePastTheEndAppendsUpToTheMaximum) {
  InputLine* line = ShowLine(5, 9);
  Type("abcdefg");
  Press({kbIns});
  EXPECT_FALSE(line->InsertMode);
  EXPECT_TRUE(OverwriteCursorAt(line, 6));
  EXPECT_FALSE(InsertCursorAt(line, 6));
  Type("xyz");
  EXPECT_EQ(TextOf(line), "abcdefgxy");
  EXPECT_EQ(line->Scroll, 4);
  EXPECT_EQ(line->CursorColumn, 6);
  Press({kbHome});
  Type("Q");
  EXPECT_EQ(TextOf(line), "Qbcdefgxy");
  EXPECT_EQ(line->CursorColumn, 2);
  EXPECT_TRUE(recorder->Keys.empty());
}

// In insert mode a full text refuses a character even in its middle, and the cursor stays put.
// Overwriting keeps the length at 5, so the same position takes X and Y.
TEST_F(InputLineTest, FullTextRefusesTypingUntilInsIsPressed) {
  InputLine* line = ShowLine(5, 5);
  Type("abcdef");
  EXPECT_EQ(TextOf(line), "abcde");
  Press({kbHome});
  Type("X");
  EXPECT_EQ(TextOf(line), "abcde");
  EXPECT_EQ(line->CursorColumn, 1);
  Press({kbIns});
  Type("XY");
  EXPECT_EQ(TextOf(line), "XYcde");
  EXPECT_EQ(line->CursorColumn, 3);
  EXPECT_TRUE(OverwriteCursorAt(line, 3));
  Press({kbIns});
  EXPECT_TRUE(line->InsertMode);
  EXPECT_TRUE(InsertCursorAt(line, 3));
  EXPECT_TRUE(recorder->Keys.empty());  // refused characters are consumed too
}

TEST_F(InputLineTest, EditingKeys) {
  // Column and scroll are the state forced before the key; the after fields are what the key must
  // leave.
  struct Case {
    const char* name;
    const char* text;
    int16_t column, scroll;
    uint16_t key;
    const char* after;
    int16_t after_column, after_scroll;
  };
  // Ctrl+Left and Ctrl+Right scroll by one and move the column the other way, so the cursor keeps
  // its character: column 3 with Scroll 2 becomes column 4 with Scroll 1, both before character 5.
  // At the edges the column cannot follow: from column 6 it would need 7, so it stays at 6, and
  // from column 1 it stays at 1. End scrolls only as far as needed: eight characters give Scroll
  // 3, while seven already at Scroll 2 only move the cursor.
  const Case cases[] = {
      {"Backspace at the start", "abc", 1, 0, kbBackspace, "abc", 1, 0},
      {"Backspace", "abcd", 3, 0, kbBackspace, "acd", 2, 0},
      {"Ctrl+Backspace", "abcdefg", 3, 2, kbCtrlBackspace, "", 1, 0},
      {"Home at the start", "abc", 1, 0, kbHome, "abc", 1, 0},
      {"Left", "abcd", 3, 0, kbLeft, "abcd", 2, 0},
      {"Left at column 1", "abcdefg", 1, 2, kbLeft, "abcdefg", 1, 1},
      {"Left at the start", "abc", 1, 0, kbLeft, "abc", 1, 0},
      {"Right", "abc", 2, 0, kbRight, "abc", 3, 0},
      {"Right at the end", "abc", 4, 0, kbRight, "abc", 4, 0},
      {"Right beyond the window", "abcdefg", 6, 0, kbRight, "abcdefg", 6, 1},
      {"End", "abcdefgh", 1, 0, kbEnd, "abcdefgh", 6, 3},
      {"End of a short text", "abc", 1, 0, kbEnd, "abc", 4, 0},
      {"End within the window", "abcdefg", 1, 2, kbEnd, "abcdefg", 6, 2},
      {"Del", "abcd", 2, 0, kbDel, "acd", 2, 0},
      {"Del at the end", "abcd", 5, 0, kbDel, "abcd", 5, 0},
      {"Ctrl+Left", "abcdefg", 3, 2, kbCtrlLeft, "abcdefg", 4, 1},
      {"Ctrl+Left with the cursor beyond", "abcdefg", 6, 2, kbCtrlLeft, "abcdefg", 6, 1},
      {"Ctrl+Left at the start", "abcdefg", 3, 0, kbCtrlLeft, "abcdefg", 3, 0},
      {"Ctrl+Right", "abcdefg", 3, 0, kbCtrlRight, "abcdefg", 2, 1},
      {"Ctrl+Right at column 1", "abcdefg", 1, 0, kbCtrlRight, "abcdefg", 1, 1},
      {"Ctrl+Right with nothing hidden", "abcdefg", 3, 2, kbCtrlRight, "abcdefg", 3, 2},
      {"a character inserted", "abcd", 2, 0, Plain('X'), "aXbcd", 3, 0},
      {"a character beyond the window", "abcdefg", 6, 2, Plain('h'), "abcdefgh", 6, 3},
      {"an accented character", "ab", 3, 0, 0x1582, "ab\x82", 4, 0},
  };
  InputLine* line = ShowLine(5, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t record[21] = {};
    record[0] = static_cast<uint8_t>(std::strlen(c.text));
    std::memcpy(record + 1, c.text, record[0]);
    line->SetData(record);
    // SetData puts the cursor at the end of the text and sets the scroll to match, so the starting
    // state has to be written after it. No case presses Ins, so insert mode holds for the whole
    // table.
    line->CursorColumn = c.column;
    line->Scroll = c.scroll;
    Press({c.key});
    EXPECT_EQ(TextOf(line), c.after);
    EXPECT_EQ(line->CursorColumn, c.after_column);
    EXPECT_EQ(line->Scroll, c.after_scroll);
  }
  // This includes keys that changed nothing, such as Left at the start.
  EXPECT_TRUE(recorder->Keys.empty());  // every editing key is consumed
}

TEST_F(InputLineTest, ControlKeysAndKeysWithoutACharacterGoToTheDialog) {
  InputLine* line = ShowLine(5, 20);
  Type("ab");
  // The last code has 0x1B in its low byte, a control code and not a character to insert.
  const std::vector<uint16_t> keys = {kbEnter, kbEsc, kbUp, kbDown, kbF1, kbPgUp, Alt('a'), 0x011B};
  for (uint16_t key : keys) Display().Key(key);
  Play();
  EXPECT_EQ(recorder->Keys, keys);
  EXPECT_EQ(TextOf(line), "ab");
  EXPECT_EQ(line->CursorColumn, 3);
}

// An offset of 4 + 8 * c + 3 falls on column c, so 23 gives column 2. An offset of 48 is past the
// three characters but short of the right margin, so the cursor goes to the place after the c,
// column 4, and nothing scrolls.
TEST_F(InputLineTest, ClicksPlaceTheCursor) {
  InputLine* line = ShowLine(5, 20);
  const int x = line->OriginX, y = line->OriginY + 11;
  Type("abc");
  Press({kbHome});
  Display().Click(x + 4 + 8 * 2 + 3, y);  // on the second character
  Play();
  EXPECT_EQ(line->CursorColumn, 2);
  EXPECT_TRUE(InsertCursorAt(line, 2));
  Display().Click(x + 48, y);  // right of the last character
  Play();
  EXPECT_EQ(line->CursorColumn, 4);
  EXPECT_EQ(line->Scroll, 0);
  EXPECT_TRUE(InsertCursorAt(line, 4));
  EXPECT_FALSE(InsertCursorAt(line, 2));
}

// From Scroll 0, two clicks in the right margin give 1 and then 2, with the cursor at column 6. At
// 2 the last character is visible, so the third is an ordinary click after the text. The left
// margin goes back to Scroll 1 and puts the cursor at column 1; the a remains hidden, hence the
// triangle.
TEST_F(InputLineTest, ClicksInTheMarginsScrollByOneCharacter) {
  InputLine* line = ShowLine(5, 20);
  const int x = line->OriginX, y = line->OriginY + 11;
  Type("abcdefg");
  Press({kbHome});
  Display().Click(x + line->Width - 2, y);  // the last 4 pixels, text hidden on the right
  Play();
  EXPECT_EQ(line->Scroll, 1);
  EXPECT_EQ(line->CursorColumn, 6);
  Display().Click(x + line->Width - 2, y);
  Play();
  EXPECT_EQ(line->Scroll, 2);
  Display().Click(x + line->Width - 2, y);  // nothing more hidden: after the last one
  Play();
  EXPECT_EQ(line->Scroll, 2);
  EXPECT_EQ(line->CursorColumn, 6);
  Display().Click(x + 2, y);  // the left margin
  Play();
  EXPECT_EQ(line->Scroll, 1);
  EXPECT_EQ(line->CursorColumn, 1);
  EXPECT_TRUE(LeftTriangle(line));
}

// The first click only moves the focus, so the cursor stays at column 4, where SetData left it
// after xyz. The same click on the now active line places it at column 1.
TEST_F(InputLineTest, ActivatingClickDoesNotMoveTheCursor) {
  auto* first = new InputLine(10, 0, 5, 20, 0);
  auto* second = new InputLine(10, 0, 5, 20, 0);
  Show({first, second});
  const uint8_t record[21] = {3, 'x', 'y', 'z'};
  second->SetData(record);
  EXPECT_EQ(second->CursorColumn, 4);
  const int x = second->OriginX + 4 + 8 + 3, y = second->OriginY + 11;
  Display().Click(x, y);
  Play();
  EXPECT_EQ(dialog->Current, second);
  EXPECT_EQ(first->State & stActive, 0);
  EXPECT_EQ(second->CursorColumn, 4);
  EXPECT_TRUE(InsertCursorAt(second, 4));
  EXPECT_FALSE(InsertCursorAt(first, 1));
  Display().Click(x, y);
  Play();
  EXPECT_EQ(second->CursorColumn, 1);
}

TEST_F(InputLineTest, DataGoesInAndComesBack) {
  InputLine* line = ShowLine(5, 20);
  uint8_t record[21] = {7, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  line->SetData(record);
  EXPECT_EQ(TextOf(line), "abcdefg");
  EXPECT_EQ(line->CursorColumn, 6);
  EXPECT_EQ(line->Scroll, 2);
  EXPECT_TRUE(LeftTriangle(line));  // redrawn at once
  Press({kbHome, kbDel});
  // One byte longer than DataSize and filled with 0xAA, so a write past the record shows.
  uint8_t back[22];
  std::memset(back, 0xAA, sizeof back);
  line->GetData(back);
  const uint8_t expected[21] = {6, 'b', 'c', 'd', 'e', 'f', 'g'};
  // All 21 bytes are compared, so those after the text must be zero as well: byte 7 held the g
  // before Del and has to come back as 0.
  EXPECT_EQ(std::memcmp(back, expected, 21), 0);
  EXPECT_EQ(back[21], 0xAA);  // nothing beyond DataSize
  const uint8_t short_text[21] = {2, 'o', 'k'};
  line->SetData(short_text);
  EXPECT_EQ(line->CursorColumn, 3);
  EXPECT_EQ(line->Scroll, 0);
}

// The array ends after the four characters that fit, so the length of 200 must be cut to MaxLength
// before anything is copied. The x is refused because the text is then full.
TEST_F(InputLineTest, RecordWithAnOverlongLengthIsCut) {
  InputLine* line = ShowLine(5, 4);
  const uint8_t record[5] = {200, 'a', 'b', 'c', 'd'};
  line->SetData(record);
  EXPECT_EQ(TextOf(line), "abcd");
  Type("x");
  EXPECT_EQ(TextOf(line), "abcd");
}

// Unlike the editor, this line passes on even the keys it acts on. After End, at Scroll 3 and
// column 6, Ctrl+Left gives Scroll 2 with the column held at 6, and Left then moves it to 5.
TEST_F(InputLineTest, ReadOnlyLineScrollsButTakesNothing) {
  auto* line = new ReadOnlyLine(10, 0, 5, 20, 0);
  Show({line});
  const uint8_t record[21] = {8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  line->SetData(record);
  Press({kbHome});
  EXPECT_EQ(line->Scroll, 0);
  EXPECT_TRUE(RightTriangle(line));
  EXPECT_FALSE(InsertCursorAt(line, 1));  // no cursor is ever drawn
  Display().Type("xy");
  Press({kbBackspace, kbDel, kbCtrlBackspace});
  EXPECT_EQ(TextOf(line), "abcdefgh");
  Press({kbEnd});
  EXPECT_EQ(line->Scroll, 3);
  EXPECT_EQ(line->CursorColumn, 6);
  EXPECT_TRUE(LeftTriangle(line));
  EXPECT_FALSE(RightTriangle(line));
  Press({kbCtrlLeft, kbLeft});
  EXPECT_EQ(line->Scroll, 2);
  EXPECT_EQ(line->CursorColumn, 5);
  // Every key went on to the dialog.
  EXPECT_EQ(recorder->Keys,
            (std::vector<uint16_t>{kbHome, Plain('x'), Plain('y'), kbBackspace, kbDel,
                                   kbCtrlBackspace, kbEnd, kbCtrlLeft, kbLeft}));
}

TEST_F(InputLineTest, ReadOnlyLineMovesLikeTheEditorAndRedrawsWhatItScrolls) {
  struct Case {
    const char* name;
    int16_t column, scroll;
    uint16_t key;
    int16_t after_column, after_scroll;
  };
  const Case cases[] = {
      {"Right", 2, 0, kbRight, 3, 0},
      {"Right beyond the window", 6, 0, kbRight, 6, 1},
      {"Right at the end", 6, 3, kbRight, 6, 3},
      {"Left at column 1", 1, 2, kbLeft, 1, 1},
      {"Home", 4, 2, kbHome, 1, 0},
      {"End", 2, 0, kbEnd, 6, 3},
      {"Ctrl+Left", 3, 2, kbCtrlLeft, 4, 1},
      {"Ctrl+Right", 3, 0, kbCtrlRight, 2, 1},
      {"Ctrl+Right with nothing hidden", 3, 3, kbCtrlRight, 3, 3},
  };
  auto* line = new ReadOnlyLine(10, 0, 5, 20, 0);
  Show({line});
  const std::string text = "abcdefgh";
  uint8_t record[21] = {8};
  std::memcpy(record + 1, text.data(), text.size());
  auto* reference = new ReadOnlyLine(10, 160, 5, 20, 0);
  dialog->Insert(reference);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line->SetData(record);
    line->CursorColumn = c.column;
    line->Scroll = c.scroll;
    // Brings the screen in line with the forced column and scroll, so the comparison below tests
    // what the key itself redraws.
    line->Draw();
    Press({c.key});
    EXPECT_EQ(line->CursorColumn, c.after_column);
    EXPECT_EQ(line->Scroll, c.after_scroll);
    // The visible characters are those of a line that holds only them (between the
    // two triangles).
    uint8_t shown[21] = {5};
    // The largest after_scroll is 3, and 3 + 5 is the length of the text, so the copy stays inside
    // it. Scroll 3 gives defgh.
    std::memcpy(shown + 1, text.data() + c.after_scroll, 5);
    reference->SetData(shown);
    for (int dx = 11; dx < 45; ++dx)
      for (int dy = 7; dy <= 13; ++dy)
        ASSERT_EQ(Pixel(line->OriginX + dx, line->OriginY + dy),
                  Pixel(reference->OriginX + dx, reference->OriginY + dy))
            << dx << "," << dy;
  }
  EXPECT_EQ(recorder->Keys.size(), std::size(cases));  // none of them is consumed
}

// Builds its dialog without Show, so there is no recorder. The first line gets the focus although
// a label is inserted before it, and takes the typed text: seventeen characters in twelve columns,
// so Home leaves some hidden on the right. The read-only text is also too long, and SetData shows
// its end.
TEST_F(InputLineTest, DialogWithSeveralLines) {
  dialog = new Window(120, 100, 520, 300, "Saisie"_cp, 15, 0);
  auto* name = new InputLine(100, 10, 12, 40, 0);
  auto* fixed = new ReadOnlyLine(100, 45, 12, 40, 0);
  auto* number = new WordLine(100, 80, 0);
  dialog->Insert(new Label(5, 17, "~Nom :"_cp, name));
  dialog->Insert(name);
  dialog->Insert(new Label(5, 52, "~Fixe :"_cp, fixed));
  dialog->Insert(fixed);
  dialog->Insert(new Label(5, 87, "~Largeur :"_cp, number));
  dialog->Insert(number);
  app->Insert(dialog);
  app->Activate();
  uint8_t text[41] = {};
  const std::string long_text = "Génération en cours..."_cp;
  text[0] = static_cast<uint8_t>(long_text.size());
  std::memcpy(text + 1, long_text.data(), long_text.size());
  fixed->SetData(text);
  const uint16_t value = 42;
  // A WordLine exchanges a 16-bit number, not a length-prefixed text.
  number->SetData(&value);
  Display().Type("Vardelin Software");
  Display().Keys({kbHome, kbIns});
  Play();
  EXPECT_TRUE(OverwriteCursorAt(name, 1));
  EXPECT_TRUE(RightTriangle(name));
  EXPECT_TRUE(LeftTriangle(fixed));
  EXPECT_EQ(Pixel(fixed->OriginX - 1, fixed->OriginY - 1), 7);  // not active
  Snapshot("input_lines_dialog");
}

}  // namespace

namespace {

// The place of the edited line that a display without a keyboard of its own reads.
TEST_F(InputLineTest, TheFocusedLineTellsTheDisplayWhereTextIsEdited) {
  auto* text = new InputLine(10, 0, 10, 20, 0);
  auto* number = new WordLine(10, 0, 0);
  auto* shown = new ReadOnlyLine(10, 0, 10, 20, 0);
  Show({text, number, shown});
  // No input has been played yet: activating the dialog is enough to announce the place, in screen
  // coordinates.
  TextEntry entry = CurrentTextEntry();
  EXPECT_EQ(entry.x, text->OriginX);
  EXPECT_EQ(entry.y, text->OriginY);
  EXPECT_EQ(entry.w, text->Width);
  EXPECT_EQ(entry.h, text->Height);
  EXPECT_FALSE(entry.digits);
  Press({kbTab});
  entry = CurrentTextEntry();
  EXPECT_EQ(entry.y, number->OriginY);
  EXPECT_TRUE(entry.digits);
  // A read-only line edits nothing.
  Press({kbTab});
  // A width of 0 means that no text is being edited.
  EXPECT_EQ(CurrentTextEntry().w, 0);
  // Tab wraps round to the first line. This also puts the focus on an editable line again, without
  // which the check after Free would pass on the 0 left by the read-only line.
  Press({kbTab});
  EXPECT_EQ(CurrentTextEntry().y, text->OriginY);
  // Gone with its dialog.
  Free(dialog);
  // The fixture must not keep a pointer to the freed window.
  dialog = nullptr;
  EXPECT_EQ(CurrentTextEntry().w, 0);
}

}  // namespace
