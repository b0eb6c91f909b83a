// The real game in a window of an Xvfb server, as a desktop meets it: the
// title the server holds, the picture it holds, on screens of every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include <sys/inotify.h>

#include "support/xvfb_session.h"

// The game's 16 colours as 0xRRGGBB (the platform's screen header, whose Screen
// is not Xlib's, stays out of this file).
extern const uint32_t kPalette[16];

namespace {

using xvfb::In;

// The game started on a server of its own, in a folder of its own.
class RealWindow {
 public:
  // `window`: waits for the game's window to be mapped.
  // `manager`: under a window manager (openbox), started first.
  // `prepare`: called with the home folder before the game starts.
  RealWindow(const std::string& screen, const std::map<std::string, std::string>& locale, bool window = true,
             bool manager = false, const std::function<void(const std::string&)>& prepare = {})
      : server_(screen), watch_(server_.Name()) {
    if (server_.Name().empty() || watch_.display() == nullptr || folder_.Path().empty()) return;
    const std::string& dir = folder_.Path();
    std::filesystem::create_directory(dir + "/temp");
    std::filesystem::create_directory(dir + "/home");
    if (prepare) prepare(dir + "/home");
    // Openbox lists the windows it manages once its start-up is over: a window
    // mapped before then may be left unmanaged, and SDL waits for it forever.
    if (manager) {
      if (!manager_.Start({OPENBOX_PROGRAM}, {{"DISPLAY", server_.Name()}, {"HOME", dir + "/home"}}) ||
          !watch_.RootHas("_NET_CLIENT_LIST", In(30))) {
        return;
      }
    }
    std::map<std::string, std::string> env = {{"DISPLAY", server_.Name()},
                                              {"TEMP", dir + "/temp"},
                                              {"HOME", dir + "/home"},
                                              {"XDG_CONFIG_HOME", dir + "/home/.config"},
                                              {"SDL_AUDIODRIVER", "none"},
                                              // Standard error is read: no leak report of the system's libraries there.
                                              {"ASAN_OPTIONS", "detect_leaks=0"},
                                              {"SDL_VIDEODRIVER", ""},
                                              {"LANG", ""},
                                              {"LC_ALL", ""},
                                              {"LC_CTYPE", ""}};
    for (const auto& [name, value] : locale) env[name] = value;
    // A copy of the game, with links to its data files: what it keeps beside
    // itself (the maze left in progress) stays in this folder.
    namespace fs = std::filesystem;
    const fs::path game_dir = fs::path(dir) / "game";
    std::error_code ignored;
    fs::create_directory(game_dir, ignored);
    fs::copy_file(GAME_PROGRAM, game_dir / "qzlaby", ignored);
    for (const char* data : {"STDICONS.QZI", "qzlaby.HLP"})
      fs::create_symlink(fs::path(GAME_PROGRAM).parent_path() / data, game_dir / data, ignored);
    const std::string game = (game_dir / "qzlaby").string();
    if (game_.Start({game}, env, dir + "/stdout", dir + "/stderr") && window) {
      window_ = watch_.MappedWindow(In(30));
    }
  }
  ~RealWindow() {
    game_.Stop();
    manager_.Stop();
  }

  Window window() const { return window_; }
  xvfb::Watch& watch() { return watch_; }
  xvfb::Process& game() { return game_; }
  std::string Stdout() const { return folder_.Read("stdout"); }
  std::string Stderr() const { return folder_.Read("stderr"); }

  // Keys as the user types them (XTEST); the pointer, and so the focus, is over the window.
  bool Type(const std::string& keys) const {
    return xvfb::Run({XDOTOOL_PROGRAM, "key", "--delay", "0", keys}, {{"DISPLAY", server_.Name()}}) == 0;
  }

  // Past the welcome box into a maze: its title, in Latin-1, once WM_NAME holds one.
  std::string MazeTitle() {
    Type("Return");
    Type("Right");
    static const std::regex kLatin1("Labyrinthe - [0-9]+ \xD7 [0-9]+ n\xB0 [0-9]+ - [0-9]+:[0-9]{2}");
    return watch_.PropertyWhen(window_, "WM_NAME", In(20),
                               [](const std::string& v) { return std::regex_match(v, kLatin1); });
  }

