#include "game/main_body.h"

#include <new>

#include "app/application.h"
#include "game/maze_application.h"
#include "help/help_unit.h"
#include "platform/pc/speaker.h"
#include "settings/settings_unit.h"
#include "storage/temp_file_storage.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

void MazeMainBody() {
  RemoveLeftoverTempFiles();
  DetectMouse();
  ResetMouseTracking();
  InitApplicationUnit();
  SetIconFile(518, "STDICONS.QZI");
  InitHelpUnit();
  InitSettingsUnit();
  EnableSpeakerAudio(true);
  // The one application lives in static storage; the exit handler can still reach
  // it after a run-time error.
  alignas(MazeApplication) static unsigned char storage[sizeof(MazeApplication)];
  auto* application = new (storage) MazeApplication;
  application->Run();
  application->Done(false);
  application->~MazeApplication();
}
