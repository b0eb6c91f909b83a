/*
 * Cuts the configuration's save path after its last '/', keeping the slash; a path without one
 * gives an empty folder.
 */
#include "settings/screenshot_place.h"

#include <string>

#include "platform/graphics/screenshot.h"
#include "settings/config_location.h"

void PlaceScreenshotsBesideConfig() {
  const std::string config = ConfigSaveName();
  SetScreenshotFolder(config.substr(0, config.rfind('/') + 1));
}
