// Numeric lines: digits only, the number in the data record, the range and its message.
#include <cstring>
#include <string>
#include <vector>

#include "controls/byte_line.h"
#include "controls/word_line.h"
#include "controls/message_box.h"
#include "controls_fixture.h"
#include "platform/graphics/cp437.h"
#include "windows/button.h"
#include "windows/icon_file.h"
#include "windows/icon_view.h"
#include "windows/label.h"
#include "windows/static_text.h"
#include "windows/window.h"

namespace {

// Exercises numeric input lines, checking their text, cursor, Invalid flag and stored record. Some
// tests call SetData, GetData and Valid straight on a line that sits in no window. The others
// queue keys through Display() first; nothing happens until Play() or ExecView() runs them, and
// queued Call() lambdas look at the state between two keys. Text is compared through a
// length-prefixed buffer, with the count in Text[0] and the characters from Text[1].
std::string TextOf(const InputLine* line) {
  return std::string(reinterpret_cast<const char*>(line->Text + 1), line->Text[0]);
}

using Answers = std::vector<std::pair<uint16_t, bool>>;

// A dialog with a labelled word line for 10..100 and OK; it keeps its Valid answers.
class SizeLikeDialog : public Window {
 public:
  // The new line is handed out through the reference parameter, so queued lambdas can inspect it
  // while the dialog runs. The answers are kept by reference and must outlive the dialog.
  SizeLikeDialog(NumericLine*& line, Answers& answers)
      : Window(150, 150, 490, 300, "Taille", 11, 0), answers_(answers) {
    line = new WordLine(90, 5, 0);
    line->SetRange(10, 100);
    Insert(new Label(5, 7, "~Largeur :"_cp, line));
    Insert(line);
    Insert(new Button(110, 60, 100, 24, cmdOk, kbEnter, "~Ok", 0));
  }
  bool Valid(uint16_t command) override {
    // The base class decides first, so refused commands are recorded too, in the order they were
    // asked.
    const bool valid = Window::Valid(command);
    answers_.push_back({command, valid});
    return valid;
  }

 private:
  Answers& answers_;
};

using NumericLineTest = ControlsTest;

TEST_F(NumericLineTest, WordAndByteLines) {
  auto* word = new WordLine(0, 0, 3);
  EXPECT_EQ(word->Columns, 5);
  EXPECT_EQ(word->MaxLength, 5);
  EXPECT_EQ(word->Width, 8 * 5 + 16);
  EXPECT_EQ(word->DataSize(), 2);
  EXPECT_FALSE(word->RangeOn);
  EXPECT_FALSE(word->Invalid);
  // Neither bound fits 16 unsigned bits, yet both are stored unchanged; the limit of the record is
  // applied later, when digits are typed.
  word->SetRange(-5, 70000);
  EXPECT_TRUE(word->RangeOn);
  EXPECT_EQ(word->Minimum, -5);
  EXPECT_EQ(word->Maximum, 70000);
  word->Done(true);
  auto* byte = new ByteLine(0, 0, 0);
  EXPECT_EQ(byte->Columns, 3);
  EXPECT_EQ(byte->MaxLength, 3);
  EXPECT_EQ(byte->DataSize(), 1);
  byte->Done(true);
}

TEST_F(NumericLineTest, NumbersGoInAsPlainDecimals) {
  auto* word = new WordLine(0, 0, 0);
  const uint16_t values[] = {0, 7, 65535};
  const char* texts[] = {"0", "7", "65535"};
  for (int i = 0; i < 3; ++i) {
    // Set beforehand so that the check below proves SetData clears the flag.
    word->Invalid = true;
    word->SetData(&values[i]);
    EXPECT_EQ(TextOf(word), texts[i]);
    // Columns count from 1 and the cursor lands after the last digit: "65535" gives 6.
    EXPECT_EQ(word->CursorColumn, static_cast<int16_t>(TextOf(word).size() + 1));
    EXPECT_FALSE(word->Invalid);
  }
  word->Done(true);
  auto* byte = new ByteLine(0, 0, 0);
  const uint8_t value = 255;
  byte->SetData(&value);
  EXPECT_EQ(TextOf(byte), "255");
  byte->Done(true);
}

// Types into a word line of a dialog in the application, without a range.
class TypedNumberTest : public ControlsTest {
 protected:
  // The dialog stays in the application after the return, so a test that shows several has to free
  // line->Owner itself.
  template <typename Line>
  Line* Show() {
    auto* dialog = new Window(100, 100, 400, 250, "", 15, 0);
    auto* line = new Line(10, 10, 0);
    dialog->Insert(line);
    app->Insert(dialog);
    app->Activate();
    return line;
  }
};

TEST_F(TypedNumberTest, OnlyDigitsAndBackspaceAreTaken) {
  auto* line = Show<WordLine>();
  Display().Type("1a-2 3");
  // The typed text leaves "123". The first key is refused, Backspace gives "12", Left puts the
  // cursor at column 2, and the 9 inserted there gives "192" with the cursor at 3.
  Display().Keys({kbCtrlBackspace, kbBackspace, kbLeft});
  Display().Type("9");
  Play();
  EXPECT_EQ(TextOf(line), "192");
  EXPECT_EQ(line->CursorColumn, 3);
}

TEST_F(TypedNumberTest, WordLineHoldsFiveDigitsAndSixteenBits) {
  struct Case {
    const char* typed;
    const char* text;
    uint16_t stored;
  };
  const Case cases[] = {
      {"123456", "12345", 12345}, {"65535", "65535", 65535}, {"007", "007", 7}, {"", "", 0},
  };
  auto* line = Show<WordLine>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Display().Key(kbCtrlBackspace);  // refused by a numeric line
    const uint16_t zero = 0;
    // SetData acts at once while the keys wait for Play(), so the line already shows "0" when the
    // queued Backspace empties it for the next case.
    line->SetData(&zero);
    Display().Key(kbBackspace);
    Display().Type(c.typed);
    Play();
    EXPECT_EQ(TextOf(line), c.text);
    // Starts at 1 so that the empty text is seen to store a real 0.
    uint16_t stored = 1;
    line->GetData(&stored);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(TextOf(line), c.text);  // shown again only with a range
  }
}

