#include "app/application.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

HelpViewerProc HelpViewer = nullptr;

// The help entry point: one help window at a time, and none before SetHelpFile.
void Application::ShowHelp(uint16_t context) {
  if (HelpBusy) return;
  const uint8_t cursor = CurrentCursor;
  SetMouseCursor(Settings.MouseCursor);
  HelpBusy = true;
  if (HelpViewer != nullptr) HelpViewer(*this, context);
  HelpBusy = false;
  SetMouseCursor(cursor);
}
