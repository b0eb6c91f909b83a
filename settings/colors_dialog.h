#pragma once
// "Définition des couleurs": the five persistent colours of windows and fields,
// which "~Test" tries on the whole screen. Its data record is the five colours as
// 16-bit numbers: title bar, window, selection, field, field text.
#include "controls/color_spin.h"
#include "settings/record/settings_record.h"
#include "windows/window.h"

class ColorsDialog : public Window {
 public:
  // A help context other than 0 adds the "A~ide" button.
  explicit ColorsDialog(uint16_t help_context);
  void HandleEvent(Event& event) override;

  // The five spin boxes' values.
  ColorSet Chosen() const;

  // Title bar, window background, window selection, field background, field text.
  ColorSpin* Spins[5];
};
