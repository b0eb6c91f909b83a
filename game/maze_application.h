#pragma once
// The game: the application with its menu bar, tool panel, levels, custom size,
// about box and quit confirmation.
#include "app/application.h"

class Maze;
class MenuBar;
class SubmenuItem;

// The game's commands.
constexpr uint16_t cmdConfigure = 104;
constexpr uint16_t cmdNewMaze = 105;
constexpr uint16_t cmdSolution = 106;
constexpr uint16_t cmdLevelEasy = 107;
constexpr uint16_t cmdLevelMedium = 108;
constexpr uint16_t cmdLevelHard = 109;
constexpr uint16_t cmdLevelVeryHard = 110;
constexpr uint16_t cmdCustomSize = 111;
constexpr uint16_t cmdAbout = 112;
constexpr uint16_t cmdLevelMinimum = 113;
constexpr uint16_t cmdLevelMaximum = 114;
constexpr uint16_t cmdHelpIndex = 115;
constexpr uint16_t cmdHelpGeneral = 116;
constexpr uint16_t cmdHelpOnHelp = 117;
// The options menu, after the game's own.
constexpr uint16_t cmdTrail = 118;
constexpr uint16_t cmdFindMe = 119;
constexpr uint16_t cmdPause = 120;
constexpr uint16_t cmdTakeBack = 121;
constexpr uint16_t cmdLoupe = 122;
constexpr uint16_t cmdMazeNumber = 123;
constexpr uint16_t cmdDailyMaze = 124;
constexpr uint16_t cmdRecords = 125;

// Help contexts of the options menu, after the game's own.
constexpr uint16_t hcOptions = 17;
constexpr uint16_t hcTrail = 18;
constexpr uint16_t hcFindMe = 19;
constexpr uint16_t hcPause = 20;
constexpr uint16_t hcTakeBack = 21;
constexpr uint16_t hcLoupe = 22;
constexpr uint16_t hcMazeNumber = 23;
constexpr uint16_t hcDailyMaze = 24;
constexpr uint16_t hcRecords = 25;
constexpr uint16_t hcResume = 26;

// Short-cut keys of the options menu.
constexpr uint16_t kbCtrlT = 0x1414;
constexpr uint16_t kbF2 = 0x3C00;
constexpr uint16_t kbCtrlZ = 0x2C1A;
constexpr uint16_t kbCtrlL = 0x260C;
constexpr uint16_t kbPause = 0x4500;  // the Pause key, which the designed game never reads

// The maker's notice of the title and the about box.
extern const char* const kMakerNotice;

class MazeApplication : public Application {
 public:
  MazeApplication();
  void HandleEvent(Event& event) override;
  bool Valid(uint16_t command) override;
  // Keeps the maze in progress for the next run, or forgets the kept one when
  // none is (a won maze, or one being generated).
  void Done(bool release) override;
  void KeepGameInProgress();

  Maze* TheMaze = nullptr;  // a sub-view: owned through the view tree

 private:
  void SetMazeSize(int16_t width, int16_t height);
  void CustomSize();
  // A maze played from the start with the clock at zero: (width, height,
  // number), the maze of that day (yyyymmdd) or 0 for an ordinary one.
  void PlayMaze(int16_t width, int16_t height, uint32_t number, uint32_t day);
  void MazeNumber();
  void DailyMaze();
  // The options' title and entries have pages of their own: the one in the
  // focus while the options menu is, else 0.
  uint16_t OptionsHelpContext() const;
  void ToggleOption(uint8_t flag);
  void ShowOptions();
  void Pause();
  void EndPause();
  // The maze kept by the last run, offered once the first maze stands; until
  // the offer is settled, the end of the run keeps nothing.
  // named: the start named its maze, which no offer replaces.
  void OfferToResume(bool named);

  MenuBar* menu_bar_ = nullptr;   // a sub-view
  SubmenuItem* options_ = nullptr;  // the options title, in the bar
  bool paused_ = false;
  bool resume_settled_ = false;
};
