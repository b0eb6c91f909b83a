#include "platform/pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/graphics/cp437.h"

namespace {

constexpr int dosGeneralFailure = 31;

// DOS handles 0..4 belong to the standard devices; 0..2 reach the process's
// standard streams, files get 5 upwards. -1 marks a free slot.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 255;
std::vector<int> handle_fds = [] {
  std::vector<int> fds(kHandleCount, -1);
  fds[0] = 0;
  fds[1] = 1;
  fds[2] = 2;
  return fds;
}();

std::string program_path;

// The name as the system gets it: an embedded NUL ends it as it would end an
// ASCIIZ name. Longer than kMaxPathLength, the system refuses it (path not found).
std::string DosName(std::string_view name) {
  const size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  return std::string(name);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory part of a name ("." when there is none).
std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// The DOS error code for an errno value; name tells "file not found" from
// "path not found".
int DosError(int error, const std::string& name) {
  switch (error) {
    case ENOENT:
      return IsDirectory(DirectoryOf(name)) && !name.empty() ? dosFileNotFound : dosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return dosAccessDenied;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case EBADF:
      return dosInvalidHandle;
    case EEXIST:
      return dosFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dosDiskFull;
    case EINVAL:
      return dosInvalidFunction;
    default:
      return dosGeneralFailure;
  }
}

int FdOf(int16_t handle) {
  if (handle < 0 || handle >= kHandleCount) return -1;
  return handle_fds[handle];
}

std::string CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return "";
  return buffer.data();
}

// Name made absolute against the current directory, without resolving links.
std::string Absolute(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::string base = CurrentDirectory();
  if (base.empty()) return name;  // the current directory is gone
  std::string rest = name;
  while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
  if (base.back() != '/') base += '/';
  return base + rest;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int Flock(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Locks a file just made under path, and makes sure the name still gives it: a
// program clearing leftovers may have taken it between the create and the lock.
// Where the file system takes no locks the file goes unheld (and nobody can
// lock it to take it away either).
bool HoldNewFile(int fd, const std::string& path) {
  if (Flock(fd, LOCK_EX) != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) return false;
  struct stat mine, named;
  return fstat(fd, &mine) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(mine, named);
}

}  // namespace

int DosOpen(std::string_view name, uint16_t mode, uint16_t attribute, int16_t& handle) {
  handle = -1;
  const std::string path = DosName(name);
  int flags = O_CLOEXEC | O_NONBLOCK;  // no wait on opening a FIFO
  mode_t permissions = 0;
  switch (mode & 0xFF00) {
    case dosOpenRead & 0xFF00:
      switch (mode & 0x07) {  // the access code; sharing bits are ignored
        case 0: flags |= O_RDONLY; break;
        case 1: flags |= O_WRONLY; break;
        case 2: flags |= O_RDWR; break;
        default: return dosInvalidAccess;
      }
      if (attribute & dosRefuseLink) flags |= O_NOFOLLOW;
      break;
    case dosCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      permissions = (attribute & dosReadOnly) ? 0444 : 0644;
      break;
    case dosCreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
      permissions = (attribute & dosReadOnly) ? 0400 : 0600;
      if (attribute & dosReadableByAll) permissions |= 0044;
      break;
    default:
      return dosInvalidFunction;
  }
  int slot = kFirstFileHandle;
  while (slot < kHandleCount && handle_fds[slot] >= 0) ++slot;
  if (slot == kHandleCount) return dosTooManyOpenFiles;
  int fd;
  do {
    fd = open(path.c_str(), flags, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ELOOP && (attribute & dosRefuseLink)) return dosAccessDenied;
  if (fd < 0) return DosError(errno, path);
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // DOS opens no directory
    close(fd);
    return dosAccessDenied;
  }
  if ((mode & 0xFF00) == dosCreateNew && !HoldNewFile(fd, path)) {
    close(fd);
    return dosFileExists;  // taken away at once: the caller picks another name
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle_fds[slot] = fd;
  handle = static_cast<int16_t>(slot);
  return dosOk;
}

int DosRead(int16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  const int fd = FdOf(handle);
  if (fd < 0) return dosInvalidHandle;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EBADF) return dosAccessDenied;  // not opened for reading
    if (n < 0) return done > 0 ? dosOk : DosError(errno, "");
    if (n == 0) break;  // end of file: a short read
    done = static_cast<uint16_t>(done + n);
  }
  return dosOk;
}

int DosWrite(int16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
  done = 0;
  const int fd = FdOf(handle);
  if (fd < 0) return dosInvalidHandle;
  if (count == 0) {
    const off_t position = lseek(fd, 0, SEEK_CUR);
    if (position < 0) return DosError(errno, "");
    if (ftruncate(fd, position) != 0) return errno == EINVAL || errno == EBADF ? dosAccessDenied : DosError(errno, "");
    return dosOk;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EBADF) return dosAccessDenied;  // not opened for writing
    if (n < 0) {
      // A full disk is a short write for DOS, not an error.
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || done > 0) return dosOk;
      return DosError(errno, "");
    }
    if (n == 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return dosOk;
}

int DosSeek(int16_t handle, int32_t offset, int whence, int32_t& position) {
  const int fd = FdOf(handle);
  if (fd < 0) return dosInvalidHandle;
  int how;
  switch (whence) {
    case dosSeekStart: how = SEEK_SET; break;
    case dosSeekCurrent: how = SEEK_CUR; break;
    case dosSeekEnd: how = SEEK_END; break;
    default: return dosInvalidFunction;
  }
  const off_t before = lseek(fd, 0, SEEK_CUR);
  const off_t result = lseek(fd, offset, how);
  if (result < 0) return DosError(errno, "");
  if (result > INT32_MAX) {  // beyond what a 32-bit position can tell
    if (before >= 0) lseek(fd, before, SEEK_SET);
    return dosInvalidFunction;
  }
  position = static_cast<int32_t>(result);
  return dosOk;
}

int DosClose(int16_t handle) {
  const int fd = FdOf(handle);
  if (fd < 0) return dosInvalidHandle;
  if (handle < kFirstFileHandle) return dosOk;  // the process keeps its standard streams
  handle_fds[handle] = -1;
  if (close(fd) != 0 && errno != EINTR) return DosError(errno, "");
  return dosOk;
}

int DosDelete(std::string_view name) {
  const std::string path = DosName(name);
  if (unlink(path.c_str()) != 0) return DosError(errno, path);
  return dosOk;
}

int DosRename(std::string_view from, std::string_view to) {
  const std::string source = DosName(from), target = DosName(to);
  if (source.empty() || target.empty()) return dosFileNotFound;
  if (IsDirectory(target)) return dosAccessDenied;  // DOS renames files only
  if (std::rename(source.c_str(), target.c_str()) != 0) {
    const int error = errno;
    // With the file there, what is missing lies on the way to the new name.
    return DosError(error, IsFile(source) ? target : source);
  }
  return dosOk;
}

namespace {

bool commit_may_wait = true;

}  // namespace

void SetCommitMayWait(bool may) { commit_may_wait = may; }

int DosCommit(int16_t handle) {
  const int fd = FdOf(handle);
  if (fd < 0) return dosInvalidHandle;
  if (handle < kFirstFileHandle) return dosOk;
  if (!commit_may_wait) return dosOk;
  if (fsync(fd) != 0 && errno != EINVAL) return DosError(errno, "");
  return dosOk;
}

bool DiskSpace(std::string_view name, uint64_t& size, uint64_t& free) {
  const std::string path = DosName(name);
  struct statvfs st;
  if (path.empty() || statvfs(path.c_str(), &st) != 0) return false;
  // As df counts: blocks kept back for the system are neither used nor free.
  const uint64_t used = uint64_t{st.f_blocks - st.f_bfree} * st.f_frsize;
  free = uint64_t{st.f_bavail} * st.f_frsize;
  size = used + free;
  return true;
}

std::string MountPoint(std::string_view name) {
  std::string path = Absolute(DosName(name));
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return "";
  const dev_t device = st.st_dev;
  // Up the parents while they stay on the same device.
  while (path != "/") {
    const size_t slash = path.find_last_of('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    if (stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
    path = parent;
  }
  return path;
}

std::string FullPath(std::string_view name) { return Absolute(DosName(name)); }

int RemoveLeftoverFiles(std::string_view directory, const std::function<bool(std::string_view)>& leftover,
                        int64_t largest) {
  const std::string path = DosName(directory);
  const int dir_fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  DIR* listing = fdopendir(dir_fd);
  if (listing == nullptr) {
    close(dir_fd);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && leftover(name)) names.push_back(name);
  }
  int removed = 0;
  const uid_t user = geteuid();
  for (const std::string& name : names) {
    const int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    // Taken only while locked here, and only if the name still gives the file
    // locked: no other program can be holding it or clearing it meanwhile.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == user && held.st_size <= largest &&
        Flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named) && unlinkat(dir_fd, name.c_str(), 0) == 0)
      ++removed;
    close(fd);
  }
  closedir(listing);
  return removed;
}

