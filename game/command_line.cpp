/*
 * Turns the program's arguments into an exit code or the maze to start with. RunCommandLine reads
 * them from left to right and only notes --help and --version, so a bad argument after them still
 * ends with code 2. Values of --maze go through ParseMazeValue, and whatever an error quotes
 * passes through ShownArgument first. Nothing is printed here: the texts are appended to the
 * caller's two strings.
 */
#include "game/command_line.h"

#include <cstdint>
#include <string>

#include "game/maze_grid.h"
#include "game/version.h"
#include "platform/pc/dos.h"

namespace {

constexpr std::string_view kFrenchUsage =
    "Utilisation : qzlaby [--help | --version | --maze LABYRINTHE]\n"
    "Labyrinthe : un jeu de labyrinthe pour un joueur. Choisissez un niveau, puis\n"
    "allez du coin en haut à gauche jusqu'à la sortie du bord droit.\n"
    "\n"
    "  --help     affiche cette aide et termine\n"
    "  --version  affiche le nom et la version du programme et termine\n"
    "  --maze LARGEURxHAUTEUR-NUMÉRO\n"
    "             commence par ce labyrinthe, celui que le titre nomme\n"
    "             « 40 × 36 n° 48213 » : --maze 40x36-48213\n"
    "  --maze today\n"
    "             commence par le labyrinthe du jour\n"
    "\n"
    "Sans argument, le jeu s'ouvre dans une fenêtre de 640 × 480 points.\n"
    "BGIDRIV=WINDOW;1 donne l'écran EGA de 640 × 350 points.\n"
    "Dans la page web, l'adresse index.html?maze=40x36-48213 ouvre ce labyrinthe.\n"
    "Codes de sortie : 0 fin normale, 1 démarrage impossible, 2 argument inconnu\n"
    "ou labyrinthe invalide.\n"
    "Touches, variables d'environnement et fichiers : man qzlaby\n";

constexpr std::string_view kEnglishUsage =
    "Usage: qzlaby [--help | --version | --maze MAZE]\n"
    "Labyrinthe: a maze game for one player, with French texts. Pick a level, then\n"
    "walk from the top left corner to the opening in the right border.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the program's name and version and exit\n"
    "  --maze WIDTHxHEIGHT-NUMBER\n"
    "             start with this maze, the one the title names\n"
    "             \"40 × 36 n° 48213\": --maze 40x36-48213\n"
    "  --maze today\n"
    "             start with the maze of the day\n"
    "\n"
    "Without arguments the game opens a window of 640 × 480 pixels.\n"
    "BGIDRIV=WINDOW;1 gives the 640 × 350 EGA screen.\n"
    "In the web page, the address index.html?maze=40x36-48213 opens that maze.\n"
    "Exit codes: 0 normal end, 1 cannot start, 2 unknown argument or bad maze.\n"
    "Keys, environment variables and files: man qzlaby\n";

constexpr std::string_view kMazeOption = "--maze";
constexpr std::string_view kFrenchTry = "Essayez « qzlaby --help » pour en savoir plus.\n";

bool French() { return FrenchLocale(GetEnv("LC_ALL"), GetEnv("LC_MESSAGES"), GetEnv("LANG")); }

// Counted after escaping: a control character shown as \x1B takes four of these columns.
constexpr size_t kShownColumns = 60;

// The length of the UTF-8 sequence at the start of `text` and its code point, or
// 0 when the bytes there are not one (stray, overlong, surrogate, past U+10FFFF, cut).
size_t Utf8Sequence(std::string_view text, char32_t& code) {
  // The text must hold at least one byte, since the first is read without a check.
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length;
  char32_t least;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // `least` is the smallest code point that needs this many bytes; a smaller result is an
    // overlong form. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, which is above 0x80 and accepted.
    length = 2, least = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07;
  } else {
    // Continuation bytes land here, as do C0 and C1, which could only begin overlong forms, and F5
    // upwards, which would pass U+10FFFF.
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, below 0x800, and is refused as overlong; ED A0 80 decodes to 0xD800,
  // a surrogate.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters that change what a terminal shows without being seen themselves:
// C1 controls, zero-width and direction marks, line and paragraph separators.
bool Invisible(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
}

std::string Hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Highest digit first, with leading zeros kept: 0xA in two digits gives "0A". Bits above the
  // digits asked for are dropped.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// The argument as an error message quotes it, with its size after the closing
// quote when it had to be cut.
std::string Quoted(std::string_view argument, std::string_view open, std::string_view close,
                   std::string_view bytes) {
  bool cut = false;
  std::string text = std::string(open) + ShownArgument(argument, &cut) + std::string(close);
  // The size is that of the whole argument in bytes as given, not of the escaped or shortened
  // text.
  if (cut) text += " (" + std::to_string(argument.size()) + std::string(bytes) + ")";
  return text;
}

// The decimal number at the start of `text`, its digits taken off; false when
// there is none. A longer number than 32 bits hold stays above any bound.
bool TakeNumber(std::string_view& text, uint64_t& value) {
  size_t digits = 0;
  value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // Once past 32 bits the value stops growing, at 42949672959 at most, so the 64-bit sum cannot
    // wrap round to a number that looks valid. The remaining digits are still counted, to be taken
    // off the text.
    if (value <= UINT32_MAX) value = value * 10 + uint64_t(text[digits] - '0');
    ++digits;
  }
  text.remove_prefix(digits);
  return digits > 0;
}

}  // namespace

