#pragma once
// The game: the application with its menu bar, tool panel, levels, custom size,
// about box and quit confirmation.
#include "app/application.h"

class Maze;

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

// The maker's notice of the title and the about box.
extern const char* const MakerNotice;

class MazeApplication : public Application {
 public:
  MazeApplication();
  void HandleEvent(Event& event) override;
  bool Valid(uint16_t command) override;

  Maze* TheMaze = nullptr;  // a sub-view: owned through the view tree

 private:
  void SetMazeSize(int16_t width, int16_t height);
  void CustomSize();
};
