#pragma once
// The places a configuration file can live on a Linux desktop: the user's own
// configuration directory, whether a directory takes new files, and the lock that
// makes the programs that save in one directory do it one after the other.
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

// An advisory lock on a directory, waited for when another program holds it and
// kept until destroyed. It needs no right to write into the directory, only to
// read it. Held() is false when the directory cannot be locked (unreadable, or
// on a file system without locks); the holder then goes on unprotected.
class DirectoryLock {
 public:
  explicit DirectoryLock(std::string_view directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
