#pragma once
// The settings module's initialisation and its one flag.

// Set by the system settings dialog when the window look differs from what it was
// when the dialog opened; then the whole screen is repainted.
extern bool RedrawNeeded;

// Loads the configuration file and places the screenshots beside it; runs once
// at start-up, before any view exists.
void InitSettingsUnit();
