#pragma once
// The application: the screen-wide framed group at the top of the view tree, its
// main loop, the modal loop that runs dialogs, and the full-screen redraw.
#include <string>
#include <string_view>

#include "app/graphics_start.h"
#include "windows/framed_group.h"

class Application : public FramedGroup {
 public:
  // Switches to graphics (honouring BGIDRIV); a failure ends the program with
  // its message and exit code 1.
  explicit Application(std::string_view title);
  ~Application() override;
  void Done(bool release) override;
  void HandleEvent(Event& event) override;
  // Appended after Insert. The main loop: a close request of the display asks
  // the quit question, as Alt+X does.
  virtual void Run();
  virtual void ShowHelp(uint16_t context);

  void SetHelpFile(std::string_view name, uint16_t help_on_help_context, uint16_t index_context);

  bool HelpBusy = true;
  std::string HelpFileName;  // as LocateFile found it
  uint16_t HelpOnHelpContext = 0;
  uint16_t IndexContext = 0;

 private:
  // Builds the frame once graphics is on and the screen size known.
  Application(std::string_view title, ScreenExtent screen);
};

struct ModalNode {
  View* Executed;
  ModalNode* Previous;  // towards the bottom
  ModalNode* Next;      // towards the top
};

// What ShowHelp runs between its busy flag and cursor: opens the help file and runs
// the viewer on the context. Installed by the help viewer's unit; nothing before.
using HelpViewerProc = void (*)(Application& application, uint16_t context);
extern HelpViewerProc HelpViewer;

extern Application* TheApplication;
extern ModalNode* ModalStack;  // top node

// Runs the view modally and destroys it; data goes in with SetData and comes back
// with GetData on cmdOk. Returns the command that ended it (cmdCancel for nullptr).
// A close request of the display cancels the view as Esc would and is left for
// the loops below; a view that cannot be cancelled gets the quit question at once
// (a yes ends the program with exit code 0). The screen is repainted when a
// window kept no copy of what it covered (ScreenRepaintDue).
uint16_t ExecView(View* view, void* data);
// Draws the application and every executed view, bottom first; each window takes
// its screen copy again before it is drawn.
void RedrawAll();
// Installed as the exit procedure by InitApplicationUnit.
void ApplicationExitHandler();
// The unit's initialisation: installs the exit handler, clears the globals.
void InitApplicationUnit();
