// The search for a data file: beside the program, then the current directory and PATH.
#include "app/utilities/locate_file.h"

#include "platform/pc/dos.h"

namespace {

// The file name with its extension: whatever follows the last "/".
std::string_view BareName(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The running program's directory, with its final "/".
std::string ProgramDirectory() {
  const std::string path = ProgramPath();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool Readable(const std::string& path) {
  int16_t handle = -1;
  if (DosOpen(path, dosOpenRead, 0, handle) != dosOk) return false;
  return DosClose(handle) == dosOk;
}

}  // namespace

std::string LocateFile(std::string_view name) {
  const std::string_view bare = BareName(name.substr(0, kMaxPathLength));
  if (bare.empty()) return {};
  std::string path = ProgramDirectory() + std::string(bare);
  if (path.size() > kMaxPathLength || !Readable(path)) path = FSearch(bare, GetEnv("PATH"));
  // A path too long for the file services designates nothing they can open.
  if (path.size() > kMaxPathLength) return {};
  return path;
}
