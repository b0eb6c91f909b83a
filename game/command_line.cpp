/*
 * Decides from the arguments whether the program answers with a text and ends, or goes on to play.
 * RunCommandLine only appends to the caller's two strings and leaves the printing to the caller.
 * The language is looked up from the locale variables when a help or error text is needed; the
 * version line is the same in both.
 */
#include "game/command_line.h"

#include <string>

#include "platform/pc/dos.h"

namespace {

constexpr std::string_view kFrenchUsage =
    "Utilisation : qzlaby [--help | --version]\n"
    "Labyrinthe : un jeu de labyrinthe pour un joueur. Choisissez un niveau, puis\n"
    "allez du coin en haut à gauche jusqu'à la sortie du bord droit.\n"
    "\n"
    "  --help     affiche cette aide et termine\n"
    "  --version  affiche le nom et la version du programme et termine\n"
    "\n"
    "Sans argument, le jeu s'ouvre dans une fenêtre de 640 × 480 points.\n"
    "BGIDRIV=WINDOW;1 donne l'écran EGA de 640 × 350 points.\n"
    "Codes de sortie : 0 fin normale, 1 démarrage impossible, 2 argument inconnu.\n"
    "Touches, variables d'environnement et fichiers : man qzlaby\n";

constexpr std::string_view kEnglishUsage =
    "Usage: qzlaby [--help | --version]\n"
    "Labyrinthe: a maze game for one player, with French texts. Pick a level, then\n"
    "walk from the top left corner to the opening in the right border.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the program's name and version and exit\n"
    "\n"
    "Without arguments the game opens a window of 640 × 480 pixels.\n"
    "BGIDRIV=WINDOW;1 gives the 640 × 350 EGA screen.\n"
    "Exit codes: 0 normal end, 1 cannot start, 2 unknown argument.\n"
    "Keys, environment variables and files: man qzlaby\n";

bool French() { return FrenchLocale(GetEnv("LC_ALL"), GetEnv("LC_MESSAGES"), GetEnv("LANG")); }

}  // namespace

bool FrenchLocale(std::string_view lc_all, std::string_view lc_messages, std::string_view lang) {
  // An empty variable counts as unset, but one that is set hides the rest: LC_ALL=C with
  // LANG=fr_FR gives English.
  const std::string_view locale = !lc_all.empty() ? lc_all : !lc_messages.empty() ? lc_messages : lang;
  // The language code must end after two letters, so "fr" and "fr.UTF-8" match while "fry" does
  // not.
  return locale.size() >= 2 && locale.substr(0, 2) == "fr" &&
         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

std::string_view VersionLine() { return "qzlaby (Labyrinthe) " QZLABY_VERSION "\n"; }

int RunCommandLine(int argc, const char* const* argv, std::string& out, std::string& err) {
  bool help = false;
  bool version = false;
  for (int i = 1; i < argc; ++i) {
    // A null entry is handled as an empty argument, which is reported as unexpected.
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      // A lone "-" is too short to be an option and is told as an unexpected argument.
      const bool option = argument.size() > 1 && argument[0] == '-';
      if (French()) {
        err += std::string("qzlaby : ") + (option ? "option inconnue" : "argument inattendu") + " « ";
        err.append(argument);
        err += " »\nEssayez « qzlaby --help » pour en savoir plus.\n";
      } else {
        err += std::string("qzlaby: ") + (option ? "unknown option" : "unexpected argument") + " '";
        err.append(argument);
        err += "'\nTry 'qzlaby --help' for more information.\n";
      }
      // The first unknown argument ends the scan, so a --help before it prints nothing.
      return 2;
    }
  }
  // With both options given, in either order, help wins.
  if (help) {
    out += French() ? kFrenchUsage : kEnglishUsage;
  } else if (version) {
    out += VersionLine();
  } else {
    return kPlay;
  }
  return 0;
}
