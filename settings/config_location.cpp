/*
 * Works out the paths the configuration is loaded from and saved to. ConfigFileName derives the
 * place beside the program, ConfigSaveName chooses between it and the user's directory, and
 * ConfigLoadNames puts that choice first. An empty string stands for no usable name.
 */
#include "settings/config_location.h"

#include "platform/pc/config_directory.h"
#include "platform/pc/dos.h"
#include "settings/test_seams.h"

namespace {

bool Writable(const std::string& directory) { return DirectoryWritable(directory); }

// Keeps the slash; without one, npos + 1 wraps to 0 and the result is empty.
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

std::string ConfigFileName() {
  std::string name = ProgramPath();
  if (name.empty() || name.back() == '/') return "";
  const size_t slash = name.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  // In "/games.d/LAB" the last dot (6) lies before the base (9), so nothing is cut and the result
  // is "/games.d/LAB.CFG".
  const size_t dot = name.rfind('.');
  // A leading dot names a hidden file; it starts no extension.
  if (dot != std::string::npos && dot > base) name.resize(dot);
  name += ".CFG";
  // A name cut to fit would be another file's name.
  if (name.size() > kMaxPathLength) return "";
  return name;
}

// ConfigSaveName asks through this pointer, so another check can be put in its place.
bool (*ProgramDirectoryWritable)(const std::string& directory) = Writable;

std::string UserConfigFileName() {
  const std::string beside = ConfigFileName();
  if (beside.empty()) return "";
  const std::string file = beside.substr(beside.rfind('/') + 1);
  // The name always ends in ".CFG", so a dot is found: "LAB.CFG" asks for the directory of "LAB".
  const size_t dot = file.rfind('.');
  const std::string directory = UserConfigDirectory(file.substr(0, dot));
  if (directory.empty()) return "";
  const std::string name = directory + file;
  // A name cut to fit would be another file's name.
  if (name.size() > kMaxPathLength) return "";
  return name;
}

std::string ConfigSaveName() {
  const std::string beside = ConfigFileName();
  if (beside.empty() || ProgramDirectoryWritable(DirectoryOf(beside))) return beside;
  const std::string user = UserConfigFileName();
  return user.empty() ? beside : user;
}

std::vector<std::string> ConfigLoadNames() {
  const std::string beside = ConfigFileName();
  const std::string save = ConfigSaveName();
  std::vector<std::string> names;
  if (!save.empty()) names.push_back(save);
  // When saves go beside the program both names are equal, and the file is listed once.
  if (!beside.empty() && beside != save) names.push_back(beside);
  return names;
}

std::string ConfigSiblingName(const std::string& config_name, const std::string& extension) {
  if (config_name.size() < 4) return "";
  return config_name.substr(0, config_name.size() - 4) + extension;
}
