/*
 * Loads the configuration first, because placing the screenshots needs its location, and drops a
 * redraw request that loading may have left.
 */
#include "settings/settings_unit.h"

#include "settings/config_file.h"
#include "settings/screenshot_place.h"

bool RedrawNeeded = false;

void InitSettingsUnit() {
  LoadConfig();
  RedrawNeeded = false;
  PlaceScreenshotsBesideConfig();
}
