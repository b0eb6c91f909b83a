#include "app/application.h"
#include "windows/screen_save.h"

void RedrawAll() {
  // Every window drawn from here on takes its screen copy again.
  ++ScreenRepaints;
  ScreenRepaintDue = false;
  if (TheApplication != nullptr) {
    FullScreenViewport();
    TheApplication->Draw();
  }
  if (ModalStack != nullptr) {
    ModalNode* node = ModalStack;
    while (node->Previous != nullptr) node = node->Previous;
    for (; node != nullptr; node = node->Next) node->Executed->Draw();
    ModalStack->Executed->Activate();
  } else if (TheApplication != nullptr) {
    TheApplication->Activate();
  }
}
