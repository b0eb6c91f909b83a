#pragma once
// Directories whose paths have an exact length, made of names short enough for
// the system (at most 200 characters each).
#include <filesystem>
#include <string>

// base followed by "/" and names of 'd' up to length characters in all; made on
// disk when make is set (the system makes none longer than kMaxPathLength). base
// must be shorter than length by two at least.
inline std::string LongPath(const std::string& base, size_t length, bool make = true) {
  std::string path = base;
  while (path.size() < length) {
    const size_t left = length - path.size() - 1;  // after the "/"
    // Never leave one character over: it would be a last "/" with no name.
    const size_t name = left > 200 ? (left - 200 == 1 ? 190 : 200) : left;
    path += '/';
    path.append(name, 'd');
  }
  if (make) std::filesystem::create_directories(path);
  return path;
}
