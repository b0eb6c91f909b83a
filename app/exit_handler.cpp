/*
 * Runs at program exit: it takes the application down, then turns two run-time error codes into a
 * French message and exit code 1.
 */
#include <string>

#include "app/application.h"
#include "app/screen_saver.h"
#include "app/utilities/utilities.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/runtime.h"

namespace {

constexpr int kDivisionByZero = 200;
constexpr int kHeapOverflow = 203;

void ReportError(const std::string& text) {
  WriteStdout(text);
  WriteStdout("\a\r\n");
  ErrorAddr = nullptr;
  ExitCode = 1;
}

}  // namespace

void ApplicationExitHandler() {
  // This comes before the messages because Done closes graphics; false keeps the object from being
  // deleted.
  if (TheApplication != nullptr) TheApplication->Done(false);
  if (ExitCode == kDivisionByZero) {
    ReportError("Erreur: Division par zéro."_cp);
  } else if (ExitCode == kHeapOverflow) {
    ReportError("Erreur: Plus assez de mémoire disponible."_cp);
  }
}

void InitApplicationUnit() {
  InstallExitProc(ApplicationExitHandler);
  TheApplication = nullptr;
  LastActivity = 0;
  ModalStack = nullptr;
}
