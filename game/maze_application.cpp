/*
 * Runs the maze game around a single Maze view: it builds the menu bar and tool panel, then turns
 * commands into new mazes, option changes, dialogs and help pages. An event passes the pause and
 * F1 checks in HandleEvent first, then the base class, and a command still standing after that is
 * carried out by the switch. New sizes and numbers go through SetMazeSize or PlayMaze, which set
 * the size, generate and draw in that order. ExtrasFlags holds the trail and loupe options, and
 * ShowOptions copies it to both the menu marks and the maze.
 */
#include "game/maze_application.h"

#include <string>

#include "app/screen_saver.h"
#include "controls/menu.h"
#include "controls/message_box.h"
#include "game/arrow_button.h"
#include "game/extras_file.h"
#include "game/maze.h"
#include "game/maze_status.h"
#include "game/number_dialog.h"
#include "game/records_dialog.h"
#include "game/size_dialog.h"
#include "game/start_maze.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "settings/system_dialog.h"
#include "windows/framed_group.h"
#include "windows/hot_letter.h"
#include "windows/icon_button.h"

const char* const kMakerNotice = "(c) Vardelin Software";

namespace {

StartMaze start_maze;

}  // namespace

// To affect the first maze this must be called before the application is constructed, since the
// constructor reads the request and then resets it.
void SetStartMaze(const StartMaze& start) { start_maze = start; }
const StartMaze& TheStartMaze() { return start_maze; }

