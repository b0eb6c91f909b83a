#include "platform/graphics/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/pc/config_directory.h"
#include "platform/pc/dos.h"
#include "platform/graphics/png_writer.h"
#include "platform/graphics/screen.h"

namespace {

std::string folder_set;

constexpr int kMostPictures = 1000;

std::string ProgramBaseName() {
  const std::string path = ProgramPath();
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // A dot in first place is part of the name, not the start of an extension.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::string("screen") : name;
}

struct Claimed {
  int Fd = -1;
  std::string Path;
};

// Claims the first free name, so that no earlier picture is ever overwritten, and
// keeps the file open: the picture goes to what was claimed, whatever is later
// put under the name.
Claimed ClaimName(const std::string& stem) {
  for (int n = 0; n < kMostPictures; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    const std::string path = stem + number + ".png";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return {fd, path};
    if (errno != EEXIST) return {};
  }
  return {};
}

bool Names(const std::string& path, const struct stat& file) {
  struct stat named;
  return lstat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

}  // namespace

void (*ScreenshotClaimed)(const std::string& path) = nullptr;

void SetScreenshotFolder(std::string_view folder) { folder_set = std::string(folder); }

std::string ScreenshotFolder() {
  std::string folder = folder_set;
  if (folder.empty()) {
    const std::string path = ProgramPath();
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string SaveScreenshot() {
  const Screen& screen = TheScreen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return {};
  const std::string folder = ScreenshotFolder();
  MakeDirectories(folder);  // the user's configuration directory comes with the first save
  const Claimed claimed = ClaimName(folder + ProgramBaseName());
  struct stat file;
  if (claimed.Fd < 0 || fstat(claimed.Fd, &file) != 0) {
    if (claimed.Fd >= 0) close(claimed.Fd);
    return {};
  }
  if (ScreenshotClaimed != nullptr) ScreenshotClaimed(claimed.Path);
  std::vector<uint32_t> rgb(static_cast<size_t>(screen.Width()) * screen.Height());
  ScreenToRgb(screen, rgb.data());
  const bool written = WritePngTo(claimed.Fd, rgb.data(), screen.Width(), screen.Height());
  // What another user may have put under the name meanwhile is not the picture.
  const bool named = Names(claimed.Path, file);
  if (!written && named) unlink(claimed.Path.c_str());
  return written && named ? claimed.Path : std::string();
}
