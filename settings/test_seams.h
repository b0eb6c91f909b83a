#pragma once
// Where the settings tests step in: the moments and answers they replace, and the
// pieces they check on their own. Nothing else includes this but the files that
// define these.
#include <cstdint>
#include <string>

// Called with the name of the configuration's new file just before it is created;
// nullptr does nothing.
extern void (*BeforeConfigCreate)(const std::string& name);

// Called once the configuration's new file is complete, before it replaces the old
// one; nullptr does nothing.
extern void (*BeforeConfigReplace)();

// Whether the program's directory takes new files (DirectoryWritable unless replaced).
extern bool (*ProgramDirectoryWritable)(const std::string& directory);

// The memory report's disk line for the disk's mount point and its figures.
std::string VirtualMemoryLine(const std::string& place, uint64_t used_mb, uint64_t total_mb);