namespace {

struct Level {
  uint16_t Command;
  int16_t Width, Height;
};

// The default case of HandleEvent looks sizes up here. The menu captions repeat them as text, so a
// size changed here must be changed there too.
constexpr Level kLevels[] = {
    {cmdLevelMinimum, 10, 8},  {cmdLevelEasy, 20, 18},     {cmdLevelMedium, 40, 36},
    {cmdLevelHard, 60, 54},    {cmdLevelVeryHard, 80, 72}, {cmdLevelMaximum, 100, 90},
};

// The generator is seeded once per run, before anything else is built.
std::string SeededTitle() {
  // This runs as an argument of the base class constructor, so the seed is set before the maze
  // constructor draws a random number.
  Randomize();
  return "Labyrinthe  Version 1.00  " + std::string(kMakerNotice);
}

// An entry that turns an option on or off shows a mark before its caption while on.
std::string Marked(bool on, const char* caption) { return std::string(on ? "\xFB " : "  ") + caption; }
// The mark and the blanks that replace it are both two characters long, so the caption keeps its
// length when an option is switched.
std::string TrailCaption(bool on) { return Marked(on, "~Traces"); }
std::string LoupeCaption(bool on) { return Marked(on, "~Loupe"); }

MenuBar* NewMenuBar() {
  auto* bar = new MenuBar;
  bar->AddSubmenu("~Labyrinthe"_cp, 0);
  bar->AddItem("~Nouveau"_cp, cmdNewMaze, 0, 0);
  bar->AddItem("~Solution"_cp, cmdSolution, 0, 0);
  bar->AddSeparator();
  bar->AddItem("~Configurer..."_cp, cmdConfigure, 0, 0);
  bar->AddSeparator();
  bar->AddItem("~Quitter"_cp, cmdQuit, kbAltX, 0);
  bar->EndSubmenu();
  bar->AddSubmenu("Ni~veaux"_cp, 0);
  bar->AddItem("M~inimum   (10x8)"_cp, cmdLevelMinimum, 0, 0);
  bar->AddItem("~Facile   (20x18)"_cp, cmdLevelEasy, 0, 0);
  bar->AddItem("~Moyen    (40x36)"_cp, cmdLevelMedium, 0, 0);
  bar->AddItem("~Dur      (60x54)"_cp, cmdLevelHard, 0, 0);
  bar->AddItem("~Très dur (80x72)"_cp, cmdLevelVeryHard, 0, 0);
  bar->AddItem("M~aximum (100x90)"_cp, cmdLevelMaximum, 0, 0);
  bar->AddSeparator();
  bar->AddItem("~Personnalisé..."_cp, cmdCustomSize, kbAltX, 0);
  bar->EndSubmenu();
  bar->AddSubmenu("A~ide"_cp, 0);
  bar->AddItem("A ~propos..."_cp, cmdAbout, 0, 0);
  bar->AddSeparator();
  bar->AddItem("~Aide sur l'aide"_cp, cmdHelpOnHelp, 0, 0);
  bar->AddItem("Aide ~générale"_cp, cmdHelpGeneral, 0, 0);
  bar->AddItem("~Index"_cp, cmdHelpIndex, 0, 0);
  bar->EndSubmenu();
  // This submenu must stay the last one, because OptionsTitle finds it by position. Its two marks
  // start as off, and ShowOptions corrects them once the flags are loaded.
  bar->AddSubmenu("~Options"_cp, hcOptions);
  bar->AddItem(TrailCaption(false), cmdTrail, kbCtrlT, hcTrail);
  bar->AddItem(LoupeCaption(false), cmdLoupe, kbCtrlL, hcLoupe);
  bar->AddItem("~Où suis-je ?"_cp, cmdFindMe, kbF2, hcFindMe);
  bar->AddItem("~Pause"_cp, cmdPause, 0, hcPause);
  bar->AddItem("~Labyrinthe précédent"_cp, cmdTakeBack, kbCtrlZ, hcTakeBack);
  bar->AddSeparator();
  bar->AddItem("~Numéro..."_cp, cmdMazeNumber, 0, hcMazeNumber);
  bar->AddItem("Labyrinthe du ~jour"_cp, cmdDailyMaze, 0, hcDailyMaze);
  bar->AddItem("~Records..."_cp, cmdRecords, 0, hcRecords);
  bar->EndSubmenu();
  return bar;
}

// The last title of the bar: the options.
SubmenuItem* OptionsTitle(MenuBar* bar) {
  SubmenuItem* last = nullptr;
  // Views of the bar that are not submenu titles fail the cast and are passed over. A bar without
  // titles gives null, which OptionsEntry and OptionsHelpContext both accept.
  for (View* view = bar->First; view != nullptr; view = view->Next)
    if (auto* title = dynamic_cast<SubmenuItem*>(view)) last = title;
  return last;
}

// Gives null when there is no title, no box or no entry with that command. SetCaption ignores a
// null entry, so ShowOptions can chain the two without a check.
MenuItem* OptionsEntry(SubmenuItem* options, uint16_t command) {
  if (options == nullptr || options->Box == nullptr) return nullptr;
  for (View* view = options->Box->First; view != nullptr; view = view->Next)
    if (auto* entry = dynamic_cast<MenuItem*>(view); entry != nullptr && entry->Command == command) return entry;
  return nullptr;
}

void SetCaption(MenuItem* entry, const std::string& caption) {
  if (entry == nullptr) return;
  const HotCaption split = SplitHotLetter(caption);
  // The old string is freed before its pointer is overwritten. Text and HotCharPos come from the
  // same split and must change together.
  DisposeStr(entry->Caption);
  entry->Caption = NewStr(split.Text);
  entry->HotCharPos = split.HotCharPos;
  // An entry that is not on screen gets only its new data.
  if (entry->State & stExposed) entry->Draw();
}

FramedGroup* NewToolPanel() {
  auto* panel = new FramedGroup(GetMaxX() - 116, 0, GetMaxX() - 18, GetMaxY() - 30, "", 14, 2);
  panel->Insert(new IconButton(0, 0, 82, 0, cmdHelp, kbF1, "~Aide"_cp, 32, true, 0));
  panel->Insert(new IconButton(0, 58, 82, 0, cmdNewMaze, 0, "~Nouveau"_cp, 15, true, 0));
  panel->Insert(new IconButton(0, 116, 82, 0, cmdSolution, 0, "~Solution"_cp, 29, true, 0));
  panel->Insert(new IconButton(0, 174, 82, 0, cmdQuit, kbEsc, "~Quitter"_cp, 23, true, 0));
  // Room for the arrow buttons below the command buttons: none on a 350-line screen.
  const int d = (panel->Height - 232) / 2 - 64;
  // d reaches zero at a panel height of 360: (360 - 232) / 2 - 64 = 0. A height of 450 gives 45,
  // which puts the top arrow at 267 and the bottom one at 351.
  if (d >= 0) {
    panel->Insert(new ArrowButton(20, int16_t(d + 222), 40, 40, kbUp, 5));
    panel->Insert(new ArrowButton(0, int16_t(d + 264), 40, 40, kbLeft, 3));
    panel->Insert(new ArrowButton(42, int16_t(d + 264), 40, 40, kbRight, 4));
    panel->Insert(new ArrowButton(20, int16_t(d + 306), 40, 40, kbDown, 2));
  }
  return panel;
}

}  // namespace

