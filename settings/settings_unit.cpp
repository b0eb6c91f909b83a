#include "settings/settings_unit.h"

#include <string>

#include "platform/graphics/screenshot.h"
#include "settings/config_file.h"
#include "settings/config_location.h"

bool RedrawNeeded = false;

void InitSettingsUnit() {
  LoadConfig();
  RedrawNeeded = false;
  // Pictures of the screen go beside the configuration file.
  const std::string config = ConfigSaveName();
  SetScreenshotFolder(config.substr(0, config.rfind('/') + 1));
}
