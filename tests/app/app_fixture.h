/*
 * Gives the application tests their common ground: a headless display, an application that records
 * help requests and quit questions, and a window that logs when it is drawn. SetUp prepares the
 * settings, graphics and mouse but creates no application; a test or derived fixture makes one
 * with new, and TearDown takes it down through TheApplication if it is still there. LoggedWindow
 * and TestApplication can share one log, which then shows the drawing order.
 */
#pragma once
// An application on the headless display, and a window that logs its drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/displays/key_translation.h"
#include "settings/record/settings_record.h"
#include "support/headless_fixture.h"
#include "support/recording_view.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/window.h"

inline uint16_t Plain(char letter) { return KeyCodeForChar(static_cast<uint8_t>(letter)); }

// Appends its name to a shared log whenever it is drawn.
class LoggedWindow : public Window {
 public:
  LoggedWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string name,
               std::vector<std::string>& log, uint16_t help_context = 0)
      : Window(x1, y1, x2, y2, "", 15, help_context), Name(std::move(name)), Log(log) {}
  void Draw() override {
    Log.push_back(Name);
    Window::Draw();
  }
  std::string Name;
  std::vector<std::string>& Log;
};

class TestApplication : public Application {
 public:
  explicit TestApplication(std::vector<std::string>* log = nullptr) : Application("Test"), Log(log) {}
  void Draw() override {
    if (Log != nullptr) Log->push_back("application");
    Application::Draw();
  }
  void ShowHelp(uint16_t context) override {
    HelpAsked.push_back(context);
    CursorAtHelp.push_back(CurrentCursor);
  }
  bool Valid(uint16_t command) override {
    // Refused questions count too: with QuitRefusals at 1, two cmdQuit requests leave QuitAsked at
    // 2 and QuitRefusals at 0.
    QuitAsked += command == cmdQuit;
    if (command == cmdQuit && QuitRefusals > 0) {
      --QuitRefusals;
      return false;
    }
    return Application::Valid(command);
  }
  std::vector<std::string>* Log;
  std::vector<uint16_t> HelpAsked;
  std::vector<uint8_t> CursorAtHelp;
  int QuitRefusals = 0;
  int QuitAsked = 0;
};

// A fresh PC with BGIDRIV naming the headless display; the application opens it.
class ApplicationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetSettings();
    // With the graphics closed again, the application has to open them itself through BGIDRIV.
    CloseGraph();
    setenv("BGIDRIV", Bgidriv(), 1);
    DetectMouse();
    ResetMouseTracking();
    InitApplicationUnit();
  }
  void TearDown() override {
    // A test that stops inside a dialog can leave nodes behind; Previous is read before its node
    // is deleted.
    while (ModalStack != nullptr) {
      ModalNode* node = ModalStack;
      ModalStack = node->Previous;
      delete node;
    }
    if (TheApplication != nullptr) TheApplication->Done(true);
    unsetenv("BGIDRIV");
    ResetSettings();
    HeadlessTest::TearDown();
  }
  virtual const char* Bgidriv() const { return "HEADLESS;2"; }
};
