/*
 * Shows the live colours of Settings in five spin boxes and stores the chosen ones back. The
 * constructor fills Spins from the live set, Chosen reads them out in the same order, and
 * HandleEvent stores the result when the Ok or Test command arrives. Test also redraws everything,
 * so that the new colours show at once.
 */
#include "settings/colors_dialog.h"

#include "app/application.h"
#include "platform/graphics/cp437.h"
#include "settings/record/settings_record.h"
#include "settings/settings_commands.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"
#include "windows/etched_box.h"
#include "windows/label.h"
#include "windows/static_text.h"

namespace {

constexpr int16_t kWidth = 382;
constexpr int16_t kHeight = 242;
constexpr int16_t kSpinX = 190;
constexpr int16_t kButtonX = 275;

// A colour spin box at (kSpinX, spin_y) starting at value, its label at (10, label_y).
ColorSpin* AddSpin(Window* dialog, int16_t label_y, int16_t spin_y, const char* caption, uint16_t value) {
  // Made before the label, which takes a pointer to it.
  auto* spin = new ColorSpin(kSpinX, spin_y, value, 0);
  dialog->Insert(new Label(10, label_y, ToCp437(caption), spin));
  dialog->Insert(spin);
  return spin;
}

void AddHeading(Window* dialog, int16_t y, const char* text) {
  dialog->Insert(new StaticText(10, y, 25, 1, ToCp437(text), 1));
}

}  // namespace

ColorsDialog::ColorsDialog(uint16_t help_context)
    : Window(CenteredLeft(kWidth), CenteredTop(kHeight), CenteredRight(kWidth), CenteredBottom(kHeight),
             "Définition des couleurs"_cp, 11, help_context) {
  const ColorSet live = Settings.Colors();
  AddHeading(this, 10, "Couleurs des fenêtres :");
  Spins[0] = AddSpin(this, 33, 25, "~Barre de titre :", live.TitleBar);
  Spins[1] = AddSpin(this, 63, 55, "Fo~nd de fenêtre:", live.Window);
  Spins[2] = AddSpin(this, 93, 85, "~Sélection de fenêtre:", live.Selection);
  Insert(new EtchedBox(5, 5, 265, 118));
  AddHeading(this, 136, "Couleurs des champs :");
  Spins[3] = AddSpin(this, 151, 143, "Fond du ~Champ:", live.Field);
  Spins[4] = AddSpin(this, 181, 173, "T~exte du champ:", live.FieldText);
  Insert(new EtchedBox(5, 123, 265, 203));
  // The buttons stand 45 apart, at y 42, 87, 132 and 177; without a help context the first place
  // stays empty and the others keep theirs.
  if (help_context != 0) Insert(new Button(kButtonX, kHeight - 200, 80, 24, cmdHelp, kbF1, "A~ide", 0));
  Insert(new Button(kButtonX, kHeight - 155, 80, 24, cmColorTest, 0, "~Test", 0));
  Insert(new Button(kButtonX, kHeight - 110, 80, 24, cmdOk, kbEnter, "~Ok", 0));
  Insert(new Button(kButtonX, kHeight - 65, 80, 24, cmdCancel, kbEsc, "~Annule", 0));
}

ColorSet ColorsDialog::Chosen() const {
  const auto value = [this](int i) { return static_cast<uint16_t>(Spins[i]->Value); };
  // Filled by position: the indices must follow both ColorSet's member order and the order in
  // which the constructor filled Spins.
  return {value(0), value(1), value(2), value(3), value(4)};
}

void ColorsDialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.Kind != evCommand || (event.Command != cmdOk && event.Command != cmColorTest)) return;
  Settings.SetColors(Chosen());
  if (event.Command == cmColorTest) {
    RedrawAll();
    // Test ends here, while Ok stays in the event for whatever handles it next.
    ClearEvent(event);
  }
}
