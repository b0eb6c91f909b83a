/*
 * Drives the size dialog by keyboard with pairs at the limits of the accepted range and one step
 * outside each limit. A case first queues its keys, waits and callbacks on the headless display,
 * then opens the dialog; the script plays while ExecView runs, and the result and record are
 * checked once it returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/size_dialog.h"
#include "game_fixture.h"
#include "platform/graphics/cp437.h"
#include "windows/static_text.h"

namespace {

class SizeDialogTest : public GameTest {};

// Walks the box's child list and returns the first static text, or an empty string if there is
// none. The box must be a Group, as the static_cast checks nothing.
std::string BoxText(View* box) {
  for (View* view = static_cast<Group*>(box)->First; view != nullptr; view = view->Next)
    if (auto* text = dynamic_cast<StaticText*>(view)) return std::string(StrView(text->Text));
  return "";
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
    d.Keys({kbBackspace, kbBackspace, kbBackspace});
    d.Type(c.width);
    d.Keys({kbTab, kbBackspace, kbBackspace, kbBackspace});
    d.Type(c.height);
    d.Key(kbEnter);
    // Counts runs of the callback below. A failed ASSERT there leaves only the lambda, so the
    // count stays 0 and the check after ExecView fails too.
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
        ++errors;
      });
      d.Key(kbEnter);
      d.Wait(500);  // past the pressed look of the button
      d.Call([] { EXPECT_NE(dynamic_cast<SizeDialog*>(ModalStack->Executed), nullptr); });
      // The first Enter closed only the message box, so Esc is needed to end the dialog and let
      // ExecView return.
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

}  // namespace
