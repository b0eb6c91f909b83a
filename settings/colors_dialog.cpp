#include "settings/colors_dialog.h"

#include <bit>

#include "app/application.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "settings/settings_commands.h"
#include "settings/settings_record.h"
#include "windows/button.h"
#include "windows/etched_box.h"
#include "windows/label.h"
#include "windows/static_text.h"

// The data record is read from the configuration record's bytes as they lie.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int16_t kWidth = 382;
constexpr int16_t kHeight = 242;
constexpr int16_t kSpinX = 190;
constexpr int16_t kButtonX = 275;

struct SpinPlace {
  int16_t LabelY, SpinY;
  const char* Caption;
};

constexpr SpinPlace kPlaces[5] = {
    {33, 25, "~Barre de titre :"},   {63, 55, "Fo~nd de fenêtre:"},  {93, 85, "~Sélection de fenêtre:"},
    {151, 143, "Fond du ~Champ:"}, {181, 173, "T~exte du champ:"},
};

}  // namespace

ColorsDialog::ColorsDialog(uint16_t help_context)
    : Window(static_cast<int16_t>((GetMaxX() - kWidth) / 2), static_cast<int16_t>((GetMaxY() - kHeight) / 2),
             static_cast<int16_t>((GetMaxX() + kWidth) / 2), static_cast<int16_t>((GetMaxY() + kHeight) / 2),
             "Définition des couleurs"_cp, 11, help_context) {
  const uint16_t live[5] = {Settings.TitleBarColor, Settings.WindowColor, Settings.SelectionColor,
                            Settings.FieldColor, Settings.FieldTextColor};
  for (int i = 0; i < 5; ++i) {
    if (i == 0) Insert(new StaticText(10, 10, 25, 1, "Couleurs des fenêtres :"_cp, 1));
    if (i == 3) {
      Insert(new EtchedBox(5, 5, 265, 118));
      Insert(new StaticText(10, 136, 25, 1, "Couleurs des champs :"_cp, 1));
    }
    Spins[i] = new ColorSpin(kSpinX, kPlaces[i].SpinY, live[i], 0);
    Insert(new Label(10, kPlaces[i].LabelY, ToCp437(kPlaces[i].Caption), Spins[i]));
    Insert(Spins[i]);
  }
  Insert(new EtchedBox(5, 123, 265, 203));
  if (help_context != 0) Insert(new Button(kButtonX, kHeight - 200, 80, 24, cmdHelp, kbF1, "A~ide", 0));
  Insert(new Button(kButtonX, kHeight - 155, 80, 24, cmColorTest, 0, "~Test", 0));
  Insert(new Button(kButtonX, kHeight - 110, 80, 24, cmdOk, kbEnter, "~Ok", 0));
  Insert(new Button(kButtonX, kHeight - 65, 80, 24, cmdCancel, kbEsc, "~Annule", 0));
}

void ColorsDialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.Kind != evCommand || (event.Command != cmdOk && event.Command != cmColorTest)) return;
  Settings.TitleBarColor = static_cast<uint8_t>(Spins[0]->Value);
  Settings.WindowColor = static_cast<uint16_t>(Spins[1]->Value);
  Settings.SelectionColor = static_cast<uint16_t>(Spins[2]->Value);
  Settings.FieldColor = static_cast<uint16_t>(Spins[3]->Value);
  Settings.FieldTextColor = static_cast<uint16_t>(Spins[4]->Value);
  if (event.Command == cmColorTest) {
    RedrawAll();
    ClearEvent(event);
  }
}
