#pragma once
// A window in the application that holds the value controls under test and
// records the messages they send it.
#include <functional>
#include <utility>
#include <vector>

#include "controls_fixture.h"
#include "support/recording_window.h"

class ValueControlsTest : public ControlsTest {
 protected:
  // Puts the views into a window in the application, the first one focused.
  void Show(std::initializer_list<View*> views) {
    window = new RecordingWindow(100, 100, 500, 300, "Valeurs");
    for (View* view : views) window->Insert(view);
    app->Insert(window);
    app->Draw();
    SetCurrent(app, window);
    app->Activate();
  }
  // The screen pixel at (x, y) relative to the view.
  uint8_t At(const View* view, int x, int y) const { return Pixel(view->OriginX + x, view->OriginY + y); }
  void Press(std::initializer_list<uint16_t> keys) {
    Display().Keys(keys);
    Play();
  }
  // Looks at the state once the program has had time to act on the previous input.
  void Soon(std::function<void()> fn) {
    Display().Wait(20);
    Check(std::move(fn));
  }
  RecordingWindow* window = nullptr;
};