bool DosFileExists(std::string_view name) {
  const std::string path = DosName(name);
  return !path.empty() && IsFile(path);
}

std::string GetEnv(std::string_view name) {
  const std::string key(name);
  if (key.empty() || key.find('=') != std::string::npos || key.find('\0') != std::string::npos) return "";
  const char* value = std::getenv(key.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

std::string ProgramPath() {
  if (!program_path.empty()) return program_path;
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  return std::string(buffer.data(), static_cast<size_t>(n));
}

void SetProgramPath(std::string_view argv0) {
  const std::string name(argv0.substr(0, std::min(argv0.find('\0'), argv0.size())));
  program_path.clear();
  if (name.find('/') == std::string::npos) return;  // found along PATH: ask the system
  char resolved[PATH_MAX];
  if (realpath(name.c_str(), resolved) != nullptr) {
    program_path = resolved;
  } else {
    program_path = Absolute(name);
  }
}

std::string FSearch(std::string_view name, std::string_view path_list) {
  const std::string file = DosName(name);
  if (file.empty()) return "";
  if (IsFile(file)) return Absolute(file);
  if (file[0] == '/') return "";
  size_t start = 0;
  while (start <= path_list.size()) {
    size_t end = path_list.find(':', start);
    if (end == std::string_view::npos) end = path_list.size();
    // An empty entry is the current directory.
    const std::string_view directory =
        end > start ? path_list.substr(start, end - start) : std::string_view(".");
    start = end + 1;
    std::string candidate(directory);
    if (candidate.back() != '/') candidate += '/';
    candidate += file;
    if (IsFile(candidate)) return Absolute(candidate);
  }
  return "";
}

void WriteStandardOutput(std::string_view cp437) {
  const std::string text = FromCp437(cp437);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(1, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write to: nothing to report it to either
    written += static_cast<size_t>(n);
  }
}

uint16_t BiosMemorySizeKB() { return 640; }
