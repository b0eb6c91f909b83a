// The modal loop: data in and out, Esc, F1, Valid, the close box and nesting.
#include "app/application.h"

#include "app_fixture.h"
#include "app/screen_saver.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"

namespace {

// Tests here run ExecView on a dialog while the display feeds scripted keys, so checks that need
// the dialog open sit in the control's Actions. What those actions write to, such as the key
// vectors, belongs to the test and stays readable after ExecView returns. The application logs its
// drawing in draws, and TearDown ends it before that member is destroyed.
class ExecViewTest : public ApplicationTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first, since it prepares the graphics settings and calls
    // InitApplicationUnit before an application is made.
    ApplicationTest::SetUp();
    app = new TestApplication(&draws);
  }
  // A dialog holding one recording control; Enter gives cmdOk.
  Window* Dialog(RecordingView*& control, uint16_t help_context = 0, bool focusable = true,
                 uint16_t control_context = 0) {
    auto* dialog = new LoggedWindow(100, 100, 300, 220, "dialog", draws, help_context);
    control = new RecordingView(10, 10, control_context, focusable);
    control->Commands[kbEnter] = cmdOk;
    dialog->Insert(control);
    return dialog;
  }
  std::vector<std::string> draws;
  TestApplication* app = nullptr;
};

TEST_F(ExecViewTest, NilViewRunsNothing) {
  EXPECT_EQ(ExecView(nullptr, nullptr), cmdCancel);
  EXPECT_EQ(ModalStack, nullptr);
}

TEST_F(ExecViewTest, OkReadsTheDataBack) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  // The record's 0x0102 goes into the control, s replaces it with 0x1234, and the cmdOk from Enter
  // makes ExecView copy that back to the record.
  control->Actions[Plain('s')] = [&](Event& event) {
    control->SetValue(0x1234);
    ClearEvent(event);
  };
  uint16_t record = 0x0102;
  Display().Keys({Plain('s'), kbEnter});
  EXPECT_EQ(ExecView(dialog, &record), cmdOk);
  EXPECT_EQ(record, 0x1234);
}

TEST_F(ExecViewTest, CancelLeavesTheDataRecordUntouched) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  int set_data_calls = 0;
  control->Actions[Plain('s')] = [&](Event& event) {
    // Copied out while the dialog is open, so the check after ExecView does not have to touch the
    // control.
    set_data_calls = control->SetDataCalls;
    EXPECT_EQ(control->Value(), 0x0102);  // the record went in
    control->SetValue(0x1234);
    ClearEvent(event);
  };
  uint16_t record = 0x0102;
  Display().Keys({Plain('s'), kbEsc});
  EXPECT_EQ(ExecView(dialog, &record), cmdCancel);
  EXPECT_EQ(record, 0x0102);
  EXPECT_EQ(set_data_calls, 1);
}

TEST_F(ExecViewTest, OtherCommandsEndTheLoopWithoutReadingData) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  control->Commands[Plain('y')] = cmdYes;
  control->SetValue(0);
  uint16_t record = 5;
  Display().Key(Plain('y'));
  EXPECT_EQ(ExecView(dialog, &record), cmdYes);
  EXPECT_EQ(record, 5);
}

TEST_F(ExecViewTest, EscRefusedByValidKeepsTheDialogOpen) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  // One refusal: the first Esc is turned down, a then finds the dialog still modal and on the
  // stack, and the second Esc closes it.
  control->Refusals[cmdCancel] = 1;
  bool open_after_refusal = false;
  control->Actions[Plain('a')] = [&](Event& event) {
    open_after_refusal = (control->Owner->State & stModal) != 0 && ModalStack != nullptr;
    ClearEvent(event);
  };
  Display().Keys({kbEsc, Plain('a'), kbEsc});
  EXPECT_EQ(ExecView(dialog, nullptr), cmdCancel);
  EXPECT_TRUE(open_after_refusal);
  EXPECT_EQ(ModalStack, nullptr);
}

