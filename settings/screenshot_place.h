#pragma once
// Where the pictures of the screen go: beside the configuration file, in the
// directory a save of the settings writes to.

// Points the screenshot folder there; run once the configuration is located.
void PlaceScreenshotsBesideConfig();