std::string ParseMazeValue(std::string_view value, StartMaze& maze) {
  const std::string named = "labyrinthe " + Quoted(value, "« ", " »", " octets");
  if (value == "today") {
    maze = StartMaze{StartMaze::kToday, kDailyMazeWidth, kDailyMazeHeight, 0};
    return "";
  }
  // Digits, an x, digits, a dash, digits, and nothing more.
  std::string_view rest = value;
  // Takes one character off when it is either of the two; the dash has no second form and is
  // passed twice.
  const auto take = [&rest](char a, char b) {
    if (rest.empty() || (rest[0] != a && rest[0] != b)) return false;
    rest.remove_prefix(1);
    return true;
  };
  uint64_t width = 0, height = 0, number = 0;
  // Each step runs only if the one before it succeeded. For 40x36-48213 the text left is
  // x36-48213, 36-48213, -48213, 48213 and then nothing; 40x36-48213a leaves an "a" and is
  // refused.
  if (!TakeNumber(rest, width) || !take('x', 'X') || !TakeNumber(rest, height) || !take('-', '-') ||
      !TakeNumber(rest, number) || !rest.empty())
    return named + " mal formé : LARGEURxHAUTEUR-NUMÉRO attendu (40x36-48213), ou today";
  // The bounds are tested on the 64-bit numbers, before the casts below narrow them; a refused
  // value leaves `maze` as it was.
  if (width < kMinMazeWidth || width > kMaxMazeWidth)
    return named + " : la largeur doit être comprise entre " + std::to_string(kMinMazeWidth) + " et " +
           std::to_string(kMaxMazeWidth);
  if (height < kMinMazeHeight || height > kMaxMazeHeight)
    return named + " : la hauteur doit être comprise entre " + std::to_string(kMinMazeHeight) + " et " +
           std::to_string(kMaxMazeHeight);
  if (number >= kMazeNumbers)
    return named + " : le numéro doit être compris entre 0 et " + std::to_string(kMazeNumbers - 1);
  maze = StartMaze{StartMaze::kNumbered, int16_t(width), int16_t(height), uint32_t(number)};
  return "";
}

