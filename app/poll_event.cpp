#include "app/poll_event.h"

#include "app/application.h"
#include "app/screen_saver.h"

bool PollEvent(Event& event) {
  const bool input = GetKeyEvent(event) || GetMouseEvent(event);
  if (input) {
    LastActivity = Now();
  } else if (SaverDue()) {
    RedrawAll();  // the application's Draw and Activate, its windows' copies taken again
  }
  return input;
}