// A number the record cannot hold is refused at the digit that makes it, with the
// bounds of the record, even without a range: it never wraps around.
TEST_F(TypedNumberTest, NumbersTooLargeForTheRecordAreRefused) {
  struct Case {
    bool word;
    const char* typed;
    const char* bounds;
    std::string before;  // the text when the box is shown
  };
  const Case cases[] = {
      {true, "65536", "0 et 65535", "65536"}, {true, "65546", "0 et 65535", "65546"},
      {true, "99999", "0 et 65535", "99999"}, {false, "256", "0 et 255", "256"},
      {false, "999", "0 et 255", "999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    NumericLine* line = c.word ? static_cast<NumericLine*>(Show<WordLine>())
                               : static_cast<NumericLine*>(Show<ByteLine>());
    std::string shown, text;
    Display().Type(c.typed);
    // Runs while the message box is open. The text must be copied here, since the line is empty
    // once the box has closed.
    Display().Call([&] {
      ASSERT_NE(ModalStack, nullptr);
      auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
      ASSERT_NE(box, nullptr);
      for (View* view = box->First; view != nullptr; view = view->Next)
        if (auto* static_text = dynamic_cast<StaticText*>(view)) shown = StrView(static_text->Text);
      text = TextOf(line);
    });
    Display().Key(kbEnter);
    Play();
    EXPECT_EQ(text, c.before);
    EXPECT_EQ(shown, "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + c.bounds);
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TextOf(line), "");
    EXPECT_FALSE(line->Invalid);
    // All bits start set and the line writes just its own record size, so only the low 16 or 8
    // bits are compared.
    uint32_t stored = 0xFFFFFFFF;
    line->GetData(&stored);
    EXPECT_EQ(stored & (c.word ? 0xFFFFu : 0xFFu), 0u);
    Free(line->Owner);
  }
}

TEST_F(TypedNumberTest, ByteLineHoldsThreeDigitsAndEightBits) {
  auto* line = Show<ByteLine>();
  // The fourth digit is dropped by the length limit of 3, so no range message appears.
  Display().Type("2554");
  Play();
  EXPECT_EQ(TextOf(line), "255");
  uint8_t stored = 0;
  line->GetData(&stored);
  EXPECT_EQ(stored, 255);
}

// A range that reaches past the record is bounded by the record.
TEST_F(TypedNumberTest, ARangeBeyondTheRecordStopsAtTheRecord) {
  auto* line = Show<WordLine>();
  // Only the upper bound is cut: 66000 lies below 70000 but above 65535, and the message then
  // names -5 and 65535.
  line->SetRange(-5, 70000);
  std::string shown;
  Display().Type("66000");
  Display().Call([&] {
    ASSERT_NE(ModalStack, nullptr);
    for (View* view = static_cast<Group*>(ModalStack->Executed)->First; view != nullptr; view = view->Next)
      if (auto* static_text = dynamic_cast<StaticText*>(view)) shown = StrView(static_text->Text);
  });
  Display().Key(kbEnter);
  Play();
  EXPECT_EQ(shown, "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + "-5 et 65535");
  EXPECT_EQ(TextOf(line), "");
}

TEST_F(TypedNumberTest, GetDataRaisesToTheMinimumAndShowsIt) {
  auto* line = Show<ByteLine>();
  line->SetRange(20, 200);
  // A number below the minimum only marks the line invalid, without a message, because more digits
  // may still bring it into range. GetData then replaces 7 by 20.
  Display().Type("7");
  Play();
  EXPECT_TRUE(line->Invalid);
  uint8_t stored = 0;
  line->GetData(&stored);
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(TextOf(line), "20");
  EXPECT_FALSE(line->Invalid);
}

TEST_F(NumericLineTest, AboveTheMaximumShowsTheRangeAndEmptiesTheField) {
  NumericLine* line = nullptr;
  Answers answers;
  auto* dialog = new SizeLikeDialog(line, answers);
  std::string shown;
  std::vector<std::string> captions;
  std::string before_message;
  Display().Keys({kbBackspace, kbBackspace});  // the record's "12"
  Display().Type("10");
  // 10 is the lower bound and passes silently; the next digit makes 101, which exceeds 100 and
  // opens the box.
  Display().Call([&] { before_message = TextOf(line); });
  Display().Type("1");
  Display().Call([&] {
    auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(StrView(box->Title), "Attention!");
    EXPECT_EQ(box->TitleColor, 12);
    EXPECT_EQ(box->HelpContext, 0);
    EXPECT_EQ(box->OriginX, 151);
    for (View* view = box->First; view != nullptr; view = view->Next) {
      if (auto* text = dynamic_cast<StaticText*>(view)) shown = std::string(StrView(text->Text));
      if (auto* icon = dynamic_cast<IconView*>(view)) {
        uint8_t* warning = LoadIcon(37);
        ASSERT_NE(icon->Image, nullptr);
        EXPECT_EQ(std::memcmp(icon->Image, warning, IconRecordSize), 0);
        FreeIcon(warning);
      }
      // The close box also passes the Button cast, so it is skipped to leave just the message's
      // own button.
      if (dynamic_cast<CloseBox*>(view) == nullptr)
        if (auto* button = dynamic_cast<Button*>(view))
          captions.emplace_back(StrView(button->Caption));
    }
    // The refused digit stays visible until the box is closed.
    EXPECT_EQ(TextOf(line), "101");
    Snapshot("range_message");
  });
  Display().Key(kbEnter);  // "O~K" of the message
  Display().Wait(1000);    // until its button has come up again and the box is gone
  Display().Call([&] {
    EXPECT_EQ(ModalStack->Executed, dialog);
    EXPECT_EQ(TextOf(line), "");
    EXPECT_EQ(line->CursorColumn, 1);
    EXPECT_FALSE(line->Invalid);
  });
  Display().Type("50");
  Display().Key(kbEnter);
  uint16_t record = 12;
  EXPECT_EQ(ExecView(dialog, &record), cmdOk);
  EXPECT_EQ(before_message, "10");
  // The pieces are joined at run time because a hex escape swallows the hex digits after it:
  // "\x03" directly before "10" would read as one escape.
  EXPECT_EQ(shown,
            "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + "10 et 100");
  EXPECT_EQ(captions, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(record, 50);
  // One answer only: closing the message did not ask the dialog's Valid.
  EXPECT_EQ(answers, (Answers{{cmdOk, true}}));
}

TEST_F(NumericLineTest, BelowTheMinimumOkDoesNothingUntilCorrected) {
  NumericLine* line = nullptr;
  Answers answers;
  auto* dialog = new SizeLikeDialog(line, answers);
  Display().Keys({kbBackspace, kbBackspace});
  Display().Type("5");
  Display().Keys({kbEnter, kbTab});  // OK took the focus: back to the line
  Display().Key(kbBackspace);        // emptying the field keeps it invalid
  Display().Keys({kbEnter, kbTab});
  Display().Type("50");
  Display().Key(kbEnter);
  uint16_t record = 12;
  EXPECT_EQ(ExecView(dialog, &record), cmdOk);
  EXPECT_EQ(record, 50);
  // Refused for "5", refused again for the emptied field, accepted for "50".
  EXPECT_EQ(answers, (Answers{{cmdOk, false}, {cmdOk, false}, {cmdOk, true}}));
}

TEST_F(NumericLineTest, CancelWhileInvalidLeavesTheRecord) {
  NumericLine* line = nullptr;
  Answers answers;
  auto* dialog = new SizeLikeDialog(line, answers);
  Display().Keys({kbBackspace, kbBackspace});
  Display().Type("5");
  Display().Keys({kbEnter, kbEsc});
  uint16_t record = 12;
  EXPECT_EQ(ExecView(dialog, &record), cmdCancel);
  EXPECT_EQ(record, 12);
  // Cancel is accepted although the line is still invalid, and the record keeps its 12.
  EXPECT_EQ(answers, (Answers{{cmdOk, false}, {cmdCancel, true}}));
}

TEST_F(NumericLineTest, FieldNeverFilledIsValidAndStoresTheMinimum) {
  auto* line = new WordLine(0, 0, 0);
  line->SetRange(10, 100);
  // Unlike a field emptied by hand, an untouched one is not marked invalid, even though it holds
  // no number in 10..100.
  EXPECT_TRUE(line->Valid(cmdOk));
  uint16_t stored = 0;
  line->GetData(&stored);
  EXPECT_EQ(stored, 10);
  EXPECT_EQ(TextOf(line), "10");
  line->Done(true);
}

}  // namespace