  // The maze's picture, complete: the title's next tick is set after everything
  // drawn before the first one has been presented.
  xvfb::Picture MazePicture() {
    const std::string first = MazeTitle();
    if (first.empty()) return {};
    NextTick();
    return xvfb::ReadPicture(watch_.display(), window_);
  }

  // Waits for the title's next tick (a second at most); its value.
  std::string NextTick() {
    Atom type = None;
    const std::string now = watch_.Property(window_, "WM_NAME", type);
    return watch_.PropertyWhen(window_, "WM_NAME", In(5), [&](const std::string& v) { return v != now; });
  }

  // The picture once what was typed or moved has been taken: input that came
  // before a tick is read before the tick after it, and its picture presented
  // at once.
  xvfb::Picture PictureAfterInput() {
    NextTick();
    NextTick();
    return xvfb::ReadPicture(watch_.display(), window_);
  }

  // Moves the pointer to (x, y) of the window.
  bool Point(int x, int y) const {
    return xvfb::Run({XDOTOOL_PROGRAM, "mousemove", "--window", std::to_string(window_), std::to_string(x),
                      std::to_string(y)},
                     {{"DISPLAY", server_.Name()}}) == 0;
  }

 private:
  xvfb::WorkFolder folder_;
  xvfb::Server server_;
  xvfb::Watch watch_;
  xvfb::Process manager_;
  xvfb::Process game_;
  Window window_ = 0;
};

struct LocaleCase {
  const char* name;
  std::map<std::string, std::string> env;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class RealWindowTitle : public ::testing::TestWithParam<LocaleCase> {};

// Both names, read together with the server held: the title may tick between two reads.
TEST_P(RealWindowTitle, TheDesktopGetsTheMazeTitleInUtf8AndLatin1) {
  RealWindow game("1024x768x24", GetParam().env);
  ASSERT_NE(game.window(), 0u) << "no game window";
  const std::string seen = game.MazeTitle();
  Display* d = game.watch().display();
  XGrabServer(d);
  Atom utf8_type = None, latin1_type = None;
  const std::string utf8 = game.watch().Property(game.window(), "_NET_WM_NAME", utf8_type);
  const std::string latin1 = game.watch().Property(game.window(), "WM_NAME", latin1_type);
  XUngrabServer(d);
  XSync(d, False);
  static const std::regex kUtf8("Labyrinthe — ([0-9]+) × ([0-9]+) n° ([0-9]+) — ([0-9]+:[0-9]{2})");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(utf8, m, kUtf8)) << "_NET_WM_NAME: " << utf8 << "\nWM_NAME: " << latin1;
  EXPECT_EQ(utf8_type, game.watch().Intern("UTF8_STRING"));
  EXPECT_EQ(latin1, "Labyrinthe - " + m[1].str() + " \xD7 " + m[2].str() + " n\xB0 " + m[3].str() + " - " + m[4].str())
      << seen;
  EXPECT_EQ(latin1_type, XA_STRING);
}

INSTANTIATE_TEST_SUITE_P(Locales, RealWindowTitle,
                         ::testing::Values(LocaleCase{"LangC", {{"LANG", "C"}}},
                                           LocaleCase{"LcAllC", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}}},
                                           LocaleCase{"CUtf8", {{"LANG", "C.UTF-8"}}},
                                           LocaleCase{"Unknown", {{"LC_ALL", "xx_YY.ISO-8859-1"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 30-bit screen (10 bits a channel), whose pixels SDL has no surface for:
// the game shows there, its picture as on a 24-bit screen where the maze (a
// new one each game) is not, and in the game's 16 colours everywhere.
// The files of the home folder the game opens until its main screen, on a
// server that holds no resources (as Xvfb without xrdb): the user's resource
// file at most once, and no cursor theme (the host's pointer is a blank
// image, which no theme replaces).
TEST(RealWindowStart, TheUsersResourcesAreReadOnceAndNoCursorThemeIsSearched) {
  int watch = -1;
  const auto prepare = [&watch](const std::string& home) {
    std::filesystem::create_directories(home + "/.icons/default/cursors");
    std::ofstream(home + "/.Xdefaults") << "Xcursor.size: 24\n";
    std::ofstream(home + "/.icons/default/index.theme") << "[Icon Theme]\nName=Default\n";
    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, home.c_str(), IN_OPEN);
    inotify_add_watch(watch, (home + "/.icons/default").c_str(), IN_OPEN);
    inotify_add_watch(watch, (home + "/.icons/default/cursors").c_str(), IN_OPEN);
  };
  RealWindow game("1024x768x24", {}, true, false, prepare);
  ASSERT_GE(watch, 0);
  ASSERT_NE(game.window(), 0u) << game.Stderr();
  // The main screen's title: the first wait for input, where the pointer is
  // hidden, is long over.
  ASSERT_FALSE(game.MazeTitle().empty()) << game.Stderr();
  std::map<std::string, int> opened;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      ++opened[event->len > 0 ? std::string(event->name) : std::string("(a watched folder)")];
      p += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_LE(opened[".Xdefaults"], 1);
  EXPECT_EQ(opened["index.theme"], 0);
  EXPECT_EQ(opened["(a watched folder)"], 0) << "a cursor theme's folder was listed";
}

// The window's icon, set once the first picture is out: the desktop has it by
// the main screen, 32 x 32 with the player's yellow square near its corner.
TEST(RealWindowStart, TheWindowHasItsIconByTheMainScreen) {
  RealWindow game("1024x768x24", {});
  ASSERT_NE(game.window(), 0u) << game.Stderr();
  ASSERT_FALSE(game.MazeTitle().empty()) << game.Stderr();
  Display* d = game.watch().display();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(d, game.window(), game.watch().Intern("_NET_WM_ICON"), 0, 4096, False, XA_CARDINAL,
                               &type, &format, &count, &after, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no icon";
  const auto* longs = reinterpret_cast<const unsigned long*>(data);  // format 32 comes as longs
  ASSERT_EQ(format, 32);
  ASSERT_GE(count, 2u + 32 * 32);
  EXPECT_EQ(longs[0], 32u);
  EXPECT_EQ(longs[1], 32u);
  EXPECT_EQ(longs[2 + 3 * 32 + 3] & 0xFFFFFFFFu, 0xFF000000u | kPalette[14]);
  XFree(data);
}

TEST(RealWindowDepth, A30BitScreenShowsTheGame) {
  xvfb::Picture deep, usual;
  {
    RealWindow game("640x480x30", {});
    ASSERT_NE(game.window(), 0u) << "no game window\n" << game.Stdout() << game.Stderr();
    deep = game.MazePicture();
  }
  {
    RealWindow game("640x480x24", {});
    ASSERT_NE(game.window(), 0u) << "no game window";
    usual = game.MazePicture();
  }
  ASSERT_EQ(deep.depth, 30);
  ASSERT_EQ(usual.depth, 24);
  ASSERT_EQ(deep.width, 640);
  ASSERT_EQ(deep.height, 480);
  ASSERT_EQ(usual.width, 640);
  ASSERT_EQ(usual.height, 480);
  const std::set<uint32_t> palette(std::begin(kPalette), std::end(kPalette));
  std::set<uint32_t> seen;
  int outside = 0, different = 0;
  for (int y = 0; y < deep.height; ++y) {
    for (int x = 0; x < deep.width; ++x) {
      const uint32_t c = deep.At(x, y);
      seen.insert(c);
      if (!palette.contains(c)) ++outside;
      // The title and menu bars, and the button panel on the right.
      if ((y < 40 || x >= 536) && c != usual.At(x, y)) ++different;
    }
  }
  EXPECT_EQ(outside, 0) << "pixels not in the game's colours";
  EXPECT_EQ(different, 0) << "pixels of the bars and the panel unlike those of a 24-bit screen";
  EXPECT_GE(seen.size(), 6u);
}

// An 8-bit screen cannot show the game: the designed message on standard
// output, exit code 1, and why on standard error.
TEST(RealWindowDepth, An8BitScreenEndsTheGameSayingWhy) {
  RealWindow game("640x480x8", {}, false);
  int code = -1;
  ASSERT_TRUE(game.game().Wait(In(30), code)) << "the game still runs";
  EXPECT_EQ(code, 1);
  EXPECT_EQ(game.Stdout(), "Erreur d'initialisation du gestionnaire graphique.\a\r\n");
  // SDL takes the screen's DirectColor visual where there is one, else its PseudoColor one.
  static const std::regex kReason(
      "Labyrinthe: the X screen cannot show the window: its visual is 8-bit (DirectColor|PseudoColor), and the "
      "game needs a TrueColor or DirectColor visual of 15 bits or more.\n");
  EXPECT_TRUE(std::regex_match(game.Stderr(), kReason)) << game.Stderr();
}

// The pixels where two pictures of one size differ, as the smallest rectangle
// holding them: {x1, y1, x2, y2}, or all -1 when they are the same.
std::array<int, 4> Differences(const xvfb::Picture& a, const xvfb::Picture& b) {
  std::array<int, 4> box{-1, -1, -1, -1};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      if (box[0] < 0) box = {x, y, x, y};
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  }
  return box;
}

// Alt+Enter with no window manager: nothing makes the window the screen's size,
// so the picture stays as the window has it, 640 × 480 at scale 1, and the
// pointer (drawn by the game) lands where the host's pointer is.
TEST(RealWindowFullscreen, WithoutAWindowManagerThePictureFollowsTheWindow) {
  RealWindow game("1024x768x24", {});
  ASSERT_NE(game.window(), 0u) << "no game window";
  ASSERT_FALSE(game.MazeTitle().empty());
  ASSERT_TRUE(game.Point(100, 100));
  const xvfb::Picture windowed = game.PictureAfterInput();
  ASSERT_EQ(windowed.width, 640);
  ASSERT_EQ(windowed.height, 480);
  ASSERT_TRUE(game.Type("alt+Return"));
  const xvfb::Picture switched = game.PictureAfterInput();
  ASSERT_EQ(switched.width, 640);
  ASSERT_EQ(switched.height, 480);
  EXPECT_EQ(Differences(windowed, switched), (std::array<int, 4>{-1, -1, -1, -1}));
  // The pointer moved: only where it was and where it is now changes.
  ASSERT_TRUE(game.Point(300, 200));
  const xvfb::Picture moved = game.PictureAfterInput();
  const std::array<int, 4> box = Differences(switched, moved);
  EXPECT_GE(box[0], 100);
  EXPECT_GE(box[1], 100);
  EXPECT_LT(box[2], 300 + 32);
  EXPECT_LT(box[3], 200 + 32);
  EXPECT_NE(moved.At(300, 200), switched.At(300, 200)) << "no pointer at its tip";
}

#ifdef OPENBOX_PROGRAM
// Where a window manager carries the switch out, the window takes the screen
// and so does the picture: 640 × 480 scaled by 1.6 to 1024 × 768.
TEST(RealWindowFullscreen, UnderAWindowManagerThePictureFillsTheScreen) {
  RealWindow game("1024x768x24", {}, true, true);
  ASSERT_NE(game.window(), 0u) << "no game window";
  ASSERT_FALSE(game.MazeTitle().empty());
  ASSERT_TRUE(game.Point(600, 460));  // over the panel's empty corner
  const xvfb::Picture windowed = game.PictureAfterInput();
  ASSERT_EQ(windowed.width, 640);
  ASSERT_TRUE(game.Type("alt+Return"));
  ASSERT_TRUE(game.watch().SizeIs(game.window(), 1024, 768, In(10)));
  const xvfb::Picture full = game.PictureAfterInput();
  ASSERT_EQ(full.width, 1024);
  ASSERT_EQ(full.height, 768);
  // Each screen pixel's centre, as the scaled picture has it: the same colour
  // but where the scale averages a pixel with its neighbour at an edge.
  int same = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (windowed.At(x, y) == full.At((x * 16 + 8) / 10, (y * 16 + 8) / 10)) ++same;
    }
  }
  EXPECT_GE(same, 640 * 480 * 9 / 10);
  // No letterbox: the bottom right corner is the picture's (a pixel there whose
  // neighbours have its colour, so that no averaging changes it).
  auto uniform = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (windowed.At(x + dx, y + dy) != windowed.At(x, y)) return false;
    return true;
  };
  int corner = 638;
  while (corner > 600 && !uniform(corner, corner * 3 / 4)) --corner;
  ASSERT_GT(corner, 600);
  EXPECT_EQ(full.At((corner * 16 + 8) / 10, (corner * 3 / 4 * 16 + 8) / 10), windowed.At(corner, corner * 3 / 4));
}
#endif

}  // namespace
