#include "app/application.h"
#include "app/poll_event.h"
#include "platform/display.h"
#include "platform/pc/runtime.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/screen_save.h"

namespace {

// Esc keys a close request of the display gives one dialog: the first may only
// close a list inside it.
constexpr int kCloseEscapes = 2;

ModalNode* PushModal(View* view) {
  if (ModalStack == nullptr) {
    if (TheApplication != nullptr) TheApplication->Deactivate();
  } else {
    ModalStack->Executed->Deactivate();
  }
  // Swipes move nothing under a dialog; a view that scrolls by them says so.
  SetSwipeArea(view, SwipeArea{});
  auto* node = new ModalNode{view, ModalStack, nullptr};
  if (ModalStack != nullptr) ModalStack->Next = node;
  ModalStack = node;
  return node;
}

void PopModal(ModalNode* node) {
  ClearSwipeArea(node->Executed);
  ModalStack = node->Previous;
  delete node;
  if (ModalStack != nullptr) {
    ModalStack->Next = nullptr;
    ModalStack->Executed->Activate();
  } else if (TheApplication != nullptr) {
    TheApplication->Activate();
  }
}

// The modal loop proper, from the first drawing to the command that ends it.
uint16_t RunModal(View* view, void* data) {
  if (data != nullptr) view->SetData(data);
  view->State |= stModal;
  view->Draw();
  view->Activate();

  Event event;
  uint16_t command = cmdCancel;
  int escapes = 0;
  for (;;) {
    ClearEvent(event);
    if (ScreenRepaintDue) RedrawAll();
    bool input = false;
    if (CloseRequested()) {
      // The display is being closed: the dialog is cancelled as Esc would cancel
      // it, and the loops below it do the same, up to the main loop, which takes
      // the request and asks the quit question.
      if (escapes == kCloseEscapes) {
        // This dialog cannot be cancelled: the question comes at once.
        escapes = 0;
        TakeCloseRequest();
        if (TheApplication != nullptr && TheApplication->Valid(cmdQuit)) Halt(0);
        continue;
      }
      ++escapes;
      event.Handled = 0;
      event.Kind = evKey;
      event.KeyCode = kbEsc;
      input = true;
    } else {
      input = PollEvent(event);
    }
    view->HandleEvent(event);
    if (event.Kind == evKey && event.KeyCode == kbF1) PutCommand(event, cmdHelp);
    if (event.Kind == evCommand && event.Command == cmdHelp && TheApplication != nullptr) {
      SetMouseCursor(Settings.MouseCursor);
      TheApplication->ShowHelp(view->GetHelpContext());
      ClearEvent(event);
    }
    if (event.Kind == evKey && event.KeyCode == kbEsc) PutCommand(event, cmdCancel);
    if (event.Kind == evCommand && view->Valid(event.Command)) {
      command = event.Command;
      break;
    }
    if (!input && !CloseRequested()) IdleWait();
  }

  if (data != nullptr && command == cmdOk) view->GetData(data);
  return command;
}

}  // namespace

uint16_t ExecView(View* view, void* data) {
  if (view == nullptr) return cmdCancel;
  ModalNode* node = PushModal(view);
  uint16_t command = cmdCancel;
  try {
    command = RunModal(view, data);
  } catch (...) {
    // The program ends inside the loop (a signal, a run-time error): the view
    // and its node go all the same.
    view->Done(true);
    PopModal(node);
    throw;
  }
  view->Done(true);
  PopModal(node);
  // A window that kept no copy of what it covered leaves its picture behind.
  if (ScreenRepaintDue) RedrawAll();
  return command;
}
