// Closing the display (the window's close button): the open dialogs are cancelled
// as Esc would cancel them, top first, then the quit question comes as Alt+X
// brings it on the main screen; a dialog that cannot be cancelled gets the
// question at once.
#include "app/application.h"

#include <vector>

#include "app_fixture.h"
#include "platform/display.h"
#include "platform/pc/runtime.h"

namespace {

// Notes, each time the quit question is asked, which dialog was on top.
class AskingApplication : public TestApplication {
 public:
  bool Valid(uint16_t command) override {
    if (command == cmdQuit) TopAtQuestion.push_back(ModalStack != nullptr ? ModalStack->Executed : nullptr);
    return TestApplication::Valid(command);
  }
  std::vector<View*> TopAtQuestion;
};

class CloseRequestTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    app = new AskingApplication;
    starter = new RecordingView(10, 10, 0, true);
    app->Insert(starter);
  }
  // A dialog holding one recording control: Enter gives cmdOk.
  Window* Dialog(RecordingView*& control, int16_t at = 100) {
    auto* dialog = new Window(at, at, int16_t(at + 200), int16_t(at + 120), "Dialogue", 15, 0);
    control = new RecordingView(10, 10, 0, true);
    control->Commands[kbEnter] = cmdOk;
    dialog->Insert(control);
    return dialog;
  }
  AskingApplication* app = nullptr;
  RecordingView* starter = nullptr;  // a view of the main screen
};

TEST_F(CloseRequestTest, OnTheMainScreenTheQuitQuestionComesAtOnce) {
  Display().RequestClose();
  app->Run();
  EXPECT_EQ(app->TopAtQuestion, (std::vector<View*>{nullptr}));
  EXPECT_TRUE(starter->Keys.empty()) << "no key is typed";
  EXPECT_FALSE(CloseRequested());
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(CloseRequestTest, ANoToTheQuestionLeavesTheGameRunning) {
  starter->Commands[Plain('q')] = cmdQuit;
  app->QuitRefusals = 1;
  Display().RequestClose();
  Display().Key(Plain('x'));
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_EQ(app->QuitAsked, 2);
  EXPECT_EQ(starter->Keys, (std::vector<uint16_t>{Plain('x'), Plain('q')}));
}

TEST_F(CloseRequestTest, OpenDialogsAreCancelledTopFirstThenTheQuestionComes) {
  RecordingView* outer_control;
  Window* outer = Dialog(outer_control);
  RecordingView* inner_control = nullptr;
  std::vector<uint16_t> outer_keys, inner_keys;
  outer_control->KeyLog = &outer_keys;
  uint16_t inner_result = 0, outer_result = 0;
  outer_control->Actions[Plain('n')] = [&](Event& event) {
    ClearEvent(event);
    Window* inner = Dialog(inner_control, 150);
    inner_control->KeyLog = &inner_keys;
    inner_result = ExecView(inner, nullptr);
  };
  starter->Actions[Plain('d')] = [&](Event& event) {
    ClearEvent(event);
    outer_result = ExecView(outer, nullptr);
    EXPECT_TRUE(app->TopAtQuestion.empty()) << "the question waits for the main loop";
  };
  Display().Keys({Plain('d'), Plain('n')});
  Display().RequestClose();
  app->Run();
  EXPECT_EQ(inner_result, cmdCancel);
  EXPECT_EQ(outer_result, cmdCancel);
  EXPECT_EQ(inner_keys, (std::vector<uint16_t>{kbEsc}));
  EXPECT_EQ(outer_keys, (std::vector<uint16_t>{Plain('n'), kbEsc}));
  EXPECT_EQ(app->TopAtQuestion, (std::vector<View*>{nullptr}));
  EXPECT_EQ(ModalStack, nullptr);
}

// The first Esc may only close something inside the dialog (a list): a second
// one follows.
TEST_F(CloseRequestTest, ADialogThatKeepsTheFirstEscGetsASecond) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  std::vector<uint16_t> keys;
  control->KeyLog = &keys;
  int kept = 0;
  control->Actions[kbEsc] = [&](Event& event) {
    if (kept++ == 0) ClearEvent(event);
  };
  Display().RequestClose();
  EXPECT_EQ(ExecView(dialog, nullptr), cmdCancel);
  EXPECT_EQ(keys, (std::vector<uint16_t>{kbEsc, kbEsc}));
  EXPECT_TRUE(app->TopAtQuestion.empty());
  EXPECT_TRUE(CloseRequested()) << "left for the main loop";
}

TEST_F(CloseRequestTest, ADialogThatCannotBeCancelledGetsTheQuestionAtOnce) {
  RecordingView* control;
  Window* dialog = Dialog(control);
  control->Refusals[cmdCancel] = 1000;
  std::vector<uint16_t> keys;
  control->KeyLog = &keys;
  app->QuitRefusals = 1;  // "Non": the dialog goes on
  Display().RequestClose();
  Display().Key(kbEnter);
  EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
  EXPECT_EQ(app->TopAtQuestion, (std::vector<View*>{dialog}));
  EXPECT_EQ(keys, (std::vector<uint16_t>{kbEsc, kbEsc, kbEnter}));
  EXPECT_FALSE(CloseRequested()) << "answered";
}

AskingApplication* running = nullptr;
void RunAStubbornDialog() {
  auto* dialog = new Window(100, 100, 300, 220, "Dialogue", 15, 0);
  auto* control = new RecordingView(10, 10, 0, true);
  control->Refusals[cmdCancel] = 1000;
  dialog->Insert(control);
  ExecView(dialog, nullptr);
}

TEST_F(CloseRequestTest, AYesToTheQuestionAtOnceEndsTheProgramWithExitCode0) {
  running = app;
  Display().RequestClose();
  EXPECT_EQ(RunForTest(RunAStubbornDialog), 0);
  EXPECT_EQ(ModalStack, nullptr);
  EXPECT_EQ(TheApplication, nullptr) << "the exit procedure took the application down";
  EXPECT_EQ(running->TopAtQuestion.size(), 1u);
  delete running;
}

}  // namespace
