#pragma once
// Pictures of the screen on request (Ctrl+F5 in the window): PNG files named
// after the program, numbered, beside the configuration file.
#include <string>
#include <string_view>

// Where the pictures go; an empty folder means the program's own directory.
void SetScreenshotFolder(std::string_view folder);
// The folder in force, with its final "/".
std::string ScreenshotFolder();
// Writes the screen (without the pointer) to the first free NAMEnnn.png of the
// folder (made if missing), NAME being the program's base name, a new file made
// for it alone; its path, or empty on failure (also when something else has been
// put under the name meanwhile).
std::string SaveScreenshot();
// Tests: called once a picture's name is claimed, before the picture is written;
// nullptr does nothing.
extern void (*ScreenshotClaimed)(const std::string& path);
