/*
 * Chooses a graphics driver, starts it and returns the greatest screen coordinates. With BGIDRIV
 * empty, the built-in driver is registered and the detected card must be EGA or VGA; otherwise the
 * value is split into directory, driver name and mode, and that driver is installed. Both ways
 * meet at InitGraph, and StartGraphics returns only once graphics is on.
 */
#include "app/graphics_start.h"

#include <string>

#include "app/utilities/utilities.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/graphics/graph.h"
#include "platform/pc/runtime.h"

namespace {

constexpr size_t kMaxDriverText = 79;
constexpr std::string_view kBellNewLine = "\a\r\n";

[[noreturn]] void StartFailure(const std::string& text) {
  WriteStdout(text);
  WriteStdout(kBellNewLine);
  Halt(1);
}

}  // namespace

int ModeFromText(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size()) return 0;
  int32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps the next multiplication from overflowing. 32768 must pass
    // here, since the sign is applied later and "-32768" is in range; without a minus it is
    // refused below.
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value > 32767) return 0;
  return value;
}

DriverChoice SplitDriverValue(std::string_view value) {
  DriverChoice choice;
  if (const size_t semicolon = value.find(';'); semicolon != std::string_view::npos) {
    choice.Mode = ModeFromText(value.substr(semicolon + 1));
    value = value.substr(0, semicolon);
  }
  // The DOS separator and the Linux one alike: "C:\BGI\WINDOW", "/opt/bgi/WINDOW".
  const size_t slash = value.find_last_of("/\\");
  // In "/opt/bgi/WINDOW" the last slash is at index 8, so split is 9: Path becomes "/opt/bgi/" and
  // Name "WINDOW".
  const size_t split = slash == std::string_view::npos ? 0 : slash + 1;
  choice.Name = value.substr(split);
  choice.Path = value.substr(0, split);
  return choice;
}

ScreenExtent StartGraphics() {
  int driver = Detect;
  int mode = 0;
  std::string value = GetEnv("BGIDRIV");
  // The cut comes before the split, so an overlong value loses its tail, which may include the
  // mode.
  if (value.size() > kMaxDriverText) value.resize(kMaxDriverText);
  std::string path;
  if (value.empty()) {
    if (RegisterBGIdriver(BuiltInDriver()) < 0) {
      StartFailure("Erreur d'initialisation du gestionnaire graphique EGA/VGA "_cp);
    }
    DetectGraph(driver, mode);
    if (driver != EGA && driver != VGA) {
      WriteStdout("Ce logiciel ne supporte en standard que les cartes graphiques EGA ou VGA.\r\n"_cp);
      WriteStdout("Utilisez la variable d'environnement BGIDRIV pour installer votre propre\r\n"_cp);
      StartFailure("gestionnaire graphique."_cp);
    }
  } else {
    // The name and path are views into value, which must stay unchanged while they are used.
    const DriverChoice choice = SplitDriverValue(value);
    mode = choice.Mode;
    driver = InstallUserDriver(choice.Name, nullptr);
    if (driver == grError) {
      StartFailure("Impossible d'installer le gestionnaire graphique contenu dans BGIDRIV."_cp);
    }
    path = choice.Path;
  }
  InitGraph(driver, mode, path);
  if (GraphResult() != grOk) StartFailure("Erreur d'initialisation du gestionnaire graphique."_cp);
  return {static_cast<int16_t>(GetMaxX()), static_cast<int16_t>(GetMaxY())};
}