std::string ShownArgument(std::string_view argument, bool* cut) {
  if (cut != nullptr) *cut = false;
  std::string shown;
  size_t columns = 0;
  for (size_t i = 0; i < argument.size();) {
    char32_t code = 0;
    const size_t length = Utf8Sequence(argument.substr(i), code);
    std::string piece;
    bool escaped = true;
    if (length == 0) {
      // Only the one bad byte is escaped and stepped over, so decoding picks up again at the next
      // byte.
      piece = "\\x" + Hex(static_cast<unsigned char>(argument[i]), 2);
    } else if (code == '\\') {
      // Doubled, so that a typed \n cannot be taken for an escaped line break.
      piece = "\\\\";
    } else if (code == '\t') {
      piece = "\\t";
    } else if (code == '\n') {
      piece = "\\n";
    } else if (code == '\r') {
      piece = "\\r";
    } else if (code < 0x20 || code == 0x7F) {
      piece = "\\x" + Hex(code, 2);
    } else if (Invisible(code)) {
      // Four digits are enough: the highest code Invisible accepts is 0xFEFF.
      piece = "\\u" + Hex(code, 4);
    } else {
      piece = argument.substr(i, length);
      escaped = false;
    }
    // Escapes are plain ASCII, one column a byte; any other character counts as one column,
    // however many bytes it has.
    const size_t width = escaped ? piece.size() : 1;
    // A piece is shown whole or not at all: after 58 columns a four-column escape makes 62 and
    // ends the text there. The dots come on top of the 60.
    if (columns + width > kShownColumns) {
      if (cut != nullptr) *cut = true;
      return shown + "...";
    }
    shown += piece;
    columns += width;
    i += length == 0 ? 1 : length;
  }
  return shown;
}


bool FrenchLocale(std::string_view lc_all, std::string_view lc_messages, std::string_view lang) {
  // The first variable that is not empty decides alone: LC_ALL=C with LANG=fr_FR gives English.
  const std::string_view locale = !lc_all.empty() ? lc_all : !lc_messages.empty() ? lc_messages : lang;
  // The third character is checked so that a longer language code such as "frp" is not taken for
  // French.
  return locale.size() >= 2 && locale.substr(0, 2) == "fr" &&
         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

// The pieces join as adjacent literals, so QZLABY_VERSION has to be a string literal.
std::string_view VersionLine() { return "qzlaby (Labyrinthe) " QZLABY_VERSION "\n"; }

int RunCommandLine(int argc, const char* const* argv, std::string& out, std::string& err, StartMaze* start,
                   bool from_page) {
  bool help = false;
  bool version = false;
  StartMaze maze;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == kMazeOption || argument.starts_with("--maze=")) {
      // The value follows in the same argument after "=", or in the next one.
      std::string wrong;
      if (argument != kMazeOption) {
        // Skips "--maze" and the "=" after it; an empty rest is refused as malformed.
        wrong = ParseMazeValue(argument.substr(kMazeOption.size() + 1), maze);
      } else if (i + 1 < argc && argv[i + 1] != nullptr) {
        // The next argument is taken as the value whatever it looks like: in "--maze --help" the
        // second word is a bad maze, not a call for help.
        wrong = ParseMazeValue(argv[++i], maze);
      } else {
        wrong = "l'option --maze demande un labyrinthe : --maze 40x36-48213 ou --maze today";
      }
      // The loop goes on, so the last good --maze wins.
      if (wrong.empty()) continue;
      err += "qzlaby : " + wrong + "\n";
      if (from_page) {
        // This also drops a good maze that an earlier argument gave.
        maze = StartMaze{};
        continue;
      }
      err += kFrenchTry;
      return 2;
    } else {
      // A lone "-" is reported as an unexpected argument, not as an option.
      const bool option = argument.size() > 1 && argument[0] == '-';
      if (French()) {
        err += std::string("qzlaby : ") + (option ? "option inconnue" : "argument inattendu") + " ";
        err += Quoted(argument, "« ", " »", " octets");
        err += "\n";
        err += kFrenchTry;
      } else {
        err += std::string("qzlaby: ") + (option ? "unknown option" : "unexpected argument") + " ";
        err += Quoted(argument, "'", "'", " bytes");
        err += "\nTry 'qzlaby --help' for more information.\n";
      }
      return 2;
    }
  }
  // Help wins when both were asked for, in either order.
  if (help) {
    out += French() ? kFrenchUsage : kEnglishUsage;
  } else if (version) {
    out += VersionLine();
  } else {
    // `start` is written only when the game is to begin.
    if (start != nullptr) *start = maze;
    return kPlay;
  }
  return 0;
}
