#include "app/application.h"

#include "app/poll_event.h"
#include "app/screen_saver.h"
#include "app/utilities/locate_file.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/screen_save.h"

namespace {

constexpr uint8_t kApplicationTitleColor = 15;

}  // namespace

Application* TheApplication = nullptr;
ModalNode* ModalStack = nullptr;

Application::Application(std::string_view title) : Application(title, StartGraphics()) {}

Application::Application(std::string_view title, ScreenExtent screen)
    : FramedGroup(0, 0, screen.MaxX, screen.MaxY, title, kApplicationTitleColor, 0) {
  try {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetMouseLimits(0, 0, GetMaxX(), GetMaxY());
    SetMouseCursor(Settings.MouseCursor);
    SetInputRepeatDelay(Settings.MouseRepeat);  // a held gamepad direction walks at it
    SetColor(15);
    LastActivity = Now();
    NextKey = kbF6;
    PrevKey = kbShiftF6;
    HelpBusy = true;
    HelpFileName.clear();
    TheApplication = this;
    Draw();
    StartMouseEvents();
  } catch (...) {
    // The program ends during the first drawing: graphics goes now, and the exit
    // handler finds no application.
    Application::Done(false);
    throw;
  }
}

// Reached with the application still set only when a descendant's constructor
// ended the program (a signal or a run-time error during its welcome box, say):
// the object is taken down here, while its parts are still whole.
Application::~Application() {
  if (TheApplication == this) Application::Done(false);
}

void Application::Done(bool release) {
  FramedGroup::Done(false);
  StopMouseEvents();
  CloseGraph();
  TheApplication = nullptr;
  if (release) delete this;
}

void Application::HandleEvent(Event& event) {
  FramedGroup::HandleEvent(event);
  if (event.Kind == evKey && event.KeyCode == kbF1) PutCommand(event, cmdHelp);
  if (event.Kind == evCommand && event.Command == cmdHelp) {
    ShowHelp(GetHelpContext());
    ClearEvent(event);
  }
}

void Application::Run() {
  Event event;
  ClearEvent(event);
  Activate();
  for (;;) {
    if (ScreenRepaintDue) RedrawAll();
    bool input = false;
    if (TakeCloseRequest()) {
      // Closing the display asks the quit question, as Alt+X does.
      PutCommand(event, cmdQuit);
      input = true;
    } else {
      input = PollEvent(event);
    }
    HandleEvent(event);
    if (event.Kind == evCommand && event.Command == cmdQuit && Valid(cmdQuit)) return;
    if (!input && !CloseRequested()) IdleWait();
  }
}

void Application::SetHelpFile(std::string_view name, uint16_t help_on_help_context,
                              uint16_t index_context) {
  HelpFileName = LocateFile(name);
  HelpOnHelpContext = help_on_help_context;
  IndexContext = index_context;
  HelpBusy = false;
}