TEST_F(ExecViewTest, F1AsksForTheFocusedControlsContextElseTheDialogs) {
  struct Case {
    uint16_t control_context;
    bool focusable;
    uint16_t expected;
  };
  // A focused control with context 42 wins; a context of 0, or a control that cannot take the
  // focus, falls back to the dialog's 77. In the third case Enter still has to reach the unfocused
  // control, which is what turns it into cmdOk.
  for (const Case& c : {Case{42, true, 42}, Case{0, true, 77}, Case{42, false, 77}}) {
    app->HelpAsked.clear();
    RecordingView* control;
    Window* dialog = Dialog(control, 77, c.focusable, c.control_context);
    Display().Keys({kbF1, kbEnter});
    EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
    EXPECT_EQ(app->HelpAsked, (std::vector<uint16_t>{c.expected}))
        << "control context " << c.control_context << ", focusable " << c.focusable;
  }
}

TEST_F(ExecViewTest, HelpCommandShowsHelpWithTheChosenCursorAndTheDialogGoesOn) {
  RecordingView* control;
  Window* dialog = Dialog(control, 5);
  control->Commands[Plain('h')] = cmdHelp;
  // The setting (2) and the current cursor (0) differ, and CursorAtHelp notes the cursor when
  // ShowHelp runs, so a 2 there shows that the switch came before.
  Settings.MouseCursor = 2;
  SetMouseCursor(0);
  std::vector<uint16_t> keys;
  control->KeyLog = &keys;
  Display().Keys({Plain('h'), Plain('x'), kbEnter});
  EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
  EXPECT_EQ(app->HelpAsked, (std::vector<uint16_t>{5}));
  EXPECT_EQ(app->CursorAtHelp, (std::vector<uint8_t>{2}));
  EXPECT_EQ(keys, (std::vector<uint16_t>{Plain('h'), Plain('x'), kbEnter}));
}

TEST_F(ExecViewTest, CloseBoxEndsAModalWindowWithCancel) {
  auto* dialog = new Window(100, 100, 300, 220, "Titre", 15, 0);
  uint16_t record = 9;
  auto* control = new RecordingView(10, 10, 0, true);
  dialog->Insert(control);
  // Point (114, 114) lies 14 pixels in from the window's top left corner, on the close box.
  Display().Click(100 + 14, 100 + 14);
  EXPECT_EQ(ExecView(dialog, &record), cmdCancel);
  EXPECT_EQ(record, 9);
  EXPECT_EQ(ModalStack, nullptr);
}

TEST_F(ExecViewTest, ModalStateActivationAndTheRestoredScreen) {
  // Activation changes the frame's mark, so doing it before the copy lets the two pictures match
  // once ExecView has made the application active again.
  app->Activate();
  const std::vector<uint8_t> before(TheScreen().Data(), TheScreen().Data() + 640 * 480);
  RecordingView* control;
  Window* dialog = Dialog(control);
  bool checked = false;
  control->Actions[Plain('c')] = [&](Event& event) {
    EXPECT_NE(dialog->State & stModal, 0);
    EXPECT_NE(dialog->State & stActive, 0);
    EXPECT_EQ(app->State & stActive, 0);
    // A failing ASSERT leaves only this lambda, so checked is set after it and the test looks at
    // it once the loop is over.
    ASSERT_NE(ModalStack, nullptr);
    EXPECT_EQ(ModalStack->Executed, dialog);
    EXPECT_EQ(ModalStack->Previous, nullptr);
    checked = true;
    ClearEvent(event);
  };
  Display().Keys({Plain('c'), kbEnter});
  EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
  EXPECT_TRUE(checked);
  EXPECT_NE(app->State & stActive, 0);
  const std::vector<uint8_t> after(TheScreen().Data(), TheScreen().Data() + 640 * 480);
  EXPECT_TRUE(before == after);
}

