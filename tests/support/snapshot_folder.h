#pragma once
// Where the pictures a test writes go: the folder QZLABY_SNAPSHOT_DIR names, else
// the build's SNAPSHOT_DIR when this user may write there, else a folder under
// the temporary directory that goes when the test program ends; so a user who
// may not write in the build directory still runs every test.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_folder.h"

// Makes the folder if need be; whether this user may write in it.
inline bool WritableFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec) && access(path.c_str(), W_OK | X_OK) == 0;
}

inline const std::string& SnapshotFolder() {
  static const std::string folder = [] {
    const char* named = std::getenv("QZLABY_SNAPSHOT_DIR");
    if (named != nullptr && *named != '\0' && WritableFolder(named)) return std::string(named);
    if (WritableFolder(SNAPSHOT_DIR)) return std::string(SNAPSHOT_DIR);
    static const ScratchFolder scratch("qzlaby-snapshots");
    return scratch.path();
  }();
  return folder;
}

// The path of this picture file in the snapshot folder.
inline std::string SnapshotPath(const std::string& file) { return SnapshotFolder() + "/" + file; }
