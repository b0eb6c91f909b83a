#include "settings/settings_unit.h"

#include "settings/config_file.h"

bool RedrawNeeded = false;

void InitSettingsUnit() {
  LoadConfig();
  RedrawNeeded = false;
}
