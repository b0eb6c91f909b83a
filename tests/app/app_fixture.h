#pragma once
// An application on the headless display, and views that record what reaches them.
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
#include "views/event.h"
#include "views/mouse.h"
#include "windows/window.h"

inline uint16_t Plain(char letter) { return KeyCodeForChar(static_cast<uint8_t>(letter)); }

// Keeps the keys it sees, turns chosen keys into commands or actions, answers
// Valid from a script, and exchanges a 16-bit value with data records.
class RecordingView : public View {
 public:
  RecordingView(int16_t x, int16_t y, uint16_t help_context, bool focusable = false)
      : View(x, y, 20, 10, help_context) {
    if (focusable) Options |= opFocusable | opSelectable;
  }
  void Draw() override { BeginDraw(this); }
  void HandleEvent(Event& event) override {
    View::HandleEvent(event);
    if (event.Kind != evKey) return;
    Keys.push_back(event.KeyCode);
    if (KeyLog != nullptr) KeyLog->push_back(event.KeyCode);
    if (auto action = Actions.find(event.KeyCode); action != Actions.end()) {
      const auto fn = action->second;
      fn(event);
    } else if (auto command = Commands.find(event.KeyCode); command != Commands.end()) {
      PutCommand(event, command->second);
    }
  }
  bool Valid(uint16_t command) override {
    Asked.push_back(command);
    auto refusals = Refusals.find(command);
    if (refusals == Refusals.end() || refusals->second == 0) return true;
    --refusals->second;
    return false;
  }
  uint16_t DataSize() override { return 2; }
  void SetData(const void* record) override {
    Value = *static_cast<const uint16_t*>(record);
    ++SetDataCalls;
  }
  void GetData(void* record) override {
    *static_cast<uint16_t*>(record) = Value;
    ++GetDataCalls;
  }

  std::vector<uint16_t> Keys;
  std::vector<uint16_t>* KeyLog = nullptr;  // outlives the view, when set
  std::vector<uint16_t> Asked;               // commands given to Valid
  std::map<uint16_t, uint16_t> Commands;     // key code -> command
  std::map<uint16_t, int> Refusals;          // command -> Valid answers false this often
  std::map<uint16_t, std::function<void(Event&)>> Actions;  // key code -> action
  uint16_t Value = 0;
  int SetDataCalls = 0;
  int GetDataCalls = 0;
};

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
    CloseGraph();
    setenv("BGIDRIV", Bgidriv(), 1);
    DetectMouse();
    ResetMouseTracking();
    InitApplicationUnit();
  }
  void TearDown() override {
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