TEST_F(ExecViewTest, NestedDialogsStackAndActivateWhatLiesBelow) {
  RecordingView* outer_control;
  Window* outer = Dialog(outer_control);
  std::vector<uint16_t> outer_keys;
  outer_control->KeyLog = &outer_keys;
  RecordingView* inner_control = nullptr;
  uint16_t inner_result = 0;
  bool checked = false;
  // The nested ExecView runs inside the outer control's action: c and the first Enter go to the
  // inner dialog, and o and the second Enter reach the outer one after it returns.
  outer_control->Actions[Plain('n')] = [&](Event& event) {
    Window* inner = new LoggedWindow(150, 150, 350, 260, "inner", draws);
    inner_control = new RecordingView(10, 10, 0, true);
    inner_control->Commands[kbEnter] = cmdOk;
    inner_control->Actions[Plain('c')] = [&, inner](Event& e) {
      ASSERT_NE(ModalStack, nullptr);
      EXPECT_EQ(ModalStack->Executed, inner);
      ASSERT_NE(ModalStack->Previous, nullptr);
      EXPECT_EQ(ModalStack->Previous->Executed, outer);
      EXPECT_EQ(ModalStack->Previous->Next, ModalStack);
      EXPECT_EQ(outer->State & stActive, 0);
      EXPECT_NE(inner->State & stActive, 0);
      checked = true;
      ClearEvent(e);
    };
    inner->Insert(inner_control);
    ClearEvent(event);
    inner_result = ExecView(inner, nullptr);
    // The inner node is gone but the outer loop is still running, so outer is active and the top
    // of the stack again.
    EXPECT_NE(outer->State & stActive, 0);
    EXPECT_EQ(ModalStack->Executed, outer);
    EXPECT_EQ(ModalStack->Next, nullptr);
  };
  Display().Keys({Plain('n'), Plain('c'), kbEnter, Plain('o'), kbEnter});
  EXPECT_EQ(ExecView(outer, nullptr), cmdOk);
  EXPECT_TRUE(checked);
  EXPECT_EQ(inner_result, cmdOk);
  EXPECT_EQ(outer_keys, (std::vector<uint16_t>{Plain('n'), Plain('o'), kbEnter}));
}

TEST_F(ExecViewTest, SaverDuringANestedDialogRedrawsBottomFirstAndReactivatesTheTop) {
  Settings.SaverDelay = 60;
  RecordingView* outer_control;
  Window* outer = Dialog(outer_control);
  Window* inner = nullptr;
  std::vector<uint8_t> before_saver;
  bool checked = false;
  outer_control->Actions[Plain('n')] = [&](Event& event) {
    inner = new LoggedWindow(150, 150, 350, 260, "inner", draws);
    auto* inner_control = new RecordingView(10, 10, 0, true);
    inner_control->Commands[kbEnter] = cmdOk;
    inner_control->Actions[Plain('p')] = [&](Event& e) {
      before_saver.assign(TheScreen().Data(), TheScreen().Data() + 640 * 480);
      // Emptying the log here drops the drawing done when the dialogs opened, leaving just the
      // redraw for z to check.
      draws.clear();
      ClearEvent(e);
    };
    inner_control->Actions[Plain('z')] = [&](Event& e) {
      // The key that stopped the saver arrives after the redraw.
      EXPECT_EQ(draws, (std::vector<std::string>{"application", "dialog", "inner"}));
      EXPECT_NE(inner->State & stActive, 0);
      EXPECT_EQ(outer->State & stActive, 0);
      EXPECT_EQ(app->State & stActive, 0);
      // The same picture again, but for the marks that deactivation erased on the
      // frames below, which a fresh drawing does not have.
      auto same = [&](int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
          for (int x = x1; x <= x2; ++x)
            if (Pixel(x, y) != before_saver[size_t(y) * 640 + size_t(x)]) return false;
        return true;
      };
      EXPECT_TRUE(same(150, 150, 350, 260)) << "the top dialog";
      // This strip stays 6 pixels inside the lower dialog's edges, away from its mark, and ends at
      // row 144, above the inner dialog that starts at 150.
      EXPECT_TRUE(same(106, 106, 294, 144)) << "the dialog below";
      EXPECT_TRUE(same(10, 10, 94, 469)) << "the application";
      Snapshot("exec_view_after_saver");
      checked = true;
      ClearEvent(e);
    };
    inner->Insert(inner_control);
    ClearEvent(event);
    ExecView(inner, nullptr);
  };
  Display().Keys({Plain('n'), Plain('p')});
  // 61000 ms without input pass the SaverDelay of 60 seconds, so the saver is running when the
  // call below is made.
  Display().Wait(61000);
  Display().Call([&] {
    // The saver is running: the frame is gone.
    EXPECT_EQ(CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)), 0);
  });
  // The z stops the saver and still reaches the inner control; the first Enter then closes the
  // inner dialog and the second the outer.
  Display().Keys({Plain('z'), kbEnter, kbEnter});
  EXPECT_EQ(ExecView(outer, nullptr), cmdOk);
  EXPECT_TRUE(checked);
}

}  // namespace
