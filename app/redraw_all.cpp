#include "app/application.h"

void RedrawAll() {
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
