#pragma once
// The help viewer's unit: what the application's ShowHelp runs.
#include <cstdint>

class Application;

// Opens the application's help file for reading and runs a help window on the
// context, or, when the file cannot be opened, the message box that says so.
void RunHelpViewer(Application& application, uint16_t context);
// Installs RunHelpViewer as the application's help viewer.
void InitHelpUnit();
