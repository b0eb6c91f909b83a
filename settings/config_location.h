#pragma once
// Where the configuration file is kept. Its designed place is beside the program
// (ConfigFileName). When the program's directory takes no new files, as after a
// system-wide install, the user's own configuration directory holds it instead:
// saves go there, and a load reads it first, then the file beside the program.
#include <string>
#include <vector>

// The program's path with its extension replaced by ".CFG" (appended when the
// file name has none); empty when the result would pass kMaxPathLength.
std::string ConfigFileName();
// The user's file: $XDG_CONFIG_HOME/NAME/ or ~/.config/NAME/, NAME being the base
// name of the file beside the program, and in it that file's name; empty when
// there is no such directory or the path would pass kMaxPathLength.
std::string UserConfigFileName();
// Where a save goes: beside the program when its directory can be written, else
// the user's file (the file beside the program when there is none).
std::string ConfigSaveName();
// The files a load tries, in order, until one holds a whole record.
std::vector<std::string> ConfigLoadNames();

// The same places for another file of the program's: the configuration file's
// name with its ".CFG" replaced by this extension (with its dot).
std::string ConfigSiblingName(const std::string& config_name, const std::string& extension);
