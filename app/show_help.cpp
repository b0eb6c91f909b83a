#include "app/application.h"

// The help entry point; the help viewer provides the help window it runs.
void Application::ShowHelp(uint16_t /*context*/) {}
