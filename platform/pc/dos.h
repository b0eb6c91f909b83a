#pragma once
// DOS services: files, environment, program path, file search, standard output,
// memory size. Names are Linux paths, taken whole up to the length Linux allows.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// DOS error codes.
constexpr int dosOk = 0;
constexpr int dosInvalidFunction = 1;
constexpr int dosFileNotFound = 2;
constexpr int dosPathNotFound = 3;
constexpr int dosTooManyOpenFiles = 4;
constexpr int dosAccessDenied = 5;
constexpr int dosInvalidHandle = 6;
constexpr int dosInvalidAccess = 12;
constexpr int dosFileExists = 80;
constexpr int dosDiskFull = 39;

// Open modes: function in the high byte, access code in the low byte.
constexpr uint16_t dosOpenRead = 0x3D00;
constexpr uint16_t dosOpenWrite = 0x3D01;
constexpr uint16_t dosOpenReadWrite = 0x3D02;
constexpr uint16_t dosCreate = 0x3C00;     // create or truncate, read/write
// Create, failing if the name exists (a link included); owner-only. The file is
// held for as long as it is open (an advisory lock of its own), so that
// RemoveLeftoverFiles tells it from one a killed program left.
constexpr uint16_t dosCreateNew = 0x5B00;

// Attributes of a create: read-only is DOS's; readable by all is beyond DOS's
// attribute byte and lets other users read a file made by dosCreateNew.
constexpr uint16_t dosReadOnly = 0x01;
constexpr uint16_t dosReadableByAll = 0x100;
// An attribute of an open of an existing file: a symbolic link under the name
// is refused (dosAccessDenied) rather than followed.
constexpr uint16_t dosRefuseLink = 0x200;

constexpr int dosSeekStart = 0;
constexpr int dosSeekCurrent = 1;
constexpr int dosSeekEnd = 2;

// The longest path the system takes (DOS took 79 characters). A longer name is
// never cut, which would make it another file's: the services refuse it.
constexpr size_t kMaxPathLength = PATH_MAX - 1;

// Each returns dosOk or a DOS error code.
int DosOpen(std::string_view name, uint16_t mode, uint16_t attribute, int16_t& handle);
int DosRead(int16_t handle, void* buffer, uint16_t count, uint16_t& done);
// A write of 0 bytes truncates the file at the position.
int DosWrite(int16_t handle, const void* buffer, uint16_t count, uint16_t& done);
int DosSeek(int16_t handle, int32_t offset, int whence, int32_t& position);
int DosClose(int16_t handle);
int DosDelete(std::string_view name);
bool DosFileExists(std::string_view name);
// Puts the file from under the name to: an existing file of that name is
// replaced in one step, so the name always holds the old file or the new one.
int DosRename(std::string_view from, std::string_view to);
// Commits what was written through the handle to the disk (function 68h).
int DosCommit(int16_t handle);
// Whether a commit may wait for the host: the page's waits a turn of the
// browser for IndexedDB. Code run between two turns of the program, which
// must not wait, turns it off meanwhile (its files reach the host otherwise).
void SetCommitMayWait(bool may);
// The size and free space in bytes of the disk that holds the name, as the
// program's user has them: free is what the user may still fill, size that plus
// what is used (df's "Used" and "Avail"); false when it cannot be learnt.
bool DiskSpace(std::string_view name, uint64_t& size, uint64_t& free);
// Where the file system that holds the name is mounted (the disk's "drive", as df
// shows it under "Mounted on"); empty when the name cannot be reached.
std::string MountPoint(std::string_view name);
// The name made absolute against the current directory (FExpand).
std::string FullPath(std::string_view name);
// Deletes from the directory what a killed program left of its dosCreateNew files:
// regular files of this user, of at most `largest` bytes, whose names `leftover`
// accepts and that no process holds open. Links, directories, other users' files
// and held files stay. Gives the number of files deleted.
int RemoveLeftoverFiles(std::string_view directory, const std::function<bool(std::string_view)>& leftover,
                        int64_t largest);

std::string GetEnv(std::string_view name);
// The running program's number among the processes (DOS had its PSP segment).
uint32_t ProcessNumber();
// The running program's full path (argument 0 expanded).
std::string ProgramPath();
void SetProgramPath(std::string_view argv0);
// The file in the current directory, then in each directory of path_list (":"
// separated), as a full path; empty when found nowhere.
std::string FSearch(std::string_view name, std::string_view path_list);

// Writes code page 437 bytes to standard output, as UTF-8 for the terminal.
void WriteStandardOutput(std::string_view cp437);

// Interrupt 12h: conventional memory in KB (640).
uint16_t BiosMemorySizeKB();
