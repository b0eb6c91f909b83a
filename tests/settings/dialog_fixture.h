#pragma once
// The settings dialogs in a running application, with their views described as
// text for layout tables, and the program in a fresh directory.
#include <functional>
#include <string>
#include <vector>

#include "controls/color_spin.h"
#include "controls/check_box.h"
#include "controls/controls_fixture.h"
#include "controls/byte_line.h"
#include "controls/spin_box.h"
#include "platform/graphics/cp437.h"
#include "settings/settings_fixture.h"
#include "windows/button.h"
#include "windows/etched_box.h"
#include "windows/label.h"
#include "windows/progress_bar.h"
#include "windows/static_text.h"

// Where a view lies in its dialog's own coordinates (before the frame's offset).
inline std::string Place(const View* view, const View* dialog) {
  return std::to_string(view->OriginX - dialog->OriginX - 9) + "," +
         std::to_string(view->OriginY - dialog->OriginY - 23);
}

// One line per view: kind, place, and what it shows.
inline std::vector<std::string> Describe(const Group* dialog) {
  std::vector<std::string> lines;
  for (View* view = dialog->First; view != nullptr; view = view->Next) {
    const std::string at = Place(view, dialog);
    if (auto* b = dynamic_cast<CloseBox*>(view)) {
      (void)b;
      continue;
    }
    if (auto* b = dynamic_cast<Button*>(view)) {
      lines.push_back("Button " + at + " " + std::to_string(b->Width) + "x" + std::to_string(b->Height) + " " +
                      FromCp437(StrView(b->Caption)) + " " + std::to_string(b->Command));
    } else if (auto* t = dynamic_cast<StaticText*>(view)) {
      lines.push_back("Text " + at + " " + std::to_string(t->Columns) + "x" + std::to_string(t->Rows) + " c" +
                      std::to_string(t->TextColor) + " " + FromCp437(StrView(t->Text)));
    } else if (auto* l = dynamic_cast<Label*>(view)) {
      lines.push_back("Label " + at + " " + FromCp437(StrView(l->Text)) + " -> " +
                      (l->Link != nullptr ? Place(l->Link, dialog) : std::string("none")));
    } else if (auto* c = dynamic_cast<ColorSpin*>(view)) {
      lines.push_back("ColorSpin " + at + " " + std::to_string(c->Value) + " " + std::to_string(c->Minimum) + ".." +
                      std::to_string(c->Maximum) + " /" + std::to_string(c->PageStep) + "/" + std::to_string(c->ArrowStep));
    } else if (auto* s = dynamic_cast<SpinBox*>(view)) {
      lines.push_back("SpinBox " + at + " " + std::to_string(s->Value) + " " + std::to_string(s->Minimum) + ".." +
                      std::to_string(s->Maximum) + " /" + std::to_string(s->PageStep) + "/" + std::to_string(s->ArrowStep));
    } else if (auto* k = dynamic_cast<CheckBox*>(view)) {
      lines.push_back("CheckBox " + at + " " + std::to_string(k->Ticked));
    } else if (auto* e = dynamic_cast<EtchedBox*>(view)) {
      lines.push_back("EtchedBox " + at + " " + std::to_string(e->Width) + "x" + std::to_string(e->Height));
    } else if (auto* p = dynamic_cast<ProgressBar*>(view)) {
      lines.push_back("Bar " + at + " " + std::to_string(p->Width) + "x" + std::to_string(p->Height) + " " +
                      std::to_string(p->Value) + "/" + std::to_string(p->MaxValue));
    } else if (auto* n = dynamic_cast<ByteLine*>(view)) {
      lines.push_back("ByteLine " + at + " " + std::to_string(n->Width) + " " + std::to_string(n->Minimum) + ".." +
                      std::to_string(n->Maximum) + " " +
                      std::string(reinterpret_cast<const char*>(n->Text + 1), n->Text[0]));
    } else {
      lines.push_back("View " + at);
    }
  }
  return lines;
}

class SettingsDialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ConfigRecord = {};
    BeforeConfigCreate = nullptr;
    CaptureConfig();
    app->Activate();
  }
  void TearDown() override {
    BeforeConfigCreate = nullptr;
    ControlsTest::TearDown();
    ResetSettings();
  }
  // The view on top of the modal stack, as the type it should be.
  template <typename T>
  T* Top() const {
    return ModalStack != nullptr ? dynamic_cast<T*>(ModalStack->Executed) : nullptr;
  }
  // Runs fn with the dialog on top of the modal stack once it has settled (a button
  // pressed with a key shows itself pressed for 200 ms first).
  template <typename T>
  void OnTop(std::function<void(T*)> fn) {
    Display().Wait(300);
    Display().Call([this, fn] {
      T* dialog = Top<T>();
      ASSERT_NE(dialog, nullptr);
      fn(dialog);
    });
  }
  ProgramDirectory program;
};
