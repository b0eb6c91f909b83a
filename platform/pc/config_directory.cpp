/*
 * Works out where a program's per-user configuration lives, creates that directory when needed and
 * makes programs saving there take turns. UserConfigDirectory ends its result with a slash, which
 * MakeDirectories strips before working up the parents. An empty name means the current directory
 * to DirectoryWritable and DirectoryLock, but failure to MakeDirectories.
 */
#include "platform/pc/config_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pc/dos.h"

std::string UserConfigDirectory(std::string_view name) {
  std::string base = GetEnv("XDG_CONFIG_HOME");
  if (base.empty() || base[0] != '/') {
    const std::string home = GetEnv("HOME");
    if (home.empty() || home[0] != '/') return "";
    base = home + (home.back() == '/' ? "" : "/") + ".config";
  }
  if (base.back() != '/') base += '/';
  return base + std::string(name) + '/';
}

bool DirectoryWritable(std::string_view directory) {
  const std::string path(directory.empty() ? std::string_view(".") : directory);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

bool MakeDirectories(std::string_view directory) {
  std::string path(directory);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.rfind('/');
  // Parents come first: for /a/b/c this ensures /a/b, which ensures /a; there the slash is at 0
  // and the recursion stops.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  // Another program may create the directory after the first stat, so EEXIST counts as success if
  // a directory is there.
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

DirectoryLock::DirectoryLock(std::string_view directory) {
  const std::string path(directory.empty() ? std::string_view(".") : directory);
  if (path.find('\0') != std::string::npos) return;
  // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it the
  // lock.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int locked;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
}