MazeApplication::MazeApplication() : Application(SeededTitle()) {
  SetIdleHook(ShowMazeStatus);
  SetHelpFile("qzlaby.HLP", 4, 3);
  LoadExtras();
  menu_bar_ = NewMenuBar();
  options_ = OptionsTitle(menu_bar_);
  Insert(menu_bar_);
  Insert(NewToolPanel());
  // The box is closed before the first maze is made, so time spent reading it is not played time.
  // "\x03" stands in a literal of its own because the B of the next word would otherwise be read
  // as another hex digit of the escape.
  ExecView(new MessageBox(std::string("\x03") + "Bienvenue dans le labyrinthe de Vardelin Software."_cp +
                              "\r\r\x03" + "Sélectionnez le bouton OK pour commencer à jouer."_cp,
                          mtInformation, mbOk, 47, 1),
           nullptr);
  // The first maze: a new one of 20 x 18, or the one the start asked for, once.
  const StartMaze start = TheStartMaze();
  // The request was copied above because TheStartMaze returns a reference to the very variable
  // that is reset here.
  SetStartMaze(StartMaze{});
  // On a 640 x 480 screen GetMaxX() is 639, so the maze is 521 wide and stays left of the tool
  // panel, which begins at 523.
  const auto width = int16_t(GetMaxX() - 118), height = int16_t(GetMaxY() - 50);
  if (start.What == StartMaze::kNumbered) {
    TheMaze = new Maze(0, 18, width, height, start.Width, start.Height, start.Number);
  } else if (start.What == StartMaze::kToday) {
    const uint32_t today = UtcDate();
    TheMaze = new Maze(0, 18, width, height, kDailyMazeWidth, kDailyMazeHeight, DailyMazeNumber(today));
    // Day is set after construction because the constructor generates the maze, and Generate puts
    // Day back to 0.
    TheMaze->Day = today;
  } else {
    TheMaze = new Maze(0, 18, width, height, 20, 18);
  }
  Insert(TheMaze);
  // Needs both the flags from LoadExtras and the new maze, since it passes the first on to the
  // second.
  ShowOptions();
  OfferToResume(start.What != StartMaze::kNew);
}

// Sets everything from ExtrasFlags rather than only what changed, so it can be called at any time
// with the same result.
void MazeApplication::ShowOptions() {
  const bool trail = (ExtrasFlags & exTrail) != 0;
  const bool loupe = (ExtrasFlags & exLoupe) != 0;
  SetCaption(OptionsEntry(options_, cmdTrail), TrailCaption(trail));
  SetCaption(OptionsEntry(options_, cmdLoupe), LoupeCaption(loupe));
  if (TheMaze != nullptr) {
    TheMaze->ShowTrail(trail);
    TheMaze->ShowLoupe(loupe);
  }
}

void MazeApplication::ToggleOption(uint8_t flag) {
  // The exclusive or flips this one bit and leaves the other options alone.
  ExtrasFlags ^= flag;
  ShowOptions();
  // When saving fails the player is told, but the option keeps its new value for this run.
  if (!SaveExtras()) ShowExtrasSaveError();
}

// The maze covered and the clock stopped until the next key or click.
void MazeApplication::Pause() {
  if (paused_) return;
  paused_ = true;
  // A clock that is not running ignores this call, yet the maze is covered all the same.
  TheMaze->Clock.Pause(Now());
  TheMaze->Cover(true);
}

void MazeApplication::EndPause() {
  paused_ = false;
  // Unpause adds the length of the pause to the time that does not count, so the clock goes on
  // from where it stood.
  TheMaze->Clock.Unpause(Now());
  TheMaze->Cover(false);
}

// With the menu closed but its title current this gives the title's page, 17. With the menu open
// on the pause entry it gives 20, and an entry without a page falls back to the title's. Zero lets
// F1 take its usual way.
uint16_t MazeApplication::OptionsHelpContext() const {
  if (options_ == nullptr || !(menu_bar_->State & stActive) || menu_bar_->Current != options_) return 0;
  if (!(options_->MenuFlags & mfOpen)) return options_->HelpContext;
  const View* entry = options_->Box != nullptr ? options_->Box->Current : nullptr;
  return entry != nullptr && entry->HelpContext != 0 ? entry->HelpContext : options_->HelpContext;
}

void MazeApplication::SetMazeSize(int16_t width, int16_t height) {
  // The new size may be written before Generate puts the old maze aside, because that step uses
  // PlayedWidth and PlayedHeight instead.
  TheMaze->MazeWidth = width;
  TheMaze->MazeHeight = height;
  TheMaze->Generate();
  TheMaze->Draw();
}

void MazeApplication::PlayMaze(int16_t width, int16_t height, uint32_t number, uint32_t day) {
  TheMaze->MazeWidth = width;
  TheMaze->MazeHeight = height;
  TheMaze->Generate(number);
  // Must follow Generate, which clears Day.
  TheMaze->Day = day;
  TheMaze->Draw();
}

