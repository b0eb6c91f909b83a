/*
 * Drives the size dialog through a headless display, checking which sizes it takes and what its
 * boxes say of the others. Each case first queues keys, waits and checks as a script, then opens
 * the dialog with ExecView, during which the script plays. The queued checks refer to local
 * variables, so these must be declared before the step that uses them and outlive ExecView.
 * ScriptDone then confirms that the whole script was played.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "controls/word_line.h"
#include "game/size_dialog.h"
#include "game_fixture.h"
#include "platform/displays/key_translation.h"
#include "platform/graphics/cp437.h"
#include "windows/static_text.h"

namespace {

class SizeDialogTest : public GameTest {};

// The box must be a Group, as the cast does not check it. The first StaticText found gives the
// text; an empty string means there is none.
std::string BoxText(View* box) {
  for (View* view = static_cast<Group*>(box)->First; view != nullptr; view = view->Next)
    if (auto* text = dynamic_cast<StaticText*>(view)) return std::string(StrView(text->Text));
  return "";
}

// The text of the dialog's width or height field.
std::string FieldText(bool height) {
  // Counts WordLine views only, so labels and buttons in between do not matter: the first is the
  // width, the second the height. The dialog must be the modal view at that moment, which is why
  // this is called from queued steps. Text holds its length in byte 0 and its characters from byte
  // 1.
  int seen = 0;
  for (View* view = static_cast<Group*>(ModalStack->Executed)->First; view != nullptr; view = view->Next)
    if (auto* line = dynamic_cast<WordLine*>(view); line != nullptr && seen++ == int(height))
      return std::string(reinterpret_cast<const char*>(line->Text) + 1, line->Text[0]);
  return "?";
}

TEST_F(SizeDialogTest, AcceptsTenByEightUpToAHundredByNinety) {
  StartApplication();
  const struct {
    const char* width;
    const char* height;
    bool accepted;
  } cases[] = {
      {"10", "8", true},   {"100", "90", true}, {"9", "8", false},
      {"101", "8", false}, {"10", "7", false},  {"10", "91", false},
  };
  const std::string error =
      "\r\r\x03" +
      "Vous devez entrer une largeur comprise entre 10 et 100 et une "
      "largeur comprise entre 10 et 90)."_cp;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    HeadlessDisplay& d = Display();
    // The record fills the fields with 20 and 18; three backspaces are enough for any three-digit
    // value, and the extra one does no harm.
    d.Keys({kbBackspace, kbBackspace, kbBackspace});
    d.Type(c.width);
    d.Keys({kbTab, kbBackspace, kbBackspace, kbBackspace});
    d.Type(c.height);
    d.Key(kbEnter);
    int errors = 0;
    if (!c.accepted) {
      d.Wait(500);  // past the pressed look of the button
      d.Call([&] {
        ASSERT_NE(ModalStack, nullptr);
        auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(StrView(box->Title), "Erreur");
        EXPECT_EQ(box->HelpContext, 12);
        EXPECT_EQ(BoxText(box), error);
        // A failed ASSERT returns from this lambda alone, so the count reaches 1 only when the
        // step ran and its ASSERT lines held.
        ++errors;
      });
      d.Key(kbEnter);
      d.Wait(500);  // past the pressed look of the button
      d.Call([] { EXPECT_NE(dynamic_cast<SizeDialog*>(ModalStack->Executed), nullptr); });
      // The refusal left the dialog open, so Esc has to end it; the record then keeps 20 x 18
      // whatever was typed.
      d.Key(kbEsc);
    }
    SizeRecord size{20, 18};
    const uint16_t result = ExecView(new SizeDialog, &size);
    EXPECT_TRUE(d.ScriptDone());
    EXPECT_EQ(errors, c.accepted ? 0 : 1);
    if (c.accepted) {
      EXPECT_EQ(result, cmdOk);
      EXPECT_EQ(size.Width, std::stoi(c.width));
      EXPECT_EQ(size.Height, std::stoi(c.height));
    } else {
      EXPECT_EQ(result, cmdCancel);
      EXPECT_EQ(size.Width, 20);
      EXPECT_EQ(size.Height, 18);
    }
  }
}

// A number past what the record holds brings the field's box at the digit that
// makes it; the box names the bounds of that field, as the size check has them.
TEST_F(SizeDialogTest, ANumberPastTheRecordNamesTheFieldsOwnBounds) {
  StartApplication();
  const struct {
    bool height;
    const char* bounds;
  } cases[] = {{false, "10 et 100"}, {true, "8 et 90"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bounds);
    HeadlessDisplay& d = Display();
    if (c.height) d.Key(kbTab);
    d.Keys({kbBackspace, kbBackspace});
    // 7000 fits in 16 bits and brings no box; the 0 typed next makes 70000, past 65535, and opens
    // it without Enter.
    d.Type("7000");
    std::string before;
    d.Call([&] { before = FieldText(c.height); });
    d.Type("0");
    d.Call([&] {
      ASSERT_NE(ModalStack, nullptr);
      auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(StrView(box->Title), "Attention!");
      EXPECT_EQ(BoxText(box), "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + c.bounds);
    });
    d.Key(kbEnter);
    d.Wait(500);  // past the pressed look of the button
    // The "?" would remain if the step never ran, so the empty string expected at the end shows
    // that the field was really cleared.
    std::string after = "?";
    d.Call([&] {
      EXPECT_NE(dynamic_cast<SizeDialog*>(ModalStack->Executed), nullptr);
      after = FieldText(c.height);
    });
    d.Key(kbEsc);
    SizeRecord size{20, 18};
    EXPECT_EQ(ExecView(new SizeDialog, &size), cmdCancel);
    EXPECT_TRUE(d.ScriptDone());
    EXPECT_EQ(before, "7000");
    EXPECT_EQ(after, "");
  }
}

// After the error box, the label's letter takes the player back to its field.
TEST_F(SizeDialogTest, AfterTheErrorBoxAltAndTheLabelsLetterGoBackToTheField) {
  StartApplication();
  const struct {
    char letter;
    // Only the member for the letter's own field is typed; the 0 beside it goes unused. In the
    // first case 5 x 18 is refused, 50 replaces the width, and 50 x 18 results.
    SizeRecord wrong, typed_in_field, result;
  } cases[] = {
      {'l', {5, 18}, {50, 0}, {50, 18}},
      {'h', {20, 95}, {0, 60}, {20, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);  // the wrong size as the record gave it
    d.Wait(500);
    d.Call([] { ASSERT_NE(dynamic_cast<MessageBox*>(ModalStack->Executed), nullptr); });
    d.Key(kbEnter);
    d.Wait(500);
    d.Call([] {  // Enter pressed "Ok": the focus is on it, away from the fields
      auto* dialog = static_cast<Group*>(ModalStack->Executed);
      ASSERT_NE(dynamic_cast<SizeDialog*>(dialog), nullptr);
      EXPECT_EQ(dynamic_cast<WordLine*>(dialog->Current), nullptr);
    });
    // The step above found the focus off the fields, so the digits reach the right one only if
    // this key moves it there.
    d.Key(AltKeyCode(uint8_t(c.letter)));
    d.Keys({kbBackspace, kbBackspace, kbBackspace});
    const int value = c.letter == 'l' ? c.typed_in_field.Width : c.typed_in_field.Height;
    d.Type(std::to_string(value));
    d.Key(kbEnter);
    SizeRecord size = c.wrong;
    EXPECT_EQ(ExecView(new SizeDialog, &size), cmdOk);
    EXPECT_TRUE(d.ScriptDone());
    EXPECT_EQ(size.Width, c.result.Width);
    EXPECT_EQ(size.Height, c.result.Height);
  }
}

}  // namespace
