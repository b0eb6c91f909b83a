#pragma once
// An application with the help viewer installed, as the game starts one, for
// the tests that open help the way a user does.
#include "app/app_fixture.h"
#include "app/application.h"
#include "help/help_unit.h"
#include "windows/icon_file.h"

class HelpApplicationTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    SetIconFile(518, BUILD_DIR "/STDICONS.QZI");
    InitHelpUnit();
    app = new Application("Test");
  }
  void TearDown() override {
    ApplicationTest::TearDown();
    HelpViewer = nullptr;
  }
  Application* app = nullptr;
};
