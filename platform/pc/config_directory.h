#pragma once
// The places a configuration file can live on a Linux desktop: the user's own
// configuration directory, and whether a directory takes new files.
#include <string>
#include <string_view>

// $XDG_CONFIG_HOME/NAME/, or $HOME/.config/NAME/ when XDG_CONFIG_HOME is unset,
// empty or relative; empty when neither gives an absolute directory.
std::string UserConfigDirectory(std::string_view name);
// Whether the program may create files in the directory.
bool DirectoryWritable(std::string_view directory);
// Makes the directory with its missing parents, the new ones for the owner only;
// true when it is there afterwards.
bool MakeDirectories(std::string_view directory);