void MazeApplication::MazeNumber() {
  // The dialog starts from the current maze. Numbers stay below 65536, so the cast to 16 bits
  // loses nothing.
  MazeNumberRecord maze{TheMaze->MazeWidth, TheMaze->MazeHeight, uint16_t(TheMaze->Number)};
  if (ExecView(new MazeNumberDialog(hcMazeNumber), &maze) == cmdOk) PlayMaze(maze.Width, maze.Height, maze.Number, 0);
}

void MazeApplication::DailyMaze() {
  // The date is read once, so the number and the recorded day agree even if midnight passes in
  // between.
  const uint32_t today = UtcDate();
  PlayMaze(kDailyMazeWidth, kDailyMazeHeight, DailyMazeNumber(today), today);
}

void MazeApplication::CustomSize() {
  SizeRecord size{TheMaze->MazeWidth, TheMaze->MazeHeight};
  // Confirming an unchanged size keeps the maze in progress instead of replacing it.
  if (ExecView(new SizeDialog, &size) == cmdOk &&
      (size.Width != TheMaze->MazeWidth || size.Height != TheMaze->MazeHeight))
    SetMazeSize(size.Width, size.Height);
}

void MazeApplication::HandleEvent(Event& event) {
  // Paused, the next key or press of a button only ends the pause.
  if (paused_ && (event.Kind == evKey ||
                  (event.Kind == evMouse && (event.Condition & (mcLeftPressed | mcRightPressed | mcMiddlePressed))))) {
    EndPause();
    // Cleared so that the key or click that ends the pause does not also move the player or press
    // a button.
    ClearEvent(event);
    return;
  }
  // F1 in the options menu asks for the page of its entry, before the panel's
  // help button takes the key (and the menu closes).
  if (event.Kind == evKey && event.KeyCode == kbF1) {
    if (const uint16_t context = OptionsHelpContext(); context != 0) {
      ShowHelp(context);
      ClearEvent(event);
      return;
    }
  }
  if (event.Kind == evKey && event.KeyCode == kbPause) {
    Pause();
    ClearEvent(event);
    return;
  }
  Application::HandleEvent(event);
  // Where the keyboard has no Pause key, P stands for it, unless something else took it.
  if (event.Kind == evKey && DisplayCan(kDisplayNoPauseKey) && (event.KeyCode & 0xFF) != 0 &&
      (event.KeyCode & 0xDF) == 'P') {
    Pause();
    ClearEvent(event);
    return;
  }
  if (event.Kind != evCommand) return;
  switch (event.Command) {
    case cmdTrail:
      ToggleOption(exTrail);
      break;
    case cmdFindMe:
      TheMaze->FindMe();
      break;
    case cmdPause:
      Pause();
      break;
    case cmdLoupe:
      ToggleOption(exLoupe);
      break;
    case cmdTakeBack:
      TheMaze->TakeBack();
      break;
    case cmdMazeNumber:
      MazeNumber();
      break;
    case cmdDailyMaze:
      DailyMaze();
      break;
    case cmdRecords:
      ExecView(new RecordsDialog(hcRecords), nullptr);
      break;
    case cmdAbout:
      ExecView(new MessageBox(std::string("\x03") + "Vardelin Labyrinthe" + "\r\r\x03" +
                                  "Version 1.00" + "\r\r\x03" + kMakerNotice,
                              mtInformation, mbOk, 47, 16),
               nullptr);
      break;
    case cmdNewMaze:
      // Keeps the current size and draws a random number for the new maze.
      TheMaze->Generate();
      TheMaze->Draw();
      break;
    case cmdSolution:
      TheMaze->Solve();
      break;
    case cmdCustomSize:
      CustomSize();
      break;
    case cmdConfigure:
      // The colours button, no printer button; help 9, memory report 10, colours 11.
      RunSystemSettings(sfColorsButton, 9, 10, 0, 11);
      break;
    case cmdHelpOnHelp:
      ShowHelp(4);
      break;
    case cmdHelpIndex:
      ShowHelp(3);
      break;
    case cmdHelpGeneral:
      ShowHelp(2);
      break;
    default:
      // A command that is not in the table changes nothing, and neither does choosing the level
      // whose size is already in play.
      for (const Level& level : kLevels) {
        if (event.Command == level.Command &&
            (TheMaze->MazeWidth != level.Width || TheMaze->MazeHeight != level.Height))
          SetMazeSize(level.Width, level.Height);
      }
  }
}

// Only quitting needs consent: any answer other than yes refuses it, while other commands pass
// without a question.
bool MazeApplication::Valid(uint16_t command) {
  if (command != cmdQuit) return true;
  return ExecView(new MessageBox(std::string("\r\r\x03") + "Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp,
                                 mtConfirm, mbYes | mbNo, 62, 7),
                  nullptr) == cmdYes;
}
