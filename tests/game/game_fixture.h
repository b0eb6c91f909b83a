#pragma once
// A running application on the headless display, for the game's views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "platform/graph.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    setenv("BGIDRIV", Bgidriv(), 1);
    DetectMouse();
    ResetMouseTracking();
    InitApplicationUnit();
    SetIconFile(518, BUILD_DIR "/STDICONS.QZI");
  }
  void TearDown() override {
    if (TheApplication != nullptr) TheApplication->Done(true);
    unsetenv("BGIDRIV");
  }
  virtual const char* Bgidriv() const { return "HEADLESS;2"; }
  HeadlessDisplay& Display() { return *Headless(); }
  void StartApplication() { new Application("Test"); }
  uint8_t Pixel(int x, int y) const { return TheScreen().Pixel(x, y); }
  std::string Snapshot(const std::string& name) {
    std::filesystem::create_directories(SNAPSHOT_DIR);
    const std::string path = std::string(SNAPSHOT_DIR) + "/" + name + ".png";
    Headless()->SaveSnapshot(path);
    return path;
  }
};
