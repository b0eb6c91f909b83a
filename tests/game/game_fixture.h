#pragma once
// A running application on the headless display, for the game's views: the
// application's fixture with the build's icon file.
#include "app/app_fixture.h"
#include "app/application.h"
#include "windows/icon_file.h"

class GameTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    SetIconFile(518, BUILD_DIR "/STDICONS.QZI");
  }
  void StartApplication() { new Application("Test"); }
};
