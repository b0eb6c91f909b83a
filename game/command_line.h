#pragma once
// The program's options: --help and --version answer and end the program before
// anything is shown; --maze names the first maze; a start without arguments plays.
#include <string>
#include <string_view>

#include "game/start_maze.h"

// What the arguments ask for. Returns the exit code when they end the program
// (0 after --help or --version, 2 for an unknown argument or a bad --maze value,
// told in `err`), or kPlay when the game is to start, with the maze `start` gets;
// `out` and `err` get what goes to standard output and standard error. Started
// by a page (`from_page`: its address gives the arguments, no shell), a bad
// --maze value is told in one line in `err` and the game starts with a new maze.
constexpr int kPlay = -1;
int RunCommandLine(int argc, const char* const* argv, std::string& out, std::string& err,
                   StartMaze* start = nullptr, bool from_page = false);

// A --maze value: "WxH-N" (40x36-48213, an x or an X) or "today". Returns "" and
// fills `maze`, or says in French what is wrong with it.
std::string ParseMazeValue(std::string_view value, StartMaze& maze);

// Whether messages are to be French: the first set of LC_ALL, LC_MESSAGES and
// LANG names a French locale ("fr", "fr_CA.UTF-8", "fr_FR@euro", ...).
bool FrenchLocale(std::string_view lc_all, std::string_view lc_messages, std::string_view lang);

// An argument as an error message shows it: control characters, invisible
// marks and bytes that are not UTF-8 as escapes ("\n", "\x1B", "\u202E", "\xFF"),
// a backslash doubled, and at most 60 columns of it, then "..." (and *cut set)
// when more was left.
std::string ShownArgument(std::string_view argument, bool* cut = nullptr);

// The one line of --version.
std::string_view VersionLine();
