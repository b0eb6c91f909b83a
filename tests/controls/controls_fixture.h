#pragma once
// An application on the headless display for the controls: it records the help
// requests, the commands that reach it and how often it is drawn, and a loop feeds
// it the scripted input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/application.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/display.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/mouse_driver.h"
#include "support/recording_view.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

inline uint16_t Alt(char letter) { return AltKeyCode(static_cast<uint8_t>(letter)); }

class RecordingApplication : public Application {
 public:
  RecordingApplication() : Application("Test") {}
  void HandleEvent(Event& event) override {
    Application::HandleEvent(event);
    if (event.Kind == evCommand) {
      Commands.push_back(event.Command);
      ClearEvent(event);
    }
  }
  void ShowHelp(uint16_t context) override { HelpAsked.push_back(context); }
  void Draw() override {
    ++Draws;
    Application::Draw();
  }
  std::vector<uint16_t> Commands;
  std::vector<uint16_t> HelpAsked;
  int Draws = 0;
};

// A view that takes the focus and keeps the keys that reach it (Keys).
inline RecordingView* NewFocusView(int16_t x, int16_t y) { return new RecordingView(x, y, 0, true); }

class ControlsTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    SetIconFile(518, "STDICONS.QZI");
    app = new RecordingApplication;
  }

  // The main loop's polling, until the script is played and its input taken.
  void Play() {
    if (!(app->State & stActive)) app->Activate();
    Event event;
    for (;;) {
      ClearEvent(event);
      const bool input = GetKeyEvent(event) || GetMouseEvent(event);
      app->HandleEvent(event);
      if (!input) {
        if (Display().ScriptDone() && BiosKeyCount() == 0 && !MouseDriverEventsPending()) return;
        IdleWait();
      }
    }
  }

  // Looks at the state at this point of the script.
  void Check(std::function<void()> fn) { Display().Call(std::move(fn)); }

  RecordingApplication* app = nullptr;
};
